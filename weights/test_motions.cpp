/*
 * Turns the bone hierarchy into looping swing motions and computes their pose at a given frame.
 * BuildTestMotions has TreeParents give the skeleton's bones loop-free parents and cuts the
 * resulting forest into unbranched chains, one motion each, behind a first motion that covers all
 * the bones. MotionPose keeps no state between calls: bone, axis and angle follow from the frame
 * number alone, so frames can be asked for in any order.
 */
#include "weights/test_motions.h"

#include <cmath>

namespace kav {
namespace {

// The parent a motion builds its tree from: a bone of the skeleton, not the bone itself, and no
// link that leads round a loop of parents (such a bone counts as a root here).
std::vector<int16_t> TreeParents(const Model& model, const std::vector<bool>& inSkeleton) {
  const int32_t count = model.BoneCount();
  std::vector<int16_t> parents(static_cast<size_t>(count) + 1, 0);
  // The start bone of the last walk that passed each bone. Each walk has its own b, so older
  // stamps never match and nothing needs clearing.
  std::vector<int32_t> seenBy(static_cast<size_t>(count) + 1, 0);
  for (int32_t b = 1; b <= count; ++b) {
    const int16_t p = model.Bones[b].Parent;
    if (p == b || !model.IsValidBone(p) || !inSkeleton[static_cast<size_t>(p)]) continue;
    // Up from b: coming back to a bone already passed on this walk means a loop.
    bool loop = false;
    for (int32_t c = b, steps = 0; model.IsValidBone(c) && steps <= count; ++steps) {
      if (seenBy[static_cast<size_t>(c)] == b) {
        loop = true;
        break;
      }
      seenBy[static_cast<size_t>(c)] = b;
      const int16_t up = model.Bones[c].Parent;
      if (up == c || !model.IsValidBone(up) || !inSkeleton[static_cast<size_t>(up)]) break;
      c = up;
    }
    // A bone that merely hangs off a loop is cut too, since its walk up ends in that loop: if 1
    // and 2 are each other's parent and 3 hangs on 1, all three become roots.
    if (!loop) parents[static_cast<size_t>(b)] = p;
  }
  return parents;
}

std::string ChainName(const Model& model, const AliasSettings& settings,
                      const std::vector<int16_t>& bones) {
  const std::string& first = BoneDisplayName(model.Bones[bones.front()], settings);
  if (bones.size() == 1) return first;
  return first + " to " + BoneDisplayName(model.Bones[bones.back()], settings);
}

double SwingAngle(int64_t frameInSwing, double amplitude) {
  constexpr double TwoPi = 6.283185307179586;
  return amplitude * std::sin(TwoPi * static_cast<double>(frameInSwing) / SwingFrames);
}

Rotation AboutFileAxis(int axis, double degrees) {
  return FileAxesRotation(axis == 0 ? degrees : 0, axis == 1 ? degrees : 0,
                          axis == 2 ? degrees : 0);
}

}  // namespace

int32_t TestMotion::FrameCount() const {
  // One swing per axis: 20 bones take 20 * 3 * 40 = 2400 frames, a chain of any length 120.
  const int32_t swings = Swing == Kind::EveryJoint ? static_cast<int32_t>(Bones.size()) * 3 : 3;
  return Bones.empty() ? 0 : swings * SwingFrames;
}

std::vector<TestMotion> BuildTestMotions(const Model& model, const AliasSettings& settings) {
  const int32_t count = model.BoneCount();
  bool anySkin = false;
  for (const Bone& b : model.Bones) anySkin = anySkin || !b.IsShadow;
  std::vector<bool> inSkeleton(static_cast<size_t>(count) + 1, false);
  std::vector<int16_t> skeleton;
  for (int32_t b = 1; b <= count; ++b)
    if (model.Bones[b].IsShadow != anySkin) {
      inSkeleton[static_cast<size_t>(b)] = true;
      skeleton.push_back(static_cast<int16_t>(b));
    }
  std::vector<TestMotion> motions;
  if (skeleton.empty()) return motions;
  motions.push_back({"Bend every joint", TestMotion::Kind::EveryJoint, skeleton});

  const std::vector<int16_t> parents = TreeParents(model, inSkeleton);
  std::vector<std::vector<int16_t>> children(static_cast<size_t>(count) + 1);
  for (int16_t b : skeleton)
    if (parents[static_cast<size_t>(b)]) children[parents[static_cast<size_t>(b)]].push_back(b);
  // Depth first from each root, children in bone order, so the list reads down the skeleton.
  std::vector<int16_t> starts;
  // Pushed in reverse, since the stack gives back the last entry first.
  for (auto it = skeleton.rbegin(); it != skeleton.rend(); ++it)
    if (!parents[static_cast<size_t>(*it)]) starts.push_back(*it);
  while (!starts.empty()) {
    int16_t b = starts.back();
    starts.pop_back();
    std::vector<int16_t> chain{b};
    // A chain ends at a leaf or a branching bone. With the loops gone every bone lands in exactly
    // one chain: 1 with child 2, which has children 3 and 4, gives the chains 1-2, 3 and 4.
    while (children[static_cast<size_t>(b)].size() == 1) {
      b = children[static_cast<size_t>(b)].front();
      chain.push_back(b);
    }
    const auto& below = children[static_cast<size_t>(b)];
    for (auto it = below.rbegin(); it != below.rend(); ++it) starts.push_back(*it);
    motions.push_back({ChainName(model, settings, chain), TestMotion::Kind::Chain, chain});
  }
  return motions;
}

Pose MotionPose(const Model& model, const TestMotion& motion, int64_t frame) {
  Pose pose;
  const int32_t frames = motion.FrameCount();
  if (frames == 0) return pose;
  frame %= frames;
  // In C++ % keeps the sign of the dividend: with 120 frames, -1 stays -1 and becomes 119 here.
  if (frame < 0) frame += frames;
  const int64_t swing = frame / SwingFrames, inSwing = frame % SwingFrames;
  if (motion.Swing == TestMotion::Kind::EveryJoint) {
    // Frame 170 is frame 10 of swing 4: 4 / 3 picks the second bone, 4 % 3 the second axis, and a
    // quarter of the way through the sine the angle is +35.
    const int16_t bone = motion.Bones[static_cast<size_t>(swing / 3)];
    const double angle = SwingAngle(inSwing, JointSwingDegrees);
    TurnBone(model, pose, bone, AboutFileAxis(static_cast<int>(swing % 3), angle));
    return pose;
  }
  const Rotation turn =
      AboutFileAxis(static_cast<int>(swing), SwingAngle(inSwing, ChainSwingDegrees));
  for (int16_t bone : motion.Bones) TurnBone(model, pose, bone, turn);
  return pose;
}

}  // namespace kav
