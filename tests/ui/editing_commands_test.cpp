// Mirroring, the Tools commands on the model and the mirroring thresholds, on the real window.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>

#include "editor/commands.h"
#include "tests/ui/window_fixture.h"

namespace kav::test {
namespace {

// Bones "Left01" and "Right02" mirror each other across x = 0. The skin's right half: vertex 2 is
// unassigned, vertex 4 carries the wrong bone. "Plain" is an ordinary mesh.
const char* kMirrorModel =
    "material \"hide\"\r\n{\r\n}\r\n\r\n"
    "bone \"Left01\"\r\n{\r\n position = (-1,0,0)\r\n rotation = (0,0,0)\r\n}\r\n\r\n"
    "bone \"Right02\"\r\n{\r\n position = (1,0,0)\r\n rotation = (0,0,0)\r\n}\r\n\r\n"
    "skin \"Body\"\r\n{\r\n m = \"hide\"\r\n v = (-1,0,0),1\r\n v = (1,0,0),-1\r\n"
    " v = (-1,1,0),1\r\n v = (1,1,0),1\r\n t = (0,0)\r\n n = (0,0,1)\r\n"
    " f = (1,2,3),(1,1,1),(1,1,1),1\r\n f = (2,4,3),(1,1,1),(1,1,1),1\r\n}\r\n\r\n"
    "mesh \"Plain\"\r\n{\r\n m = \"hide\"\r\n v = (0,0,0)\r\n v = (1,0,0)\r\n v = (0,1,0)\r\n"
    " t = (0,0)\r\n n = (0,0,1)\r\n f = (1,2,3),(1,1,1),(1,1,1),1\r\n}\r\n\r\n"
    "instance \"Body\"\r\n{\r\n mesh = \"Body\"\r\n position = (0,0,0)\r\n"
    " rotation = (0,0,0)\r\n scale = 1\r\n}\r\n\r\n"
    "instance \"Plain\"\r\n{\r\n mesh = \"Plain\"\r\n position = (0,0,0)\r\n"
    " rotation = (0,0,0)\r\n scale = 1\r\n}\r\n\r\n"
    "instance \"Plain copy\"\r\n{\r\n mesh = \"Plain\"\r\n position = (0,0,0)\r\n"
    " rotation = (0,0,0)\r\n scale = 1\r\n}\r\n";

// Opens the two-mesh mirror model in a fresh window for each test. Tests set the chooser, input or
// mirror answers, run a command, then compare bone numbers, the log and the names of the undo
// steps. An answer left unset counts as Cancel.
class EditingCommands : public WindowTest {
 protected:
  TempFolder dir;

  void SetUp() override {
    WindowTest::SetUp();
    Spit(dir / "mirror.vhm", kMirrorModel);
    Start(dir / "mirror.vhm");
    // A fatal failure in SetUp keeps the test body from running, so the tests can index meshes and
    // bones without checking again.
    ASSERT_TRUE(window->State().Doc.FileOpen);
    ASSERT_EQ(window->State().TheModel.SkinMesh, 1);
  }
  Model& M() { return window->State().TheModel; }
  // Meshes count from 1, so 1 is "Body" and 2 is "Plain". The result is a copy in vertex order,
  // where 0 means unassigned.
  std::vector<int16_t> Bones(int32_t mesh) {
    const Mesh& m = M().Meshes[mesh];
    return std::vector<int16_t>(m.VertexBones.begin(), m.VertexBones.end());
  }
  void Click(const char* button) {
    auto* b = window->findChild<QPushButton*>(button);
    // This assertion leaves only Click, not the test that called it; the button name is printed to
    // show which lookup failed.
    ASSERT_NE(b, nullptr) << button;
    b->click();
    Settle();
  }
};

TEST_F(EditingCommands, MirrorCopiesTheLeftHalfWithTheDialogsChoices) {
  // The file gives the vertices bones 1, -1, 1, 1; the -1 of vertex 2 is held as 0.
  ASSERT_EQ(Bones(1), (std::vector<int16_t>{1, 0, 1, 1}));
  // Cancel changes nothing.
  Click("cmdMirror");
  EXPECT_EQ(mirrorAsked, 1);
  EXPECT_EQ(Bones(1), (std::vector<int16_t>{1, 0, 1, 1}));

  mirrorAnswer = MirrorOptions{};  // the defaults: left to right, keep existing weights
  Click("cmdMirror");
  // Vertex 2 at (1,0,0) mirrors vertex 1 at (-1,0,0), whose bone 1 has bone 2 as its partner, so
  // it gets 2. Vertex 4 already has a bone and keeps it, although it is the wrong one.
  EXPECT_EQ(Bones(1), (std::vector<int16_t>{1, 2, 1, 1}));
  // A log line gives the destination vertex, then its source: vertex 2 was filled from vertex 1.
  EXPECT_NE(window->Log().Text().find("2 : 1\r\n"), std::string::npos);
  EXPECT_FALSE(window->Log().isVisible());

  // With the second option false, existing weights are overwritten: vertex 4 takes the partner of
  // vertex 3's bone 1 and goes from 1 to 2.
  mirrorAnswer = MirrorOptions{MirrorDirection::LeftToRight, false, false};
  Click("cmdMirror");
  EXPECT_EQ(Bones(1), (std::vector<int16_t>{1, 2, 1, 2}));
  // Two steps for three clicks: the cancelled one recorded nothing.
  EXPECT_EQ(window->EditNames(), (std::vector<std::string>{"Mirror Weights", "Mirror Weights"}));
}

TEST_F(EditingCommands, MirrorRightToLeftTakesTheRightHalf) {
  // The loaded right half has no vertex on bone 2, so a first mirror gives it correct weights to
  // serve as the source later.
  mirrorAnswer = MirrorOptions{MirrorDirection::LeftToRight, false, false};
  Click("cmdMirror");
  ASSERT_EQ(Bones(1), (std::vector<int16_t>{1, 2, 1, 2}));
  // Row 1 makes bone 1 active, so the unassign empties only the left vertices 1 and 3.
  window->findChild<QListWidget*>("lstSkinBones")->setCurrentRow(1);
  Click("cmdUnAssign");
  ASSERT_EQ(Bones(1), (std::vector<int16_t>{0, 2, 0, 2}));
  // Keeping existing weights does not hinder this run, since both destination vertices are
  // unassigned.
  mirrorAnswer = MirrorOptions{MirrorDirection::RightToLeft, true, false};
  Click("cmdMirror");
  EXPECT_EQ(Bones(1), (std::vector<int16_t>{1, 2, 1, 2}));
  EXPECT_NE(window->Log().Text().find("1 : 2\r\n"), std::string::npos);
}

TEST_F(EditingCommands, MirrorNeedsAnEditedMesh) {
  // The two options share one object name, so the shadow side is picked by its position among
  // them.
  window->findChildren<QRadioButton*>("optShadow")[1]->click();  // no shadow mesh
  Settle();
  mirrorAnswer = MirrorOptions{};
  Click("cmdMirror");
  // An answer is ready, so a count of 0 shows that the command stopped before asking.
  EXPECT_EQ(mirrorAsked, 0);
}

TEST_F(EditingCommands, ThresholdAnswersAndTheirSettings) {
  struct Case {
    std::optional<std::string> Answer;
    float Setting;
  };
  // The cases share one window, so each starts from the value the last one left. "abc" after 0.05
  // and "0" after 0.3 both give 0.01, which shows that a bad answer sets that value and does not
  // keep the old one.
  const Case cases[] = {{"0.05", 0.05f}, {"abc", 0.01f}, {std::nullopt, 0.01f},
                        {"0.3", 0.3f},   {"0", 0.01f},   {"-2", 0.01f},
                        {"", 0.01f}};
  for (const Case& c : cases) {
    // Each command asks once, so the answer is queued again for the second threshold.
    ui.Inputs = {c.Answer};
    Trigger("mnuOptionsMirrorVertThreshold");
    EXPECT_FLOAT_EQ(window->State().Options.Mirror.Vertex, c.Setting) << c.Answer.value_or("-");
    ui.Inputs = {c.Answer};
    Trigger("mnuOptionsMirrorBoneThreshold");
    EXPECT_FLOAT_EQ(window->State().Options.Mirror.Bone, c.Setting) << c.Answer.value_or("-");
  }
  EXPECT_EQ(ui.Prompts[0], "Mirror Vertex Threshold");
  EXPECT_EQ(ui.Prompts[1], "Mirror Bone Threshold");
}

TEST_F(EditingCommands, AutoAssignAsksTheMethodAndReportsTheCount) {
  Trigger("mnuViewToolsAutoAssign");  // the mesh chooser cancelled: no method asked
  ASSERT_EQ(choosers.MeshShown.size(), 1u);
  EXPECT_EQ(choosers.MeshShown[0].Current, 0);
  EXPECT_EQ(autoAssignAsked, 0);
  EXPECT_EQ(Bones(1), (std::vector<int16_t>{1, 0, 1, 1}));

  choosers.MeshAnswers = {2};
  Trigger("mnuViewToolsAutoAssign");
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text, "Mesh is not a skin.");
  EXPECT_EQ(autoAssignAsked, 0);
  EXPECT_FALSE(M().Meshes[2].IsSkin);

  choosers.MeshAnswers = {1};
  Trigger("mnuViewToolsAutoAssign");  // the method dialog cancelled
  EXPECT_EQ(autoAssignAsked, 1);
  EXPECT_EQ(Bones(1), (std::vector<int16_t>{1, 0, 1, 1}));

  choosers.MeshAnswers = {1};
  autoAssignAnswer = AutoAssignOptions{};
  Trigger("mnuViewToolsAutoAssign");
  EXPECT_EQ(Bones(1), (std::vector<int16_t>{1, 2, 1, 1}));
  const std::string point = "Auto-assigned 1 vertex to the nearest bone point.";
  EXPECT_NE(window->Log().Text().find(point), std::string::npos);
  EXPECT_EQ(window->findChild<QLabel*>("toolhelp")->text().toStdString(), point);

  // Every vertex, along the skeleton: the right half goes to the right bone, and one undo
  // step takes it all back.
  choosers.MeshAnswers = {1};
  autoAssignAnswer = AutoAssignOptions{AutoAssignMethod::AlongSkeleton, true};
  Trigger("mnuViewToolsAutoAssign");
  EXPECT_EQ(Bones(1), (std::vector<int16_t>{1, 2, 1, 2}));
  const std::string skeleton = "Auto-assigned 4 vertices along the skeleton.";
  EXPECT_NE(window->Log().Text().find(skeleton), std::string::npos);
  EXPECT_EQ(window->findChild<QLabel*>("toolhelp")->text().toStdString(), skeleton);
  EXPECT_EQ(window->EditNames(),
            (std::vector<std::string>{"Auto-Assign Weights", "Auto-Assign Weights"}));
  ASSERT_TRUE(window->Commands().Undo());
  EXPECT_EQ(Bones(1), (std::vector<int16_t>{1, 2, 1, 1}));
}

TEST_F(EditingCommands, RenameMeshRenamesTheInstancesThatPlaceIt) {
  // One chooser answer for each of the two runs of the command, both picking "Plain".
  choosers.MeshAnswers = {2, 2};
  ui.Inputs = {"", "Rock"};
  Trigger("mnuToolsRenameMesh");  // an empty answer keeps the name
  EXPECT_EQ(M().Meshes[2].Name, "Plain");
  Trigger("mnuToolsRenameMesh");
  EXPECT_EQ(M().Meshes[2].Name, "Rock");
  EXPECT_EQ(M().Instances[2].Name, "Rock");
  EXPECT_EQ(M().Instances[2].MeshName, "Rock");
  // This instance was called "Plain copy", so instances are matched by the mesh they place, not by
  // their own name.
  EXPECT_EQ(M().Instances[3].Name, "Rock");
  EXPECT_EQ(M().Instances[1].Name, "Body");
  EXPECT_EQ(ui.Prompts, (std::vector<std::string>{"Rename Mesh", "Rename Mesh"}));
  EXPECT_EQ(window->EditNames(), (std::vector<std::string>{"Rename Mesh"}));
}

TEST_F(EditingCommands, RegenerateNormalsGivesEveryVertexItsNormal) {
  ASSERT_EQ(M().Meshes[1].NormalCount(), 1);
  choosers.MeshAnswers = {0};
  Trigger("mnuViewToolsRegenNormals");
  // Choosing "NONE" leaves the single normal that all faces share.
  EXPECT_EQ(M().Meshes[1].NormalCount(), 1);
  choosers.MeshAnswers = {1};
  Trigger("mnuViewToolsRegenNormals");
  const Mesh& body = M().Meshes[1];
  ASSERT_EQ(body.NormalCount(), 4);
  // Face 2 has vertices (2,4,3) and had normals (1,1,1). With one normal per vertex, each corner's
  // normal index must equal its vertex index.
  EXPECT_EQ(body.Faces[2].NormalIndex[0], body.Faces[2].VertexIndex[0]);
  EXPECT_EQ(body.Faces[2].NormalIndex[2], body.Faces[2].VertexIndex[2]);
  EXPECT_EQ(window->EditNames(), (std::vector<std::string>{"Re-generate Normals"}));
}

// The status count is the true count of the active bone after every change of the model: a
// mirror, an undo, a redo, an unassign, and a click on the line already selected. Mirroring
// says what it did in the Info Log and on the status bar.
TEST_F(EditingCommands, TheCountAndTheMirrorReportFollowEveryChange) {
  auto* list = window->findChild<QListWidget*>("lstSkinBones");
  auto text = [this](const char* label) {
    return window->findChild<QLabel*>(label)->text().toStdString();
  };
  list->setCurrentRow(2);  // "Right02"
  Settle();
  ASSERT_EQ(text("progress"), "0 verts assigned to bone 2");

  mirrorAnswer = MirrorOptions{MirrorDirection::LeftToRight, false, false};
  Click("cmdMirror");
  ASSERT_EQ(Bones(1), (std::vector<int16_t>{1, 2, 1, 2}));
  EXPECT_EQ(text("progress"), "2 verts assigned to bone 2");
  const std::string report =
      "Mirrored 2 vertices; 0 destination vertices have no mirror vertex; 0 have a mirror "
      "vertex whose bone has no partner.";
  EXPECT_EQ(window->findChild<QLabel*>("toolhelp")->toolTip().toStdString(), report);
  EXPECT_NE(window->Log().Text().find(report + "\r\n"), std::string::npos);

  Trigger("mnuEditUndo");
  EXPECT_EQ(text("progress"), "0 verts assigned to bone 2");
  EXPECT_EQ(text("toolhelp"), "Undone: Mirror Weights");
  Trigger("mnuEditRedo");
  EXPECT_EQ(text("progress"), "2 verts assigned to bone 2");
  EXPECT_EQ(text("toolhelp"), "Redone: Mirror Weights");
  Click("cmdUnAssign");
  EXPECT_EQ(text("progress"), "0 verts assigned to bone 2");

  // Clicking the line that is already selected shows the count anew.
  window->findChild<QLabel*>("progress")->setText("stale");
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(2)).center());
  Settle();
  EXPECT_EQ(text("progress"), "0 verts assigned to bone 2");
}

// The status bar's first panel says what the last operation did, never what an earlier one
// did: a new pick replaces "Undone: ...", an edit replaces an export line, a report too long
// for the panel ends in an ellipsis there and shows whole in its tool tip and in the log.
TEST_F(EditingCommands, TheFirstPanelSaysWhatTheLastOperationDid) {
  auto* panel = window->findChild<QLabel*>("toolhelp");
  ASSERT_NE(panel, nullptr);
  auto shown = [panel] { return panel->text().toStdString(); };
  auto whole = [panel] { return panel->toolTip().toStdString(); };
  window->findChild<QTabWidget*>("tabMain")->setCurrentIndex(1);
  window->findChild<QListWidget*>("lstSkinBones")->setCurrentRow(2);  // "Right02"
  Settle();

  AssignVertices(window->Commands(), {2});
  EXPECT_EQ(shown(), "Done: Assign");
  Trigger("mnuEditUndo");
  EXPECT_EQ(shown(), "Undone: Assign");
  AssignVertices(window->Commands(), {2});
  EXPECT_EQ(shown(), "Done: Assign");
  AssignVertices(window->Commands(), {2});  // the same again changes nothing
  EXPECT_EQ(shown(), "Ready...");

  window->Report().SetStatus("toolhelp", "Exported \"/tmp/raptor.glb\"");
  Trigger("mnuEditUndo");
  EXPECT_EQ(shown(), "Undone: Assign");

  // Vertex 2 is unassigned again: auto-assign gives it the nearest bone and says so.
  choosers.MeshAnswers = {1};
  autoAssignAnswer = AutoAssignOptions{};
  Trigger("mnuViewToolsAutoAssign");
  ASSERT_EQ(Bones(1), (std::vector<int16_t>{1, 2, 1, 1}));
  const std::string assigned = "Auto-assigned 1 vertex to the nearest bone point.";
  EXPECT_EQ(whole(), assigned);

  Trigger("mnuEditUndo");
  window->Log().Clear();
  window->Report().SetLogPending(false);
  mirrorAnswer = MirrorOptions{MirrorDirection::LeftToRight, false, false};
  Click("cmdMirror");
  const std::string report =
      "Mirrored 2 vertices; 0 destination vertices have no mirror vertex; 0 have a mirror "
      "vertex whose bone has no partner.";
  EXPECT_EQ(whole(), report);
  ASSERT_LT(panel->fontMetrics().horizontalAdvance(panel->toolTip()), panel->width() * 2)
      << "the window is wide enough to show the end of the report";
  EXPECT_TRUE(panel->text().endsWith(QChar(0x2026))) << shown();
  EXPECT_TRUE(report.starts_with(panel->text().chopped(1).toStdString())) << shown();
  auto count = [this](const std::string& line) {
    const std::string log = window->Log().Text();
    int n = 0;
    for (size_t at = log.find(line + "\r\n"); at != std::string::npos;
         at = log.find(line + "\r\n", at + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(count(report), 1) << window->Log().Text();

  // Any other text cut by the panel goes to the log too, without bringing it up.
  const std::string longLine = "Exported \"" + std::string(200, 'p') + ".glb\"";
  window->Report().SetLogPending(false);
  window->Report().SetStatus("toolhelp", longLine);
  EXPECT_EQ(whole(), longLine);
  EXPECT_EQ(count(longLine), 1);
  EXPECT_EQ(window->Log().LastLine(), longLine);
  EXPECT_FALSE(window->Report().LogPending());

  // In a window wide enough the whole report shows.
  window->resize(1600, 600);
  Settle();
  window->Report().SetStatus("toolhelp", report);
  EXPECT_EQ(shown(), report);
}

// Builds its own window instead of using the fixture, since it needs the example model. The window
// is declared last and so is destroyed before the script and folder it was given.
TEST(EditingCommandsReload, ReloadTexturesLooksForTheBitmapsAgainAndShowsTheLog) {
  ScriptedUi ui;
  TempFolder programFolder;
  frmMain window(PlainWindowOptions(ui, programFolder));
  window.Start(kExample);  // its colour map "hide.bmp" is missing
  QApplication::processEvents();
  std::string log = window.Log().Text();
  ASSERT_NE(log.find("hide.bmp"), std::string::npos);
  // Hidden first, so that finding it visible afterwards proves the reload showed it.
  window.Log().hide();
  window.findChild<QAction*>("mnuToolsReloadTextures")->trigger();
  EXPECT_TRUE(window.Log().isVisible());
  // The log must grow: the reload reports again and keeps the earlier text.
  EXPECT_GT(window.Log().Text().size(), log.size());
  EXPECT_TRUE(window.EditNames().empty());
  // With no file marked as open, closing the window asks no discard question.
  window.State().Doc.FileOpen = false;
  window.close();
}

}  // namespace
}  // namespace kav::test
