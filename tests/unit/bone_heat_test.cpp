// Bone heat on a flat strip cut by a texture seam, and as a stage of the assignment along the
// skeleton.
#include "weights/bone_heat.h"

#include <gtest/gtest.h>

#include "tests/unit/mirror_test_models.h"
#include "weights/skeleton_assign.h"

namespace kav {
namespace {

constexpr int kColumns = 9;  // x = 0, 0.5, ..., 4
constexpr int kRows = 3;     // y = 0, 0.5, 1
constexpr int kSeam = 4;     // the column at x = 2 is split: each side has its own vertices

// The strip's vertices column by column; the seam column twice (left copy, then right copy).
struct Strip {
  Mesh TheMesh;
  int16_t At(int column, int row, bool rightOfSeam) const {
    int index = column * kRows + row;
    if (column > kSeam || (column == kSeam && rightOfSeam)) index += kRows;
    return static_cast<int16_t>(index + 1);
  }
};

Strip MakeStrip() {
  Strip s;
  for (int i = 0; i < kColumns; ++i)
    for (int copy = 0; copy < (i == kSeam ? 2 : 1); ++copy)
      for (int j = 0; j < kRows; ++j) s.TheMesh.Vertices.Append(Vec3{0.5f * i, 0.5f * j, 0});
  auto face = [&](int16_t a, int16_t b, int16_t c) {
    Face f;
    f.VertexIndex = {a, b, c};
    s.TheMesh.Faces.Append(f);
  };
  for (int i = 0; i + 1 < kColumns; ++i)
    for (int j = 0; j + 1 < kRows; ++j) {
      // The faces right of the seam use its right copies.
      const bool right = i >= kSeam;
      const int16_t a = s.At(i, j, right), b = s.At(i + 1, j, right), c = s.At(i + 1, j + 1, right),
                    d = s.At(i, j + 1, right);
      face(a, b, c);
      face(a, c, d);
    }
  s.TheMesh.IsSkin = true;
  s.TheMesh.VertexBones.Resize(s.TheMesh.VertexCount());
  return s;
}

TEST(BoneHeat, CrossesASeamAndSplitsBetweenTwoSources) {
  const Strip strip = MakeStrip();
  const MeshTopology topology(strip.TheMesh);
  ASSERT_EQ(topology.TwinGroup(strip.At(kSeam, 1, false)),
            topology.TwinGroup(strip.At(kSeam, 1, true)));
  const size_t groups = static_cast<size_t>(topology.GroupCount());
  auto group = [&](int column, int row) { return topology.TwinGroup(strip.At(column, row, true)); };

  // Heat from the left end only fills the whole strip, past the seam too (a seam that cut the
  // surface would leave the right half without heat).
  std::vector<int16_t> bound(groups, 0);
  std::vector<double> distance(groups, 0.1);
  for (int j = 0; j < kRows; ++j) bound[group(0, j)] = 3;
  const BoneHeatResult left = SolveBoneHeat(strip.TheMesh, topology, bound, distance);
  EXPECT_EQ(left.Bones, (std::vector<int16_t>{3}));
  for (int i = 1; i < kColumns; ++i) {
    EXPECT_EQ(left.Bone[group(i, 1)], 3) << "column " << i;
    EXPECT_NEAR(left.WeightOf(group(i, 1), 3), 1, 1e-6) << "column " << i;
  }
  EXPECT_EQ(left.WeightOf(group(1, 1), 5), 0);

  // With a second source at the right end, each end's heat falls off toward the other end,
  // and each half follows its own end.
  for (int j = 0; j < kRows; ++j) bound[group(kColumns - 1, j)] = 5;
  const BoneHeatResult both = SolveBoneHeat(strip.TheMesh, topology, bound, distance);
  for (int i = 0; i < kColumns; ++i) {
    if (i > 0) {
      EXPECT_LT(both.WeightOf(group(i, 1), 3), both.WeightOf(group(i - 1, 1), 3)) << i;
      EXPECT_GT(both.WeightOf(group(i, 1), 5), both.WeightOf(group(i - 1, 1), 5)) << i;
    }
    for (int j = 0; j < kRows; ++j)
      if (i != kSeam) {
        EXPECT_EQ(both.Bone[group(i, j)], i < kSeam ? 3 : 5) << i << " " << j;
      }
  }

  // Nothing bound: no heat anywhere.
  const BoneHeatResult none =
      SolveBoneHeat(strip.TheMesh, topology, std::vector<int16_t>(groups, 0), distance);
  EXPECT_TRUE(none.Bones.empty());
  for (int16_t b : none.Bone) EXPECT_EQ(b, 0);
}

TEST(BoneHeat, AsAStageSplitsAStripBetweenItsBones) {
  // Two bones along the strip, joint at x = 2: with either heat stage every vertex has a bone,
  // and the ends follow their own bones.
  Model model;
  model.Bones.Append(test::MakeBone("Upper01", {0, 0.5f, 0}));
  model.Bones.Append(test::MakeBone("Lower02", {2, 0.5f, 0}));
  Strip strip = MakeStrip();
  model.Meshes.Append(strip.TheMesh);
  for (SkeletonHeat heat : {SkeletonHeat::Pure, SkeletonHeat::OverTheResult}) {
    SkeletonAssignSettings settings;
    settings.Heat = heat;
    const SkeletonAssignment result = AssignAlongSkeleton(model, EditState{}, 1, settings);
    ASSERT_EQ(result.Bones.size(), static_cast<size_t>(strip.TheMesh.VertexCount()));
    for (int32_t v = 1; v <= strip.TheMesh.VertexCount(); ++v) {
      const float x = strip.TheMesh.Vertices[v].x;
      const int16_t b = result.Bones[static_cast<size_t>(v - 1)];
      EXPECT_NE(b, 0);
      if (x <= 1) {
        EXPECT_EQ(b, 1) << "x " << x;
      } else if (x >= 3) {
        EXPECT_EQ(b, 2) << "x " << x;
      }
    }
  }
}

}  // namespace
}  // namespace kav
