// The bend test on the shipped sample, which must come out clean, and on the sample with one
// thigh vertex left on the pelvis, which must be found.
#include "tools/bend_test.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/load_session.h"
#include "weights/alias.h"
#include "weights/pose.h"

namespace kav {
namespace {

// The sample as the window opens it, parents from its alias files.
struct Sample : test::LoadSession {
  Sample() {
    EXPECT_TRUE(Load(std::string(KAV_SAMPLES) + "/raptor.vhm"));
    AliasTable aliases;
    test::ScriptedUi ui;
    test::RecordingReporter report;
    LoadAlias(aliases, std::string(KAV_SAMPLES) + "/../resources/alias", ui, report);
    ApplyAliases(TheModel, aliases);
  }
  int16_t BoneNamed(const std::string& name) const {
    for (int16_t b = 1; b <= TheModel.BoneCount(); ++b)
      if (TheModel.Bones[b].Name == name) return b;
    return 0;
  }
};

const BoneBend* BendOf(const BendTest& test, int16_t bone) {
  for (const BoneBend& b : test.Bones)
    if (b.Bone == bone) return &b;
  return nullptr;
}

TEST(BendTest, TheShippedSampleBendsEveryBoneOfSkinAndShadowWithoutATear) {
  Sample s;
  ASSERT_EQ(s.TheModel.Bones[s.BoneNamed("LShin08")].Parent, s.BoneNamed("LThigh07"));
  for (int32_t mesh : {s.TheModel.SkinMesh, s.TheModel.ShadowMesh}) {
    const BendTest test = RunBendTest(s.TheModel, s.Edit, mesh);
    EXPECT_EQ(test.Bones.size(), size_t{22}) << "mesh " << mesh;
    EXPECT_TRUE(test.Passed()) << "mesh " << mesh;
    const std::vector<std::string> lines = BendTestLines(s.TheModel, test);
    ASSERT_EQ(lines.size(), size_t{22});
    EXPECT_EQ(lines[6], mesh == s.TheModel.SkinMesh ? "Faces torn by bending LThigh07: 0"
                                                    : "Faces torn by bending $J$LThigh07: 0");
  }
}

TEST(BendTest, AThighVertexLeftOnThePelvisTearsItsFacesWhenTheThighBends) {
  Sample s;
  const int16_t thigh = s.BoneNamed("LThigh07"), pelvis = s.BoneNamed("Pelvis01");
  // The thigh's vertex farthest from the hip joint, where a stray shows most.
  Mesh& skin = s.TheModel.Meshes[s.TheModel.SkinMesh];
  const Point3 hip = BonePoint(s.TheModel.Bones[thigh], s.Edit);
  int32_t stray = 0;
  double farthest = -1;
  for (int32_t v = 1; v <= skin.VertexCount(); ++v) {
    if (skin.VertexBones[v] != thigh) continue;
    const Vec3& p = skin.Vertices[v];
    const double d = std::hypot(p.x - hip.x, p.y - hip.y, p.z - hip.z);
    if (d > farthest) farthest = d, stray = v;
  }
  ASSERT_GT(stray, 0);
  skin.VertexBones[stray] = pelvis;

  const BendTest test = RunBendTest(s.TheModel, s.Edit, s.TheModel.SkinMesh);
  EXPECT_FALSE(test.Passed());
  const BoneBend* bend = BendOf(test, thigh);
  ASSERT_NE(bend, nullptr);
  EXPECT_GT(bend->TornFaces, 0);
  EXPECT_EQ(bend->StrayVertices, std::vector<int32_t>{stray});
  // Only bends that move the thigh and leave the pelvis tear; the pelvis carries both along.
  for (const BoneBend& b : test.Bones)
    if (b.Bone != thigh) {
      EXPECT_EQ(b.TornFaces, 0) << s.TheModel.Bones[b.Bone].Name;
    }
  const std::vector<std::string> lines = BendTestLines(s.TheModel, test);
  const auto at = std::find(lines.begin(), lines.end(),
                            "Faces torn by bending LThigh07: " + std::to_string(bend->TornFaces));
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(*(at + 1),
            "  vertices left far from every neighbour: 1 (" + std::to_string(stray) + ")");
}

}  // namespace
}  // namespace kav
