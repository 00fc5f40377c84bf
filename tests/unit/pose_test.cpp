// The pose maths on small creatures: turns about the file's axes through a bone's point in the
// mesh, children following their parents, bones without parents, and the shadow skin posing
// with its own bones.
#include "weights/pose.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kav {
namespace {

// A file triple as memory holds it.
Vec3 Held(float x, float y, float z) { return {x, z, -y}; }

void ExpectNear(const Vec3& a, const Vec3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-5) << what;
  EXPECT_NEAR(a.y, b.y, 1e-5) << what;
  EXPECT_NEAR(a.z, b.z, 1e-5) << what;
}

Bone PosedBone(std::string name, Vec3 position, int16_t parent = 0) {
  Bone b;
  b.Name = std::move(name);
  b.Position = position;
  b.Parent = parent;
  b.IsShadow = b.Name.find("$J$") != std::string::npos;
  return b;
}

// One skin whose vertex i sits where the test puts it, on the bone it names.
struct PoseCreature {
  Model model;
  EditState edit;
  PoseCreature() {
    Mesh skin;
    skin.Name = "Skin";
    skin.IsSkin = true;
    model.Meshes.Append(skin);
    model.SkinMesh = 1;
  }
  int32_t Vertex(Vec3 p, int16_t bone, Vec3 normal = {}) {
    Mesh& m = model.Meshes[1];
    m.Vertices.Append(p);
    m.VertexBones.Append(bone);
    m.Normals.Append(normal);
    return m.VertexCount();
  }
  // A face whose corners use the normals of their own vertices.
  void Face(int16_t a, int16_t b, int16_t c) {
    kav::Face f;
    f.VertexIndex = f.NormalIndex = {a, b, c};
    model.Meshes[1].Faces.Append(f);
  }
  Model Posed(const Pose& pose) const {
    Model out;
    PoseModel(model, edit, pose, out);
    return out;
  }
};

TEST(Pose, HalfAndQuarterTurnsAboutTheFilesAxesThroughTheBonesPointInTheMesh) {
  PoseCreature c;
  // The skin's instance stands at file (1, 0, 0) at scale 0.5: the bone at model-space file
  // (1, 0, 0.5) has its point at file (0, 0, 1) in the mesh.
  c.edit.SkinOffset = Held(-1, 0, 0);
  c.edit.SkinScale = 2;
  c.model.Bones.Append(PosedBone("Hip", Held(1, 0, 0.5f)));
  const int32_t moved = c.Vertex(Held(1, 0, 1), 1, Held(0, 1, 0));
  const int32_t stays = c.Vertex(Held(1, 0, 1), 0, Held(0, 1, 0));
  c.Face(1, 2, 2);

  struct Case {
    const char* what;
    Vec3 degrees;  // about file X, Y, Z
    Vec3 vertex, normal;
  } cases[] = {
      {"half turn about Z", {0, 0, 180}, Held(-1, 0, 1), Held(0, -1, 0)},
      {"quarter turn about Z", {0, 0, 90}, Held(0, 1, 1), Held(-1, 0, 0)},
      {"quarter turn about X", {90, 0, 0}, Held(1, 0, 1), Held(0, 0, 1)},
      {"quarter turn about Y", {0, 90, 0}, Held(0, 0, 0), Held(0, 1, 0)},
      // X first: file Y goes to Z, then Y's turn takes Z to X. Y first would leave it at Z.
      {"X, then Y", {90, 90, 0}, Held(0, 0, 0), Held(1, 0, 0)},
  };
  for (const Case& k : cases) {
    Pose pose;
    pose.SetTurn(1, FileAxesRotation(k.degrees.x, k.degrees.y, k.degrees.z));
    const Model posed = c.Posed(pose);
    const Mesh& m = posed.Meshes[1];
    ExpectNear(m.Vertices[moved], k.vertex, k.what);
    EXPECT_EQ(m.Vertices[stays], c.model.Meshes[1].Vertices[stays]) << k.what << ": unassigned";
    ExpectNear(m.Normals[moved], k.normal, k.what);
    EXPECT_EQ(m.Normals[stays], c.model.Meshes[1].Normals[stays]) << k.what << ": unassigned";
    // The bone's own point does not move with its own turn.
    EXPECT_EQ(posed.Bones[1].Position, c.model.Bones[1].Position) << k.what;
  }
}

TEST(Pose, NormalsTurnWithTheirVertexAndAreMeanedWhereTheirCornersLieOnTwoBones) {
  PoseCreature c;
  c.model.Bones.Append(PosedBone("A", Held(0, 0, 0)));
  c.model.Bones.Append(PosedBone("B", Held(5, 0, 0)));
  c.Vertex(Held(1, 0, 0), 1, Held(0, 1, 0));
  c.Vertex(Held(0, 1, 0), 1, Held(0, 1, 0));
  c.Vertex(Held(6, 0, 0), 2, Held(0, 1, 0));
  c.Face(1, 2, 2);  // normals 1 and 2 on bone A alone
  // One more normal, shared by a corner on A and a corner on B.
  Mesh& m = c.model.Meshes[1];
  m.Normals.Append(Held(0, 2, 0));
  kav::Face shared;
  shared.VertexIndex = {1, 3, 2};
  shared.NormalIndex = {4, 4, 2};
  m.Faces.Append(shared);

  Pose pose;
  pose.SetTurn(1, FileAxesRotation(0, 0, 90));
  const Model posed = c.Posed(pose);
  const Mesh& p = posed.Meshes[1];
  ExpectNear(p.Normals[1], Held(-1, 0, 0), "a normal of bone A turns with A");
  ExpectNear(p.Normals[3], Held(0, 1, 0), "a normal no corner uses stays");
  // (-2, 0, 0) turned with A and (0, 2, 0) kept by B: the mean direction at length 2.
  const float h = 2 / std::sqrt(2.0f);
  ExpectNear(p.Normals[4], Held(-h, h, 0), "a normal on two bones");
}

TEST(Pose, TurnsAddUpAlongAChainAndABoneWithoutAParentMovesAlone) {
  PoseCreature c;
  c.model.Bones.Append(PosedBone("Thigh", Held(0, 0, 0)));
  c.model.Bones.Append(PosedBone("Shin", Held(1, 0, 0), 1));
  c.model.Bones.Append(PosedBone("Loose", Held(3, 0, 0)));
  const int32_t onThigh = c.Vertex(Held(1, 0, 0), 1);
  const int32_t onShin = c.Vertex(Held(2, 0, 0), 2);
  const int32_t onLoose = c.Vertex(Held(4, 0, 0), 3);

  Pose pose;
  pose.SetTurn(1, FileAxesRotation(0, 0, 90));
  pose.SetTurn(2, FileAxesRotation(0, 0, 90));
  const Model posed = c.Posed(pose);
  const Mesh& m = posed.Meshes[1];
  ExpectNear(m.Vertices[onThigh], Held(0, 1, 0), "the thigh's vertex");
  // The shin's quarter turn about its point (1, 0, 0) gives (1, 1, 0); the thigh's about the
  // origin takes that to (-1, 1, 0).
  ExpectNear(m.Vertices[onShin], Held(-1, 1, 0), "the shin's vertex, after both turns");
  ExpectNear(posed.Bones[2].Position, Held(0, 1, 0), "the shin's point follows the thigh");
  EXPECT_EQ(m.Vertices[onLoose], c.model.Meshes[1].Vertices[onLoose]) << "no parent: not moved";

  // Turning the parent alone carries the child along unbent.
  Pose thighOnly;
  thighOnly.SetTurn(1, FileAxesRotation(0, 0, 180));
  ExpectNear(c.Posed(thighOnly).Meshes[1].Vertices[onShin], Held(-2, 0, 0), "child follows");
}

TEST(Pose, ParentsThatAreNoBoneOrCloseALoopCountAsNone) {
  PoseCreature c;
  c.model.Bones.Append(PosedBone("A", Held(0, 0, 0), 2));
  c.model.Bones.Append(PosedBone("B", Held(1, 0, 0), 1));
  c.model.Bones.Append(PosedBone("C", Held(2, 0, 0), 3));    // its own parent
  c.model.Bones.Append(PosedBone("D", Held(3, 0, 0), 300));  // no such bone
  for (int16_t b = 1; b <= 4; ++b) c.Vertex(Held(b, 1, 0), b);
  Pose pose;
  for (int16_t b = 1; b <= 4; ++b) pose.SetTurn(b, FileAxesRotation(0, 0, 180));
  const Model posed = c.Posed(pose);
  const Mesh& m = posed.Meshes[1];
  // A waits for B, which closes the loop back to A: B counts as the root, A follows B.
  ExpectNear(m.Vertices[2], Held(0, -1, 0), "B turns alone about its point");
  ExpectNear(m.Vertices[1], Held(3, 1, 0), "A turns about itself, then with B");
  ExpectNear(m.Vertices[3], Held(1, -1, 0), "C turns alone");
  ExpectNear(m.Vertices[4], Held(2, -1, 0), "D turns alone");
}

TEST(Pose, TheBindPoseAndFourQuarterTurnsLeaveTheModelAsItIs) {
  PoseCreature c;
  c.model.Bones.Append(PosedBone("Hip", Held(0.25f, 0.5f, 1)));
  c.Vertex(Held(1.5f, -0.75f, 2), 1, Held(0.6f, 0.8f, 0));
  c.Face(1, 1, 1);
  EXPECT_EQ(c.Posed(Pose{}), c.model);
  Pose quarters;
  Rotation r;
  for (int i = 0; i < 4; ++i) r = FileAxesRotation(0, 90, 0) * r;
  quarters.SetTurn(1, r);
  EXPECT_TRUE(quarters.IsBind());
  EXPECT_EQ(c.Posed(quarters), c.model);
}

TEST(Pose, TheShadowSkinPosesWithItsOwnBonesTurnedLikeTheirTwins) {
  PoseCreature c;
  c.model.Bones.Append(PosedBone("Tail01", Held(0, 0, 0)));
  c.model.Bones.Append(PosedBone("$J$Tail01", Held(0, 0, 1)));
  c.model.Bones.Append(PosedBone("Other02", Held(0, 0, 0)));
  c.Vertex(Held(1, 0, 0), 1);
  Mesh shadow;
  shadow.Name = "$Skin";
  shadow.IsSkin = true;
  shadow.Vertices.Append(Held(1, 0, 1));
  shadow.VertexBones.Append(2);
  c.model.Meshes.Append(shadow);
  c.model.ShadowMesh = 2;

  EXPECT_EQ(TwinBone(c.model, 1), 2);
  EXPECT_EQ(TwinBone(c.model, 2), 1);
  EXPECT_EQ(TwinBone(c.model, 3), 0);
  Pose pose;
  TurnBone(c.model, pose, 1, FileAxesRotation(0, 0, 90));
  const Model posed = c.Posed(pose);
  ExpectNear(posed.Meshes[1].Vertices[1], Held(0, 1, 0), "the skin");
  ExpectNear(posed.Meshes[2].Vertices[1], Held(0, 1, 1), "the shadow, about its own bone");
}

}  // namespace
}  // namespace kav
