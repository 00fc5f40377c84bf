// The region commands and the brush stroke as steps of the editor: one step each, named as the
// menus name them, taken back whole.
#include <gtest/gtest.h>

#include "editor/commands.h"
#include "model/vhm_writer.h"
#include "tests/support/choosers_fake.h"
#include "tests/support/fakes.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/weights_models.h"

namespace kav {
namespace {

// A strip of four triangles over vertices 1..6 (1-2-3 ... 4-5-6 in a zigzag), bones 1 1 2 2 0 0.
Model StripModel() {
  Model model;
  for (const char* n : {"A", "B", "C"}) model.Bones.Append(test::MakeBone(n));
  Mesh m;
  m.Name = "Strip";
  m.IsSkin = true;
  for (int i = 0; i < 6; ++i)
    m.Vertices.Append(Vec3{static_cast<float>(i / 2), static_cast<float>(i % 2), 0});
  for (int16_t b : {1, 1, 2, 2, 0, 0}) m.VertexBones.Append(b);
  for (int16_t f = 1; f <= 4; ++f) {
    Face face;
    face.VertexIndex = {f, static_cast<int16_t>(f + 1), static_cast<int16_t>(f + 2)};
    m.Faces.Append(face);
  }
  model.Meshes.Append(m);
  model.SkinMesh = 1;
  return model;
}

struct RegionCommands : ::testing::Test, EditorListener {
  Model model = StripModel();
  EditState state;
  Settings settings;
  AliasTable aliases;
  test::ScriptedUi ui;
  test::RecordingReporter report;
  test::ScriptedChoosers choosers;
  Editor editor{model, state, settings, aliases, {ui, report, choosers}};
  std::vector<std::string> heard;
  void SetUp() override { editor.SetListener(this); }
  void ModelChanged(const ModelChange& c) override {
    if (c.Kind == ChangeKind::Done) heard.push_back(c.StepName);
  }
  std::vector<int16_t> Bones() const {
    const auto& b = model.Meshes[1].VertexBones;
    return {b.begin(), b.end()};
  }
};

TEST_F(RegionCommands, EachIsOneStepThatUndoTakesBack) {
  const std::vector<int16_t> start = Bones();
  state.ActiveBone = 3;
  EXPECT_TRUE(FillFromVertex(editor, 4));
  EXPECT_EQ(Bones(), (std::vector<int16_t>{1, 1, 3, 3, 0, 0}));
  // Both vertices of bone 3 touch other bones; the assigned ones around them carry bone 1.
  EXPECT_EQ(ShrinkActiveBone(editor), 2);
  EXPECT_EQ(Bones(), (std::vector<int16_t>{1, 1, 1, 1, 0, 0}));
  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(GrowActiveBone(editor), 4);
  EXPECT_EQ(Bones(), (std::vector<int16_t>{3, 3, 3, 3, 3, 3}));
  EXPECT_EQ(heard, (std::vector<std::string>{"Fill", "Shrink Bone", "Grow Bone"}));
  // A fill from a vertex that already has the bone, or from no vertex, is no step.
  EXPECT_FALSE(FillFromVertex(editor, 3));
  EXPECT_FALSE(FillFromVertex(editor, 7));
  EXPECT_EQ(heard.size(), 3u);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(Bones(), start);
}

TEST_F(RegionCommands, ABrushStrokeIsOneStepHoweverManyMovesItHas) {
  state.ActiveBone = 2;
  BeginBrushStroke(editor);
  BrushVertices(editor, {1});
  // The model shows each move at once.
  EXPECT_EQ(Bones()[0], 2);
  BrushVertices(editor, {5, 6});
  BrushVertices(editor, {6});
  EXPECT_TRUE(heard.empty());
  EndBrushStroke(editor);
  EXPECT_EQ(heard, (std::vector<std::string>{"Brush"}));
  EXPECT_EQ(Bones(), (std::vector<int16_t>{2, 1, 2, 2, 2, 2}));
  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(Bones(), (std::vector<int16_t>{1, 1, 2, 2, 0, 0}));

  // Undo in the middle of a stroke ends it first: the stroke is what is taken back.
  BeginBrushStroke(editor);
  BrushVertices(editor, {2});
  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(Bones()[1], 1);
  EXPECT_EQ(editor.History().RedoName(), "Brush");
  // A stroke that changed nothing is no step; painting without a stroke does nothing.
  BeginBrushStroke(editor);
  BrushVertices(editor, {3});
  EndBrushStroke(editor);
  BrushVertices(editor, {1});
  EXPECT_EQ(Bones()[0], 1);
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(RegionCommands, CleanUpAndTransferReportToTheLogAndStatus) {
  Model source = StripModel();
  source.Meshes[1].VertexBones[5] = 3;
  source.Meshes[1].VertexBones[6] = 3;
  TransferRequest request{&source, 1, 1};
  TransferCounts counts;
  ASSERT_TRUE(TransferWeightsFrom(editor, request, &counts));
  EXPECT_EQ(Bones(), (std::vector<int16_t>{1, 1, 2, 2, 3, 3}));
  ASSERT_FALSE(report.Lines.empty());
  EXPECT_EQ(report.Lines.back(),
            "Transferred weights: 6 vertices assigned, 0 unassigned in the source, 0 farther "
            "than the limit, 0 on bones this model lacks.");
  EXPECT_EQ(report.Statuses.back(), "toolhelp=" + report.Lines.back());

  // Vertex 6 alone on bone 3 among bone 2 takes it; the pair of bone 1 is not fewer than 2.
  for (int16_t v : {3, 4, 5}) model.Meshes[1].VertexBones[v] = 2;
  report.Lines.clear();
  const CleanUpCounts clean = CleanUpEditedMesh(editor, 2);
  EXPECT_EQ(clean.IslandVertices, 1);
  EXPECT_EQ(Bones(), (std::vector<int16_t>{1, 1, 2, 2, 2, 2}));
  EXPECT_EQ(report.Lines,
            (std::vector<std::string>{"Cleaned up 1 vertices: 0 at seams, 1 in 1 islands.",
                                      "  B: +1 -0", "  C: +0 -1"}));
  EXPECT_EQ(heard.back(), "Clean Up Assignments");
}

// Load Weights from Model with a source that is no whole model: a text with no model block
// stops at the loader's box (not a second one about a missing skin), and a source cut short is
// taken only when the user says so (No is the default), as kavernis-cli transfer takes it only
// with --partial.
TEST_F(RegionCommands, LoadWeightsFromModelAsksBeforeTakingACutSourceAndStopsAtProse) {
  test::ScratchFolder scratch;
  Model source = StripModel();
  for (int16_t& b : source.Meshes[1].VertexBones) b = 3;
  test::ScriptedUi quiet;
  ASSERT_TRUE(WriteVHM(source, scratch.File("source.vhm"), quiet));
  const std::string whole = test::ScratchFolder::Read(scratch.File("source.vhm"));
  scratch.Write("cut.vhm", whole.substr(0, whole.find(" f = ", whole.find(" f = ") + 1)));
  scratch.Write("notes.vhm", "skin takes the bone of the nearest point\r\n");
  std::string dialogPath;
  const std::vector<int16_t> start = Bones();

  ui.Files = {scratch.File("notes.vhm")};
  TransferWeightsAsking(editor, dialogPath);
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text, "The file holds no model blocks.");
  EXPECT_EQ(Bones(), start);

  ui.Messages.clear();
  ui.Files = {scratch.File("cut.vhm")};
  ui.Answers = {MsgAnswer::No};
  TransferWeightsAsking(editor, dialogPath);
  ASSERT_EQ(ui.Messages.size(), 2u);
  EXPECT_EQ(ui.Messages[0].Text.rfind("The file ends inside the block of skin", 0), 0u);
  EXPECT_EQ(ui.Messages[1].Text,
            "The model was not read whole. Take the weights from the part that was read?");
  EXPECT_EQ(ui.Messages[1].Buttons, MsgButtons::YesNoDefaultNo);
  EXPECT_EQ(Bones(), start);
  EXPECT_TRUE(heard.empty());

  ui.Messages.clear();
  ui.Files = {scratch.File("cut.vhm")};
  ui.Answers = {MsgAnswer::Yes};
  TransferWeightsAsking(editor, dialogPath);
  EXPECT_EQ(heard, std::vector<std::string>{"Load Weights from Model"});
  EXPECT_EQ(Bones(), std::vector<int16_t>(6, 3));
}

}  // namespace
}  // namespace kav
