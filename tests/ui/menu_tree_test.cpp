/*
 * Checks the menu bar in two ways: its whole layout against an expected table, and what some of
 * its entries do to the view state. The layout test flattens the live QAction tree into a list,
 * parents before their children, and compares it row by row with the table, so a menu change has
 * to be matched there at the same position. The other tests trigger entries by name and then
 * compare the flag or number in the window's view state with the marks and enabled states of the
 * actions. Each test begins with Start() without a file, so the table describes a window with no
 * model open.
 */
#include <QMenu>
#include <QMenuBar>

#include "tests/ui/window_fixture.h"

namespace kav::test {
namespace {

// The whole menu bar as the user sees it at start: every entry in order, with its caption,
// shortcut, check mark and enabled state. Submenus are entered right after their own entry.
struct Row {
  // Compared with the action's objectName exactly, so irregular names such as
  // mnuViewToolsAutoAssign must be kept as they are.
  const char* name;
  const char* caption;  // "-" for a separator
  // Portable key text as QKeySequence::toString() gives it, for example "Ctrl+N" or "Home"; empty
  // means the entry has no shortcut.
  const char* shortcut = "";
  bool checked = false;
  bool enabled = true;
  // 0 is a menu on the bar, 1 an entry in it and 2 an entry of a submenu. A row at depth 0 or 2
  // must spell out the fields before this one, because the initializers go by position.
  int depth = 1;
};

// Order matters, since row i is compared with the i-th action visited. Captions keep their "&"
// mnemonic marks because QAction::text() returns them. A "-" as caption means a separator, while
// the "-" in the third column of mnuEditShrinkBone is its key.
const Row kMenuTree[] = {
    {"mnuFile", "File", "", false, true, 0},
    {"mnuFileNew", "New...", "Ctrl+N"},
    {"mnuFileOpen", "Open...", "Ctrl+O"},
    {"mnuFileLine2", "-"},
    {"mnuFileSave", "Save", "Ctrl+S", false, false},
    {"mnuFileSaveAs", "Save &As...", "", false, false},
    {"mnuFileExportGltf", "Export glTF...", "", false, false},
    {"mnuFileImportGltfWeights", "Import Weights from glTF...", "", false, false},
    {"mnuFileLoadWeightsFromModel", "Load Weights from Model...", "", false, false},
    {"mnuFileLine3", "-"},
    {"mnuFileRevert", "Revert", "Ctrl+R", false, false},
    {"mnuFileClose", "Close", "", false, false},
    {"mnuFileLine1", "-"},
    {"mnuFileExit", "Exit", "Ctrl+X"},
    {"mnuEdit", "&Edit", "", false, true, 0},
    {"mnuEditUndo", "&Undo", "Ctrl+Z", false, false},
    {"mnuEditRedo", "&Redo", "Ctrl+Y", false, false},
    {"mnuEditLine1", "-"},
    {"mnuEditFindUnassigned", "Find &Unassigned", "U"},
    {"mnuEditGrowBone", "&Grow Active Bone", "+"},
    {"mnuEditShrinkBone", "&Shrink Active Bone", "-"},
    {"mnuView", "View", "", false, true, 0},
    {"mnuViewCamera", "Camera"},
    {"mnuViewCameraPerspective", "Perspective", "", true, true, 2},
    {"mnuViewCameraOrthographic", "Orthographic", "", false, true, 2},
    {"mnuViewCameraLine1", "-", "", false, true, 2},
    {"mnuViewCameraFront", "Front", "", false, true, 2},
    {"mnuViewCameraBack", "Back", "", false, true, 2},
    {"mnuViewCameraLeft", "Left", "", false, true, 2},
    {"mnuViewCameraRight", "Right", "", false, true, 2},
    {"mnuViewCameraTop", "Top", "", false, true, 2},
    {"mnuViewCameraBottom", "Bottom", "", false, true, 2},
    {"mnuViewFrameModel", "Frame Model", "Home"},
    {"mnuViewLine4", "-"},
    {"mnuViewWire", "Wireframe"},
    {"mnuViewSolid", "Solid", "", true},
    {"mnuViewLine1", "-"},
    {"mnuViewGrid", "Grids", "", true},
    {"mnuViewLine5", "-"},
    {"mnuViewTextures", "Textures", "", true},
    {"mnuViewLighting", "Lighting", "", true},
    {"mnuViewBackfaces", "Backfaces"},
    {"mnuViewIsolines", "Isolines"},
    {"mnuViewNormals", "Normals"},
    {"mnuViewLine6", "-"},
    {"mnuViewCullVerts", "Cull Vertices", "", true},
    {"mnuTools", "Tools", "", false, true, 0},
    {"mnuToolsRenameMesh", "Rename Mesh..."},
    {"mnuViewToolsRegenNormals", "Re-generate Normals..."},
    {"mnuViewToolsAutoAssign", "Auto-Assign Weights..."},
    {"mnuToolsBendTest", "Bend Test"},
    {"mnuToolsCleanUp", "Clean Up Assignments"},
    {"mnuToolsLine2", "-"},
    {"mnuToolsReloadTextures", "Reload Textures"},
    {"mnuToolsLine1", "-"},
    {"mnuToolsStats", "Statistics"},
    {"mnuToolsStatsMeshes", "List Meshes", "", false, true, 2},
    {"mnuToolsStatsMaterials", "List Materials", "", false, true, 2},
    {"mnuToolsStatsInstances", "List Instances", "", false, true, 2},
    {"mnuToolsStatsBones", "List Bones", "", false, true, 2},
    {"mnuToolsStatsLine1", "-", "", false, true, 2},
    {"mnuToolsStatsMeshNames", "Mesh Names", "", false, true, 2},
    {"mnuToolsStatsMaterialNames", "Material Names", "", false, true, 2},
    {"mnuToolsStatsInstanceNames", "Instance Names", "", false, true, 2},
    {"mnuToolsStatsBoneNames", "Bone Names", "", false, true, 2},
    {"mnuToolsStatsTextureFilenames", "Texture Filenames", "", false, true, 2},
    {"mnuOptions", "Options", "", false, true, 0},
    {"mnuOptionsAlias", "Bone Alias Names", "", true},
    {"mnuOptionsLine1", "-"},
    {"mnuOptionsMirrorVertThreshold", "Mirroring Vertex Threshold..."},
    {"mnuOptionsMirrorBoneThreshold", "Mirroring Bone Threshold..."},
    {"mnuOptionsPointsize", "Point Size..."},
    {"mnuOptionsLine2", "-"},
    {"mnuOptionsLineAA", "Anti-Aliased Points/Lines", "", true},
    {"mnuOptionFilterTextures", "Filter/Mipmap Textures", "", true},
    {"mnuWindow", "Window", "", false, true, 0},
    {"mnuWindowErrorLog", "Info Log"},
    {"mnuHelp", "Help", "", false, true, 0},
    {"mnuHelpReadme", "Readme..."},
    {"mnuHelpLine2", "-"},
    {"mnuHelpOpenglInfo", "OpenGL Info..."},
    {"mnuHelpLine1", "-"},
    {"mnuHelpAbout", "About..."},
};

// The live counterpart of Row. It holds std::string copies, so the comparisons with the table's
// char pointers compare characters and not addresses, and the temporary strings made during the
// walk stay available.
struct Seen {
  std::string name, caption, shortcut;
  bool checked, enabled;
  int depth;
};

// Appends to out depth first, each action before the contents of its own submenu. For View this
// gives mnuView at 0, mnuViewCamera at 1, mnuViewCameraPerspective at 2, and later
// mnuViewFrameModel back at 1.
void Walk(const QList<QAction*>& actions, int depth, std::vector<Seen>& out) {
  for (QAction* a : actions) {
    // A separator is recorded as "-" whatever its text, to match the table's notation.
    out.push_back({a->objectName().toStdString(), a->isSeparator() ? "-" : a->text().toStdString(),
                   a->shortcut().toString().toStdString(), a->isChecked(), a->isEnabled(), depth});
    // menu() is null for a plain entry, which ends the recursion there.
    if (a->menu()) Walk(a->menu()->actions(), depth + 1, out);
  }
}

using MenuTree = WindowTest;

TEST_F(MenuTree, MatchesTheMenuTableAtStart) {
  Start();
  std::vector<Seen> seen;
  Walk(window->menuBar()->actions(), 0, seen);
  // Has to stop the test on a mismatch: the loop below indexes kMenuTree by the position in seen,
  // and extra actions would read past its end.
  ASSERT_EQ(seen.size(), std::size(kMenuTree));
  for (size_t i = 0; i < seen.size(); ++i) {
    const Row& want = kMenuTree[i];
    const Seen& got = seen[i];
    // Names the expected entry in a failure. After an inserted or moved entry the rows that follow
    // fail too, so the first name reported is the one to look at.
    SCOPED_TRACE(want.name);
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.caption, want.caption);
    EXPECT_EQ(got.shortcut, want.shortcut);
    EXPECT_EQ(got.checked, want.checked);
    EXPECT_EQ(got.enabled, want.enabled);
    EXPECT_EQ(got.depth, want.depth);
  }
}

// The two entries act as a pair over the single flag ViewWireframe: choosing one sets its own mark
// and clears the other's. Isolines and Cull Vertices are disabled while wireframe is on and come
// back with solid.
TEST_F(MenuTree, WireframeAndSolidCarryOppositeMarksAndLockTwoEntries) {
  Start();
  Trigger("mnuViewWire");
  EXPECT_TRUE(window->State().View.ViewWireframe);
  EXPECT_TRUE(Action("mnuViewWire")->isChecked());
  EXPECT_FALSE(Action("mnuViewSolid")->isChecked());
  EXPECT_FALSE(Action("mnuViewIsolines")->isEnabled());
  EXPECT_FALSE(Action("mnuViewCullVerts")->isEnabled());
  Trigger("mnuViewWire");  // again: stays on
  EXPECT_TRUE(Action("mnuViewWire")->isChecked());
  Trigger("mnuViewSolid");
  EXPECT_FALSE(window->State().View.ViewWireframe);
  EXPECT_FALSE(Action("mnuViewWire")->isChecked());
  EXPECT_TRUE(Action("mnuViewSolid")->isChecked());
  EXPECT_TRUE(Action("mnuViewIsolines")->isEnabled());
  EXPECT_TRUE(Action("mnuViewCullVerts")->isEnabled());
}

// Here a second trigger undoes the first, unlike Wireframe, which stays on when chosen again and
// is therefore not in this list. The expected values come from the state read before the trigger,
// so the test holds for flags that start on and for those that start off.
TEST_F(MenuTree, ToggledFlagsFollowTheirCheckMarks) {
  Start();
  const std::pair<const char*, bool ViewState::*> flags[] = {
      {"mnuViewGrid", &ViewState::ViewGrid},
      {"mnuViewTextures", &ViewState::ViewTextures},
      {"mnuViewLighting", &ViewState::ViewLighting},
      {"mnuViewBackfaces", &ViewState::ViewBackfaces},
      {"mnuViewIsolines", &ViewState::ViewIsolines},
      {"mnuViewNormals", &ViewState::ViewNormals},
      {"mnuViewCullVerts", &ViewState::ViewCullVertices},
      {"mnuOptionsLineAA", &ViewState::OptionLineAA},
      {"mnuOptionFilterTextures", &ViewState::OptionFilterTextures},
  };
  for (auto [name, flag] : flags) {
    SCOPED_TRACE(name);
    bool before = window->State().View.*flag;
    Trigger(name);
    EXPECT_EQ(window->State().View.*flag, !before);
    EXPECT_EQ(Action(name)->isChecked(), !before);
    // The second trigger checks the way back and also leaves the flag as it was for the next case,
    // since the cases share one window.
    Trigger(name);
    EXPECT_EQ(window->State().View.*flag, before);
    EXPECT_EQ(Action(name)->isChecked(), before);
  }
}

TEST_F(MenuTree, PointSizeTakesTheLeadingNumberWithinOneToTen) {
  Start();
  // The order counts, because the size carries over from one answer to the next. "3" sets 3, and
  // "0", an empty answer and a cancel then leave it at 3. "25" is cut to 10 and "-3" raised to 1.
  // Halves go to the even number: "3.5" gives 4 but "2.5" gives 2. "7 pixels" gives 7, the text
  // after the number being ignored.
  const std::pair<std::optional<std::string>, int> answers[] = {
      {"3", 3},  {"0", 3},   {"", 3},    {std::nullopt, 3}, {"25", 10},
      {"-3", 1}, {"3.5", 4}, {"2.5", 2}, {"7 pixels", 7}};
  for (auto& [answer, size] : answers) {
    SCOPED_TRACE(answer.value_or("(cancel)"));
    // Replaces the queue, so each trigger finds just its own answer; nullopt stands for a
    // cancelled input box.
    ui.Inputs = {answer};
    Trigger("mnuOptionsPointsize");
    EXPECT_EQ(window->State().View.PointSize, size);
  }
  EXPECT_EQ(ui.Prompts.front(), "Point Size");
}

}  // namespace
}  // namespace kav::test
