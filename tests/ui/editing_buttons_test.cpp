// The Editing panel's buttons on the real window, with the choosers and boxes answered from a
// script.
#include <sys/stat.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>

#include "tests/ui/window_fixture.h"

namespace kav::test {
namespace {

// Two skin bones and a shadow bone; the skin "Raptor" (bones 1, 1, 2) is placed at (1,2,3)
// with scale 2; "Plain" is an ordinary mesh.
const char* kPanelModel =
    "material \"hide\"\r\n{\r\n}\r\n\r\n"
    "bone \"Bone01\"\r\n{\r\n position = (0,0,0)\r\n rotation = (0,0,0)\r\n}\r\n\r\n"
    "bone \"Bone02\"\r\n{\r\n position = (0,0,1)\r\n rotation = (0,0,0)\r\n}\r\n\r\n"
    "bone \"$J$Bone01\"\r\n{\r\n position = (0,0,0)\r\n rotation = (0,0,0)\r\n}\r\n\r\n"
    "skin \"Raptor\"\r\n{\r\n m = \"hide\"\r\n v = (0,0,0),1\r\n v = (1,0,0),1\r\n"
    " v = (0,1,0),2\r\n t = (0,0)\r\n n = (0,0,1)\r\n f = (1,2,3),(1,1,1),(1,1,1),1\r\n}\r\n\r\n"
    "mesh \"Plain\"\r\n{\r\n m = \"hide\"\r\n v = (0,0,0)\r\n v = (1,0,0)\r\n v = (0,1,0)\r\n"
    " t = (0,0)\r\n n = (0,0,1)\r\n f = (1,2,3),(1,1,1),(1,1,1),1\r\n}\r\n\r\n"
    "instance \"Raptor\"\r\n{\r\n mesh = \"Raptor\"\r\n position = (1,2,3)\r\n"
    " rotation = (0,0,0)\r\n scale = 2\r\n}\r\n\r\n"
    "instance \"Plain\"\r\n{\r\n mesh = \"Plain\"\r\n position = (0,0,0)\r\n"
    " rotation = (0,0,0)\r\n scale = 1\r\n}\r\n";

class EditingButtons : public WindowTest {
 protected:
  TempFolder dir;
  QListWidget* skin = nullptr;

  void SetUp() override {
    WindowTest::SetUp();
    Spit(dir / "panel.vhm", kPanelModel);
    Start(dir / "panel.vhm");
    ASSERT_TRUE(window->State().Doc.FileOpen);
    ASSERT_TRUE(ui.Messages.empty());
    skin = window->findChild<QListWidget*>("lstSkinBones");
  }
  Model& M() { return window->State().TheModel; }
  EditState& E() { return window->State().Edit; }
  void Click(const char* button) {
    auto* b = window->findChild<QPushButton*>(button);
    ASSERT_NE(b, nullptr) << button;
    b->click();
    Settle();
  }
  void ChooseSkinRow(int row) {
    skin->setCurrentRow(row);
    Settle();
  }
  std::vector<int16_t> Bones(int32_t mesh) {
    const Mesh& m = M().Meshes[mesh];
    return std::vector<int16_t>(m.VertexBones.begin(), m.VertexBones.end());
  }
  std::string CountText() { return window->findChild<QLabel*>("progress")->text().toStdString(); }
};

TEST_F(EditingButtons, SelectSkinMeshCancelKeepsNoneClearsAnOrdinaryMeshBecomesASkin) {
  EXPECT_EQ(M().SkinMesh, 1);
  EXPECT_FLOAT_EQ(E().SkinScale, 0.5f);
  const Vec3 placed = E().SkinOffset;
  EXPECT_FLOAT_EQ(placed.x, -1.0f);

  choosers.MeshAnswers = {-1};
  Click("cmdSelectSkinMesh");
  ASSERT_EQ(choosers.MeshShown.size(), 1u);
  EXPECT_EQ(choosers.MeshShown[0].Lines, (std::vector<std::string>{"NONE", "Raptor", "Plain"}));
  EXPECT_EQ(choosers.MeshShown[0].Current, 1);
  EXPECT_EQ(M().SkinMesh, 1);
  EXPECT_FLOAT_EQ(E().SkinScale, 0.5f);
  EXPECT_FLOAT_EQ(E().SkinOffset.y, placed.y);

  choosers.MeshAnswers = {0};
  Click("cmdSelectSkinMesh");
  EXPECT_EQ(M().SkinMesh, 0);
  EXPECT_FLOAT_EQ(E().SkinScale, 1.0f);
  EXPECT_FLOAT_EQ(E().SkinOffset.x, 0.0f);
  EXPECT_FLOAT_EQ(E().SkinOffset.y, 0.0f);
  EXPECT_FLOAT_EQ(E().SkinOffset.z, 0.0f);
  EXPECT_EQ(CountText(), "0 verts assigned to bone 0");

  choosers.MeshAnswers = {2};
  Click("cmdSelectSkinMesh");
  EXPECT_EQ(choosers.MeshShown.back().Current, 0);
  EXPECT_EQ(M().SkinMesh, 2);
  EXPECT_TRUE(M().Meshes[2].IsSkin);
  EXPECT_EQ(Bones(2), (std::vector<int16_t>{0, 0, 0}));
  EXPECT_TRUE(ui.Messages.empty());
  // Choosing none changed the skin and its place in the view, so it is a step as well.
  EXPECT_EQ(window->EditNames(),
            (std::vector<std::string>{"Select Skin Mesh", "Select Skin Mesh"}));
}

TEST_F(EditingButtons, SelectShadowMeshLeavesTheSkinPlacementAlone) {
  const Vec3 placed = E().SkinOffset;
  choosers.MeshAnswers = {2};
  Click("cmdSelectShadowMesh");
  EXPECT_EQ(M().ShadowMesh, 2);
  EXPECT_EQ(M().SkinMesh, 1);
  EXPECT_TRUE(M().Meshes[2].IsSkin);
  EXPECT_FLOAT_EQ(E().SkinScale, 0.5f);
  EXPECT_FLOAT_EQ(E().SkinOffset.x, placed.x);

  // The shadow mesh is now what the panel edits on the "Shadow Mesh" side.
  Option(window.get(), "optShadow", 1)->click();
  Settle();
  EXPECT_EQ(CountText(), "3 verts assigned to bone 0");
}

TEST_F(EditingButtons, UnassignTheActiveBoneOrEverythingAfterYes) {
  ChooseSkinRow(1);
  Click("cmdUnAssign");
  EXPECT_EQ(Bones(1), (std::vector<int16_t>{0, 0, 2}));
  EXPECT_TRUE(ui.Messages.empty());

  struct Case {
    MsgAnswer Answer;
    std::vector<int16_t> After;
  };
  for (const Case& c : {Case{MsgAnswer::No, {0, 0, 2}}, Case{MsgAnswer::Cancel, {0, 0, 2}},
                        Case{MsgAnswer::Yes, {0, 0, 0}}}) {
    ChooseSkinRow(0);
    ui.Messages.clear();
    ui.Answers = {c.Answer};
    Click("cmdUnAssign");
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, "No bone selected, would you like to unassign all bones?");
    EXPECT_EQ(ui.Messages[0].Icon, MsgIcon::Question);
    EXPECT_EQ(ui.Messages[0].Buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(Bones(1), c.After) << int(c.Answer);
  }
  EXPECT_EQ(window->EditNames(), (std::vector<std::string>{"Unassign", "Unassign"}));
}

TEST_F(EditingButtons, ReassignMovesTheActiveBonesVerticesAndMakesTheChoiceActive) {
  ChooseSkinRow(1);
  // Cancel and "NONE" change nothing.
  choosers.BoneAnswers = {-1, 0};
  Click("cmdReAssign");
  Click("cmdReAssign");
  EXPECT_EQ(Bones(1), (std::vector<int16_t>{1, 1, 2}));
  EXPECT_EQ(E().ActiveBone, 1);
  ASSERT_EQ(choosers.BoneShown.size(), 2u);
  EXPECT_EQ(choosers.BoneShown[0].Lines,
            (std::vector<std::string>{"NONE", "Bone01", "Bone02", "$J$Bone01"}));
  EXPECT_EQ(choosers.BoneShown[0].Current, 1);

  choosers.BoneAnswers = {2};
  Click("cmdReAssign");
  EXPECT_EQ(Bones(1), (std::vector<int16_t>{2, 2, 2}));
  EXPECT_EQ(E().ActiveBone, 2);
  EXPECT_EQ(skin->currentRow(), 2);
  EXPECT_EQ(CountText(), "3 verts assigned to bone 2");

  // A shadow bone cannot be kept by the skin in the file: refused with a message, as the CLI
  // refuses it, and nothing changes.
  choosers.BoneAnswers = {3};
  Click("cmdReAssign");
  EXPECT_EQ(E().ActiveBone, 2);
  EXPECT_EQ(skin->currentRow(), 2);
  EXPECT_EQ(Bones(1), (std::vector<int16_t>{2, 2, 2}));
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text,
            "Bone \"$J$Bone01\" is a shadow bone; the skin mesh takes skin bones.");
}

TEST_F(EditingButtons, ReassignWithNoneActiveGivesTheUnassignedVerticesTheBone) {
  ChooseSkinRow(2);
  Click("cmdUnAssign");  // vertex 3 loses bone 2
  ChooseSkinRow(0);
  choosers.BoneAnswers = {2};
  Click("cmdReAssign");
  EXPECT_EQ(Bones(1), (std::vector<int16_t>{1, 1, 2}));
}

TEST_F(EditingButtons, SwapExchangesTwoBonesAndAsksNothingWithNoneActive) {
  Click("cmdSwap");
  EXPECT_TRUE(choosers.BoneShown.empty());

  ChooseSkinRow(1);
  choosers.BoneAnswers = {2};
  Click("cmdSwap");
  EXPECT_EQ(Bones(1), (std::vector<int16_t>{2, 2, 1}));
  EXPECT_EQ(E().ActiveBone, 2);
  EXPECT_EQ(skin->currentRow(), 2);

  choosers.BoneAnswers = {2};
  Click("cmdSwap");  // with itself
  EXPECT_EQ(Bones(1), (std::vector<int16_t>{2, 2, 1}));
  EXPECT_EQ(window->EditNames(), (std::vector<std::string>{"Swap"}));
}

TEST_F(EditingButtons, SavedWeightsLoadBackByIndex) {
  const std::string wif = dir / "raptor.wif";
  ui.Files = {wif};
  Click("cmdSaveWeights");
  ASSERT_EQ(ui.Prompts, (std::vector<std::string>{"Save Weights"}));
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text, "File saved.");
  EXPECT_EQ(Slurp(wif).size(), 40u + 3u * 14u);
  EXPECT_EQ(window->State().Doc.DialogPath, wif);

  ChooseSkinRow(0);
  ui.Answers = {MsgAnswer::Yes};
  Click("cmdUnAssign");
  ASSERT_EQ(Bones(1), (std::vector<int16_t>{0, 0, 0}));
  EXPECT_EQ(CountText(), "3 verts assigned to bone 0");

  ui.Files = {wif};
  choosers.WeightsAnswers = {WeightsMode::ByIndex};
  Click("cmdLoadWeights");
  EXPECT_EQ(choosers.WeightsShown, 1);
  EXPECT_EQ(Bones(1), (std::vector<int16_t>{1, 1, 2}));
  EXPECT_EQ(window->EditNames().back(), "Load Weights");
  EXPECT_EQ(CountText(), "0 verts assigned to bone 0");  // the count follows the loaded file
}

// The save dialog takes no read-only file: the refusal, then the dialog again, where a name
// without extension is saved with ".wif".
TEST_F(EditingButtons, SavingWeightsRefusesAReadOnlyFileAndAddsTheExtension) {
  const std::string locked = dir / "locked.wif";
  Spit(locked, "previous");
  ::chmod(locked.c_str(), 0444);
  ui.Files = {locked, dir / "second"};
  Click("cmdSaveWeights");
  EXPECT_EQ(ui.Prompts, (std::vector<std::string>{"Save Weights", "Save Weights"}));
  ASSERT_EQ(ui.Messages.size(), 2u);
  EXPECT_EQ(ui.Messages[0].Text, "Can't overwrite file.\nFile is marked read only.");
  EXPECT_EQ(ui.Messages[1].Text, "File saved.");
  EXPECT_EQ(Slurp(locked), "previous");
  EXPECT_EQ(Slurp(dir / "second.wif").size(), 40u + 3u * 14u);
  EXPECT_EQ(window->State().Doc.DialogPath, dir / "second.wif");
}

TEST_F(EditingButtons, LoadingAMissingWeightsFileAsksForAnotherAndCancelLoadsNothing) {
  ui.Files = {dir / "missing.wif"};  // then Cancel
  Click("cmdLoadWeights");
  EXPECT_EQ(ui.Prompts, (std::vector<std::string>{"Load Weights", "Load Weights"}));
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text, "File does not exist.");
  EXPECT_EQ(choosers.WeightsShown, 0);
  EXPECT_EQ(Bones(1), (std::vector<int16_t>{1, 1, 2}));
  EXPECT_TRUE(window->EditNames().empty());
}

TEST_F(EditingButtons, WeightsButtonsWorkOnTheShadowMeshWhenItIsEdited) {
  choosers.MeshAnswers = {2};
  Click("cmdSelectShadowMesh");
  Option(window.get(), "optShadow", 1)->click();
  Settle();
  const std::string wif = dir / "shadow.wif";
  ui.Files = {wif};
  Click("cmdSaveWeights");
  // The header names the mesh whose weights it holds.
  EXPECT_EQ(Slurp(wif).substr(12, 24), "Plain" + std::string(19, ' '));
}

}  // namespace
}  // namespace kav::test

namespace kav::test {
namespace {

// Every change made through the panel can be taken back and done again, step by step, with
// Edit > Undo (Ctrl+Z) and Edit > Redo (Ctrl+Y, Ctrl+Shift+Z), which name the step and are
// greyed when there is none; a new change drops what was undone, closing drops it all.
TEST_F(EditingButtons, UndoAndRedoTakeBackThePanelsChangesStepByStep) {
  auto* undo = window->findChild<QAction*>("mnuEditUndo");
  auto* redo = window->findChild<QAction*>("mnuEditRedo");
  ASSERT_NE(undo, nullptr);
  ASSERT_NE(redo, nullptr);
  EXPECT_EQ(undo->shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Z)}));
  EXPECT_EQ(redo->shortcuts(),
            (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
  auto entry = [](QAction* a) {
    return a->text().toStdString() + (a->isEnabled() ? "" : " (grey)");
  };

  ChooseSkinRow(1);
  Click("cmdUnAssign");  // bone 1 loses vertices 1 and 2
  EXPECT_EQ(CountText(), "0 verts assigned to bone 1");
  choosers.BoneAnswers = {2};
  ChooseSkinRow(0);
  Click("cmdReAssign");  // the unassigned vertices go to bone 2
  ASSERT_EQ(Bones(1), (std::vector<int16_t>{2, 2, 2}));
  EXPECT_EQ(entry(undo), "&Undo Re-assign");
  EXPECT_EQ(entry(redo), "&Redo (grey)");

  undo->trigger();
  EXPECT_EQ(Bones(1), (std::vector<int16_t>{0, 0, 2}));
  // The bone chosen before the re-assign is active again, and the count is its own.
  EXPECT_EQ(window->State().Edit.ActiveBone, 0);
  EXPECT_EQ(CountText(), "2 verts assigned to bone 0");
  EXPECT_EQ(entry(undo), "&Undo Unassign");
  EXPECT_EQ(entry(redo), "&Redo Re-assign");
  undo->trigger();
  EXPECT_EQ(Bones(1), (std::vector<int16_t>{1, 1, 2}));
  EXPECT_EQ(entry(undo), "&Undo (grey)");
  undo->trigger();  // nothing left: nothing changes
  EXPECT_EQ(Bones(1), (std::vector<int16_t>{1, 1, 2}));
  redo->trigger();
  EXPECT_EQ(Bones(1), (std::vector<int16_t>{0, 0, 2}));

  // A new change: the re-assign that was undone can no longer be done again.
  ChooseSkinRow(2);
  Click("cmdUnAssign");
  EXPECT_EQ(Bones(1), (std::vector<int16_t>{0, 0, 0}));
  redo->trigger();
  EXPECT_EQ(Bones(1), (std::vector<int16_t>{0, 0, 0}));

  // Closing and opening the file again leaves nothing to undo into the new model.
  ui.Answers.push_back(MsgAnswer::Yes);
  ASSERT_TRUE(window->Doc().CloseFile());
  window->OpenFile(dir / "panel.vhm");
  ASSERT_EQ(Bones(1), (std::vector<int16_t>{1, 1, 2}));
  undo->trigger();
  EXPECT_EQ(Bones(1), (std::vector<int16_t>{1, 1, 2}));
}

}  // namespace
}  // namespace kav::test
