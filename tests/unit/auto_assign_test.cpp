/*
 * Tests AutoAssign on small models built in memory. A test wraps its model in a ModelEdit, runs
 * AutoAssign on a mesh number counted from 1, then reads the bone numbers back with BonesOf, where
 * 0 means unassigned. Most of them start from AssignCreature, whose meshes 1 to 3 are a skin, a
 * shadow skin and a plain mesh. The scripted Ui collects the messages, so a test can also tell
 * that a run stayed silent.
 */
#include "weights/auto_assign.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/support/fakes.h"
#include "tests/unit/mirror_test_models.h"

namespace kav {
namespace {

using test::AddSkin;
using test::BonesOf;
using test::MakeBone;

// A distance computed from NaN is NaN too and compares false with everything, so a vertex placed
// there is expected to stay at bone 0.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Bones: 1 at the origin, 2 at (2,0,0), 3 at (2,0,0) again (a tie, lower index wins),
// 4 a shadow bone right on top of vertex 1.
Model AssignCreature() {
  Model model;
  model.Bones.Append(MakeBone("Hip", {0, 0, 0}));
  model.Bones.Append(MakeBone("Tail", {2, 0, 0}));
  model.Bones.Append(MakeBone("Tail2", {2, 0, 0}));
  model.Bones.Append(MakeBone("$J$Hip", {0.1f, 0, 0}));
  // Bones count from 1, so this is the fourth one appended. At distance 0 from vertex 1 it would
  // win there if shadow bones took part.
  model.Bones[4].IsShadow = true;
  AddSkin(model, "Raptor",
          {{{0.1f, 0, 0}, 0},
           {{1.5f, 0, 0}, 0},
           {{1.5f, 0, 0}, 3},  // assigned: left alone
           {{2e6f, 0, 0}, 0},  // farther than 1000000 from every bone
           {{NaN, 0, 0}, 0},   // no distance to anything
           {{1, 0, 0}, 0}});   // equally far from 1 and 2: the lower index
  AddSkin(model, "$Raptor", {{{1.9f, 0, 0}, 0}});
  // Mesh 3 has a vertex but is no skin, which the NotSkin case below relies on.
  Mesh& plain = model.Meshes.Append();
  plain.Name = "Eyes";
  plain.Vertices.Append({0, 0, 0});
  return model;
}

TEST(AutoAssign, GivesEveryUnassignedVertexTheNearestSkinBone) {
  Model model = AssignCreature();
  EditState state;
  test::ScriptedUi ui;
  ModelEdit edit(model, "Auto-Assign Weights");
  EXPECT_EQ(AutoAssign(edit, state, ui, 1), AutoAssignResult::Done);
  // Vertex 1 is 0.1 from Hip, vertex 2 is 0.5 from both tails and takes the lower, and vertex 6 is
  // 1 from bones 1 to 3 alike or farther, so it takes 1.
  EXPECT_EQ(BonesOf(model, 1), (std::vector<int16_t>{1, 2, 3, 0, 0, 1}));
  // Only vertices 1, 2 and 6 got a new bone; the others leave no change record.
  EXPECT_EQ(edit.VertexChanges().size(), 3u);
  EXPECT_TRUE(ui.Messages.empty());

  // A second run changes nothing.
  ModelEdit again(model, "Auto-Assign Weights");
  // Vertices 4 and 5 are still 0 here, but they find no bone this time either.
  EXPECT_EQ(AutoAssign(again, state, ui, 1), AutoAssignResult::Done);
  EXPECT_FALSE(again.Changed());

  // The shadow mesh is assigned to skin bones as well.
  EXPECT_EQ(AutoAssign(edit, state, ui, 2), AutoAssignResult::Done);
  EXPECT_EQ(BonesOf(model, 2), (std::vector<int16_t>{2}));
}

TEST(AutoAssign, PlacesBonesWithTheSkinInstanceTransform) {
  Model model = AssignCreature();
  EditState state;
  // Bone points become (bone - (1,0,0)) * 0.5: Hip at -0.5, Tail at 0.5.
  state.SkinOffset = {-1, 0, 0};
  state.SkinScale = 0.5f;
  test::ScriptedUi ui;
  ModelEdit edit(model, "Auto-Assign Weights");
  EXPECT_EQ(AutoAssign(edit, state, ui, 1), AutoAssignResult::Done);
  // Vertex 1 at 0.1 is now 0.6 from Hip but 0.4 from Tail, so it goes to bone 2 instead of 1.
  // Vertex 6 at 1 is 1.5 and 0.5 away and changes over too.
  EXPECT_EQ(BonesOf(model, 1), (std::vector<int16_t>{2, 2, 3, 0, 0, 2}));
}

TEST(AutoAssign, RefusesWithoutBonesOrSkinAndIgnoresNoMesh) {
  struct Case {
    int32_t Mesh;
    bool DropBones;
    AutoAssignResult Result;
    std::string Message;
  } cases[] = {
      {0, false, AutoAssignResult::NoMesh, ""},
      {-1, false, AutoAssignResult::NoMesh, ""},
      {4, false, AutoAssignResult::NoMesh, ""},
      {1, true, AutoAssignResult::NoBones, "No boned found to assign."},
      {3, false, AutoAssignResult::NotSkin, "Mesh is not a skin."},
  };
  for (const Case& c : cases) {
    Model model = AssignCreature();
    if (c.DropBones) model.Bones.Clear();
    // The copy is taken after the bones are dropped, so any difference found below comes from
    // AutoAssign itself.
    const Model before = model;
    EditState state;
    test::ScriptedUi ui;
    ModelEdit edit(model, "Auto-Assign Weights");
    EXPECT_EQ(AutoAssign(edit, state, ui, c.Mesh), c.Result);
    for (int32_t m = 1; m <= model.MeshCount(); ++m) {
      EXPECT_EQ(BonesOf(model, m), BonesOf(before, m)) << c.Mesh;
      EXPECT_EQ(model.Meshes[m].IsSkin, before.Meshes[m].IsSkin) << c.Mesh;
    }
    if (c.Message.empty()) {
      EXPECT_TRUE(ui.Messages.empty());
    } else {
      ASSERT_EQ(ui.Messages.size(), 1u);
      EXPECT_EQ(ui.Messages[0].Text, c.Message);
      EXPECT_EQ(ui.Messages[0].Icon, MsgIcon::Exclamation);
    }
  }
}

TEST(AutoAssign, OnlyShadowBonesLeaveEverythingUnassigned) {
  Model model;
  model.Bones.Append(MakeBone("$J$Hip", {0, 0, 0}));
  model.Bones[1].IsShadow = true;
  AddSkin(model, "Raptor", {{{0, 0, 0}, 0}});
  EditState state;
  test::ScriptedUi ui;
  ModelEdit edit(model, "Auto-Assign Weights");
  // The model does have a bone, so the result is Done and not NoBones, even though that bone may
  // not be used and lies right on the vertex.
  EXPECT_EQ(AutoAssign(edit, state, ui, 1), AutoAssignResult::Done);
  EXPECT_EQ(BonesOf(model, 1), (std::vector<int16_t>{0}));
  EXPECT_TRUE(ui.Messages.empty());
}

}  // namespace
}  // namespace kav
