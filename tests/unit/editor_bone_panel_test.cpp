/*
 * Checks the bone lists, the count text and the editing commands of the bone panel against a
 * recording view and scripted dialogs. A test sets the chooser or message answers first, calls the
 * panel, then compares the model, the shared EditState and what the view was told. Edits come back
 * through the fixture's ModelChanged, which logs new ones and has the panel update itself.
 * Expected bone lists start from the creature model: 1, 1, 2, 0, 4, 2 on skin mesh 1 and 3, 0, 3
 * on shadow mesh 2, where 0 means no bone.
 */
#include <gtest/gtest.h>

#include "editor/bone_panel.h"
#include "tests/support/choosers_fake.h"
#include "tests/support/fakes.h"
#include "tests/support/weights_models.h"
#include "weights/assign.h"

namespace kav {
namespace {

using test::CreatureModel;

class RecordingView : public BonePanelView {
 public:
  std::vector<BoneListLine> Lines[2];
  // Starts at -1, which is no row, so a test can tell "nothing selected yet" from row 0, the NONE
  // line.
  int32_t Selected[2] = {-1, -1};
  BoneList Visible = BoneList::Skin;
  std::string CountText;
  int CountUpdates = 0;
  int Redraws = 0;
  std::vector<std::vector<ModelEdit::VertexChange>> Edits;
  std::vector<std::string> EditNames;

  // The enum value is the array index: the tests read the skin list at 0 and the shadow list at 1.
  void SetBoneListLines(BoneList list, const std::vector<BoneListLine>& lines) override {
    Lines[static_cast<int>(list)] = lines;
  }
  void SelectBoneListRow(BoneList list, int32_t row) override {
    Selected[static_cast<int>(list)] = row;
  }
  void ShowBoneList(BoneList list) override { Visible = list; }
  void SetBoneCountText(const std::string& text) override {
    CountText = text;
    ++CountUpdates;
  }
  void Redraw() override { ++Redraws; }
};

// Returns a copy, so a list taken before a command can be compared with the mesh afterwards. Its
// indexes start at 0, while vertex numbers start at 1: vertex 4 is at index 3.
std::vector<int16_t> Bones(const Model& model, int32_t mesh) {
  return model.Meshes[mesh].VertexBones.Raw();
}

// The panel with an editor that answers every command as the window does.
struct PanelFixture : ::testing::Test, EditorListener {
  Model model = CreatureModel();
  EditState state;
  Settings settings;
  AliasTable aliases;
  test::ScriptedUi ui;
  test::RecordingReporter report;
  test::ScriptedChoosers choosers;
  RecordingView view;
  // Members are constructed in the order they are declared, so the model, state and fakes must
  // stay above the editor, and the editor and view above the panel that is built from them.
  Editor editor{model, state, settings, aliases, {ui, report, choosers}};
  BonePanel panel{editor, view};
  void SetUp() override {
    // The listener must be set before a test makes an edit, or neither the edit log nor the panel
    // would hear of it.
    editor.SetListener(this);
    panel.RefreshBoneLists(true);
  }
  void ModelChanged(const ModelChange& change) override {
    // Only newly made edits are logged, so undo and redo do not add to Edits. The panel is told of
    // the other kinds too, which is how the count text follows an undo.
    if (change.Kind == ChangeKind::Done) {
      view.Edits.push_back(change.Changes->Edit().VertexChanges());
      view.EditNames.push_back(change.StepName);
    }
    panel.ShowModelChange();
  }
};

TEST(BoneLists, SplitSkinAndShadowBonesAndShowAliasesOnlyWithTheOption) {
  Model model = CreatureModel();
  using L = std::vector<BoneListLine>;
  // The number in a line is the bone number, not the row: shadow bone 3 is left out here, so Tail
  // is row 3 but carries 4.
  EXPECT_EQ(BoneListLines(model, false, true),
            (L{{"NONE", 0}, {"Hip", 1}, {"Bone02", 2}, {"Tail", 4}}));
  EXPECT_EQ(BoneListLines(model, false, false),
            (L{{"NONE", 0}, {"Bone01", 1}, {"Bone02", 2}, {"Bone04", 4}}));
  EXPECT_EQ(BoneListLines(model, true, true), (L{{"NONE", 0}, {"Shadow Hip", 3}}));
  // A model without bones still gives the NONE line.
  EXPECT_EQ(BoneListLines(Model{}, true, true), (L{{"NONE", 0}}));
}

TEST(BoneLists, CountTextCountsTheEditedMeshAndNamesTheBone) {
  Model model = CreatureModel();
  EditState state;
  state.ActiveBone = 2;
  EXPECT_EQ(BoneCountText(model, state), "2 verts assigned to bone 2");
  state.ActiveBone = 0;
  EXPECT_EQ(BoneCountText(model, state), "1 verts assigned to bone 0");
  // Target 1 switches the count to the shadow mesh. Its bones 3, 0, 3 also hold one 0, so the text
  // happens to stay the same.
  state.EditTarget = 1;
  EXPECT_EQ(BoneCountText(model, state), "1 verts assigned to bone 0");
  state.ActiveBone = 3;
  EXPECT_EQ(BoneCountText(model, state), "2 verts assigned to bone 3");
  // Mesh number 0 means no shadow mesh, and the count is then 0 rather than an error.
  model.ShadowMesh = 0;
  EXPECT_EQ(BoneCountText(model, state), "0 verts assigned to bone 3");
}

TEST_F(PanelFixture, RefreshFillsBothListsAndSelectsNone) {
  EXPECT_EQ(view.Lines[0].size(), 4u);
  EXPECT_EQ(view.Lines[1].size(), 2u);
  EXPECT_EQ(view.Selected[0], 0);
  EXPECT_EQ(state.ActiveBone, 0);
  EXPECT_EQ(view.CountText, "1 verts assigned to bone 0");
}

TEST_F(PanelFixture, SelectBoneFindsTheLineByItemDataAndKeepsSelectionForOtherKind) {
  panel.SelectBone(4);
  EXPECT_EQ(view.Selected[0], 3);  // line 3, item data 4
  EXPECT_EQ(view.CountText, "1 verts assigned to bone 4");
  int redraws = view.Redraws;
  panel.SelectBone(3);  // a shadow bone: no line in the skin list
  EXPECT_EQ(state.ActiveBone, 3);
  // This 3 is still the row of bone 4 from the first selection, not the number of the shadow bone.
  EXPECT_EQ(view.Selected[0], 3);
  EXPECT_EQ(view.CountText, "0 verts assigned to bone 3");
  EXPECT_EQ(view.Redraws, redraws + 1);
}

TEST_F(PanelFixture, DraggingThroughTheListFollowsOnlyWhileHeld) {
  panel.OnBoneListMouseMove(2);
  EXPECT_EQ(state.ActiveBone, 0);
  panel.OnBoneListMouseDown();
  panel.OnBoneListMouseMove(2);
  EXPECT_EQ(state.ActiveBone, 2);
  panel.OnBoneListMouseUp();
  panel.OnBoneListMouseMove(4);
  EXPECT_EQ(state.ActiveBone, 2);
  // A click needs no held button, and its argument is a bone number: 4 selects Tail, which sits in
  // row 3.
  panel.OnBoneListClick(4);
  EXPECT_EQ(state.ActiveBone, 4);
}

TEST_F(PanelFixture, SwitchingTheEditedMeshRestoresEachListsBone) {
  panel.SelectBone(2);
  panel.SwitchEditTarget(1);
  EXPECT_EQ(view.Visible, BoneList::Shadow);
  // The shadow list has no remembered bone yet, so the first switch falls back to NONE instead of
  // carrying skin bone 2 over.
  EXPECT_EQ(state.ActiveBone, 0);
  panel.SelectBone(3);
  EXPECT_EQ(view.Selected[1], 1);
  panel.SwitchEditTarget(0);
  EXPECT_EQ(view.Visible, BoneList::Skin);
  EXPECT_EQ(state.ActiveBone, 2);
  panel.SwitchEditTarget(1);
  EXPECT_EQ(state.ActiveBone, 3);
  EXPECT_EQ(view.CountText, "2 verts assigned to bone 3");
}

TEST_F(PanelFixture, PickingAssignsTheActiveBoneAsOneEdit) {
  panel.SelectBone(4);
  // Taken after SelectBone, which updates the count text itself, so only the update caused by the
  // assignment is measured.
  int counts = view.CountUpdates;
  panel.AssignPicked({1, 4, 99});  // 99 is no vertex of the mesh
  // Picked numbers start at 1: vertices 1 and 4 are the entries at index 0 and 3, which go from 1
  // and 0 to 4. Together with vertex 5 that makes three on bone 4.
  EXPECT_EQ(Bones(model, 1), (std::vector<int16_t>{4, 1, 2, 4, 4, 2}));
  EXPECT_EQ(view.CountUpdates, counts + 1);
  EXPECT_EQ(view.CountText, "3 verts assigned to bone 4");
  ASSERT_EQ(view.Edits.size(), 1u);
  EXPECT_EQ(view.Edits[0].size(), 2u);
  // Picking with NONE active writes 0, so it unassigns the vertex.
  panel.SelectBone(0);
  panel.AssignPicked({2});
  EXPECT_EQ(model.Meshes[1].VertexBones[2], 0);
}

TEST_F(PanelFixture, UnassignTheActiveBoneOnlyOnTheEditedMesh) {
  panel.SelectBone(2);
  panel.OnUnassign();
  EXPECT_EQ(Bones(model, 1), (std::vector<int16_t>{1, 1, 0, 0, 4, 0}));
  EXPECT_TRUE(ui.Messages.empty());
  EXPECT_EQ(Bones(model, 2), (std::vector<int16_t>{3, 0, 3}));
}

TEST_F(PanelFixture, UnassignWithNoneActiveAsksAndOnlyYesClearsAll) {
  const std::vector<int16_t> before = Bones(model, 1);
  for (MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Cancel}) {
    ui.Answers.push_back(answer);
    panel.OnUnassign();
    EXPECT_EQ(Bones(model, 1), before);
  }
  ui.Answers.push_back(MsgAnswer::Yes);
  panel.OnUnassign();
  EXPECT_EQ(Bones(model, 1), (std::vector<int16_t>(6, 0)));
  ASSERT_EQ(ui.Messages.size(), 3u);
  EXPECT_EQ(ui.Messages[0].Text, "No bone selected, would you like to unassign all bones?");
  EXPECT_EQ(ui.Messages[0].Icon, MsgIcon::Question);
  EXPECT_EQ(ui.Messages[0].Buttons, MsgButtons::YesNoCancel);
  // Three questions but one edit: No and Cancel leave nothing in the log.
  ASSERT_EQ(view.Edits.size(), 1u);
  EXPECT_EQ(view.EditNames[0], "Unassign");
}

TEST_F(PanelFixture, UnassignWithoutAnEditedMeshAsksNothing) {
  // With no skin mesh there is nothing to unassign, so the question is skipped even though NONE is
  // active.
  model.SkinMesh = 0;
  panel.OnUnassign();
  EXPECT_TRUE(ui.Messages.empty());
}

TEST_F(PanelFixture, ReassignMovesTheActiveBonesVerticesAndMakesTheChoiceActive) {
  panel.SelectBone(1);
  choosers.BoneAnswers = {2};
  panel.OnReassign(true);
  EXPECT_EQ(Bones(model, 1), (std::vector<int16_t>{2, 2, 2, 0, 4, 2}));
  EXPECT_EQ(state.ActiveBone, 2);
  ASSERT_EQ(choosers.BoneShown.size(), 1u);
  EXPECT_EQ(choosers.BoneShown[0].Current, 1);
  EXPECT_EQ(choosers.BoneShown[0].Lines,
            (std::vector<std::string>{"NONE", "Hip", "Bone02", "Shadow Hip", "Tail"}));
  panel.OnReassign(false);  // cancelled
  EXPECT_EQ(choosers.BoneShown[1].Lines[1], "Bone01");
  EXPECT_EQ(state.ActiveBone, 2);
}

TEST_F(PanelFixture, ReassignWithNoneActiveGivesTheUnassignedVerticesTheBone) {
  choosers.BoneAnswers = {4};
  panel.OnReassign(true);
  EXPECT_EQ(Bones(model, 1), (std::vector<int16_t>{1, 1, 2, 4, 4, 2}));
}

TEST_F(PanelFixture, ReassignAndSwapStopOnCancelOrNone) {
  panel.SelectBone(1);
  const std::vector<int16_t> before = Bones(model, 1);
  // Reassign meets cancel (-1), NONE (0) and a number beyond the last bone (77); swap then takes
  // the remaining -1 and 0.
  choosers.BoneAnswers = {-1, 0, 77, -1, 0};
  for (int i = 0; i < 3; ++i) panel.OnReassign(true);
  panel.OnSwap(true);
  panel.OnSwap(true);
  EXPECT_EQ(Bones(model, 1), before);
  EXPECT_EQ(state.ActiveBone, 1);
  EXPECT_TRUE(view.Edits.empty());
}

TEST_F(PanelFixture, SwapExchangesTwoBonesEachVertexOnce) {
  panel.SelectBone(1);
  choosers.BoneAnswers = {2};
  panel.OnSwap(true);
  // Two passes in a row would lose the difference: turning 1 into 2 and then 2 into 1 would leave
  // 1, 1, 1, 0, 4, 1.
  EXPECT_EQ(Bones(model, 1), (std::vector<int16_t>{2, 2, 1, 0, 4, 1}));
  EXPECT_EQ(state.ActiveBone, 2);
  choosers.BoneAnswers = {2};
  panel.OnSwap(true);  // with itself
  EXPECT_EQ(Bones(model, 1), (std::vector<int16_t>{2, 2, 1, 0, 4, 1}));
}

TEST_F(PanelFixture, SwapWithNoneActiveShowsNoChooser) {
  panel.OnSwap(true);
  EXPECT_TRUE(choosers.BoneShown.empty());
}

// The file keeps a vertex's bone as a joint number of its mesh's skeleton: a bone of the other
// skeleton would come back as another bone, so re-assign and swap refuse it, as the CLI does.
TEST_F(PanelFixture, ReassignAndSwapRefuseABoneOfTheOtherSkeleton) {
  const std::vector<int16_t> skin = Bones(model, 1), shadow = Bones(model, 2);
  panel.SelectBone(2);
  choosers.BoneAnswers = {3, 3};
  panel.OnReassign(true);
  panel.OnSwap(true);
  panel.SwitchEditTarget(1);
  panel.SelectBone(3);
  // Passing false below makes the message use the plain name Bone01 instead of the alias Hip.
  choosers.BoneAnswers = {1, 1};
  panel.OnReassign(false);
  panel.OnSwap(false);
  EXPECT_EQ(Bones(model, 1), skin);
  EXPECT_EQ(Bones(model, 2), shadow);
  EXPECT_TRUE(view.Edits.empty());
  EXPECT_EQ(state.ActiveBone, 3);
  ASSERT_EQ(ui.Messages.size(), 4u);
  const std::string toShadow =
      "Bone \"Shadow Hip\" is a shadow bone; the skin mesh takes skin bones.";
  const std::string toSkin = "Bone \"Bone01\" is a skin bone; the shadow mesh takes shadow bones.";
  EXPECT_EQ(ui.Messages[0].Text, toShadow);
  EXPECT_EQ(ui.Messages[1].Text, toShadow);
  EXPECT_EQ(ui.Messages[2].Text, toSkin);
  EXPECT_EQ(ui.Messages[3].Text, toSkin);
  EXPECT_EQ(ui.Messages[0].Icon, MsgIcon::Exclamation);

  // A bone of its own skeleton still goes through on the shadow mesh.
  model.Bones.Append(test::MakeBone("$J$Bone02", true));
  panel.RefreshBoneLists(false);
  panel.SelectBone(3);
  // The creature has bones 1 to 4, so the appended one is number 5.
  choosers.BoneAnswers = {5};
  panel.OnReassign(false);
  EXPECT_EQ(Bones(model, 2), (std::vector<int16_t>{5, 0, 5}));
  EXPECT_EQ(ui.Messages.size(), 4u);
}

TEST_F(PanelFixture, ReassignWithoutAnEditedMeshStillMakesTheBoneActive) {
  model.SkinMesh = 0;
  choosers.BoneAnswers = {2};
  panel.OnReassign(true);
  EXPECT_EQ(state.ActiveBone, 2);
  EXPECT_EQ(Bones(model, 1), (std::vector<int16_t>{1, 1, 2, 0, 4, 2}));
}

TEST_F(PanelFixture, AnEditCanBeTakenBackAndRedone) {
  panel.SelectBone(1);
  choosers.BoneAnswers = {4};
  panel.OnSwap(true);
  EXPECT_EQ(Bones(model, 1), (std::vector<int16_t>{4, 4, 2, 0, 1, 2}));
  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(Bones(model, 1), (std::vector<int16_t>{1, 1, 2, 0, 4, 2}));
  // Undo brings back the active bone along with the vertices, and redo moves it to 4 again.
  EXPECT_EQ(state.ActiveBone, 1);
  EXPECT_EQ(view.CountText, "2 verts assigned to bone 1");
  ASSERT_TRUE(editor.Redo());
  EXPECT_EQ(Bones(model, 1), (std::vector<int16_t>{4, 4, 2, 0, 1, 2}));
  EXPECT_EQ(state.ActiveBone, 4);
}

TEST_F(PanelFixture, SelectSkinMeshByChooser) {
  // Cancel keeps everything.
  panel.OnSelectSkinMesh();
  EXPECT_EQ(model.SkinMesh, 1);
  ASSERT_EQ(choosers.MeshShown.size(), 1u);
  EXPECT_EQ(choosers.MeshShown[0].Lines,
            (std::vector<std::string>{"NONE", "Raptor", "$Raptor", "Rock"}));
  EXPECT_EQ(choosers.MeshShown[0].Current, 1);

  // Values that differ from the defaults, so the reset on choosing NONE can be seen.
  state.SkinOffset = Vec3{5, 5, 5};
  state.SkinScale = 3;
  choosers.MeshAnswers = {0};
  panel.OnSelectSkinMesh();
  EXPECT_EQ(model.SkinMesh, 0);
  EXPECT_EQ(state.SkinOffset, Vec3{});
  EXPECT_EQ(state.SkinScale, 1.0f);

  // A plain mesh becomes a skin with every vertex unassigned; no instance places it.
  choosers.MeshAnswers = {3};
  panel.OnSelectSkinMesh();
  EXPECT_EQ(model.SkinMesh, 3);
  EXPECT_TRUE(model.Meshes[3].IsSkin);
  EXPECT_EQ(Bones(model, 3), (std::vector<int16_t>{0, 0}));
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text,
            "No instance with the name \"Rock\" found.\nPlease rename the skin to match the "
            "instance name.");

  choosers.MeshAnswers = {1};
  panel.OnSelectSkinMesh();
  // Raptor, unlike Rock, gives the view its own offset and scale.
  EXPECT_EQ(state.SkinOffset, (Vec3{-1, -2, -3}));
  EXPECT_EQ(state.SkinScale, 0.5f);
}

TEST_F(PanelFixture, SelectShadowMeshKeepsTheSkinView) {
  // Not the default of 1, so a reset by the shadow choice would show.
  state.SkinScale = 0.5f;
  choosers.MeshAnswers = {3};
  panel.OnSelectShadowMesh();
  EXPECT_EQ(model.ShadowMesh, 3);
  EXPECT_TRUE(model.Meshes[3].IsSkin);
  EXPECT_EQ(state.SkinScale, 0.5f);
  EXPECT_EQ(choosers.MeshShown[0].Current, 2);
}

TEST_F(PanelFixture, ForgettingBonesClearsActiveAndRemembered) {
  panel.SelectBone(2);
  panel.SwitchEditTarget(1);
  panel.SelectBone(3);
  panel.ForgetBones();
  EXPECT_EQ(state.ActiveBone, 0);
  // Both remembered bones were set above, 2 for skin and 3 for shadow. If one survived, the next
  // switch of the edited mesh would make it active again.
  EXPECT_EQ(panel.RememberedSkinBone(), 0);
  EXPECT_EQ(panel.RememberedShadowBone(), 0);
}

}  // namespace
}  // namespace kav
