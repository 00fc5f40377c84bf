// The test motions of the animation list, built from the sample creature's skeleton.
#include "weights/test_motions.h"

#include <gtest/gtest.h>

#include "samples/raptor.h"

namespace kav {
namespace {

// The sample's bones as the loader marks them.
Model Raptor() {
  Model model = sample::BuildRaptor();
  for (Bone& b : model.Bones) b.IsShadow = b.Name.rfind("$J$", 0) == 0;
  return model;
}

// The sample with its two alias files applied, as the window opens it.
Model AliasedRaptor() {
  Model model = Raptor();
  for (const sample::SampleFile& f : sample::SampleFiles()) {
    if (f.Path.rfind("resources/alias/", 0) != 0) continue;
    AliasFile file;
    std::vector<int32_t> invalid;
    ParseAliasText(f.Bytes, file.Entries, invalid);
    ApplyAliasFile(model, file);
  }
  return model;
}

std::vector<std::string> Names(const std::vector<TestMotion>& motions) {
  std::vector<std::string> names;
  for (const TestMotion& m : motions) names.push_back(m.Name);
  return names;
}

TEST(TestMotions, EveryJointThenOneChainPerRunOfTheSkeletonNamedByTheListsNames) {
  const Model model = AliasedRaptor();
  const std::vector<TestMotion> motions = BuildTestMotions(model, AliasSettings{});
  EXPECT_EQ(Names(motions),
            (std::vector<std::string>{"Bend every joint", "Pelvis", "Spine to Chest", "Neck to Jaw",
                                      "Left Arm to Left Hand", "Right Arm to Right Hand",
                                      "Left Thigh to Left Toes", "Right Thigh to Right Toes",
                                      "Tail Base to Tail Tip"}));
  ASSERT_EQ(motions[0].Bones.size(), size_t{sample::kSkinBones});  // skin bones, no shadow ones
  EXPECT_EQ(motions[6].Bones, (std::vector<int16_t>{7, 8, 9, 10}));
  // Without aliases the bone names; without parents every bone is a chain of its own.
  const Model plain = Raptor();
  const auto unnamed = BuildTestMotions(plain, AliasSettings{false});
  ASSERT_EQ(unnamed.size(), size_t{1 + sample::kSkinBones});
  EXPECT_EQ(unnamed[7].Name, "LThigh07");
  EXPECT_TRUE(BuildTestMotions(Model{}, AliasSettings{}).empty());
}

TEST(TestMotions, EveryJointSwingsEachBoneInTurnAboutEachAxisWithItsShadowTwin) {
  const Model model = AliasedRaptor();
  const TestMotion every = BuildTestMotions(model, AliasSettings{})[0];
  EXPECT_EQ(every.FrameCount(), sample::kSkinBones * 3 * SwingFrames);
  EXPECT_TRUE(MotionPose(model, every, 0).IsBind());
  struct Case {
    int64_t frame;
    int16_t bone;
    Rotation turn;
  } cases[] = {
      {SwingFrames / 4, 1, FileAxesRotation(JointSwingDegrees, 0, 0)},
      {SwingFrames * 3 / 4, 1, FileAxesRotation(-JointSwingDegrees, 0, 0)},
      {SwingFrames + SwingFrames / 4, 1, FileAxesRotation(0, JointSwingDegrees, 0)},
      {3 * SwingFrames * 6 + 2 * SwingFrames + SwingFrames / 4, 7,
       FileAxesRotation(0, 0, JointSwingDegrees)},
      // Round the loop: the first frame again.
      {every.FrameCount() + SwingFrames / 4, 1, FileAxesRotation(JointSwingDegrees, 0, 0)},
  };
  for (const Case& c : cases) {
    const Pose pose = MotionPose(model, every, c.frame);
    for (int16_t b = 1; b <= model.BoneCount(); ++b) {
      const bool turned = b == c.bone || b == c.bone + sample::kSkinBones;
      for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(pose.TurnOf(b).M[i], turned ? c.turn.M[i] : Rotation{}.M[i], 1e-12)
            << "frame " << c.frame << ", bone " << b;
    }
  }
}

}  // namespace
}  // namespace kav
