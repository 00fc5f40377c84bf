#pragma once
// Test motions built from the skeleton, for the Viewing tab's animation list: "Bend every joint"
// swings each bone in turn about each of the file's axes, and one motion per bone chain swings
// that chain. They exist to show how the skin follows its bones; they are never stored.
#include <cstdint>
#include <string>
#include <vector>

#include "model/model.h"
#include "weights/alias.h"
#include "weights/pose.h"

namespace kav {

// One swing goes 0, +A, 0, -A, 0 degrees in this many frames, as a sine.
inline constexpr int32_t SwingFrames = 40;
inline constexpr double JointSwingDegrees = 35;  // "Bend every joint"
inline constexpr double ChainSwingDegrees = 25;  // each bone of a chain, so a chain curls

struct TestMotion {
  enum class Kind { EveryJoint, Chain };
  std::string Name;
  Kind Swing = Kind::Chain;
  std::vector<int16_t> Bones;  // in the order they swing (every joint) or root first (chain)
  // Frames of one pass; the motion loops.
  int32_t FrameCount() const;
};

// "Bend every joint", then the chains in the skeleton's order. The skeleton is the skin bones
// (the shadow bones when there are none); each swinging bone takes its shadow twin along (see
// TurnBone). A chain starts at a root, or at a child of a bone with several children, and runs
// on through single children; it is named after its first and last bone ("Left Thigh to Left
// Toes", by the names the bone lists show), or after its bone alone. No bones, no motions.
std::vector<TestMotion> BuildTestMotions(const Model& model, const AliasSettings& settings);

// The pose of the motion at the frame (counted from 0, taken round the loop).
Pose MotionPose(const Model& model, const TestMotion& motion, int64_t frame);

}  // namespace kav
