// frmMain: the table of the menu bar, each entry bound to the command it runs, and the flags
// the menus start the view with.
#include "app/gl_view.h"
#include "app/help_menu.h"
#include "app/log_commands.h"
#include "app/main_window.h"
#include "editor/commands.h"
#include "interchange/gltf_steps.h"
#include "tools/bend_test.h"
#include "tools/model_tools.h"

namespace kav {

// Returns the whole menu bar as one flat list in which position is structure: entries follow the
// TopMenu or Submenu they belong to, and EndSubmenu returns to the menu around it. The constructor
// hands the list to MainMenus, and ReadMenuFlags then copies the starting check marks into the
// state. The actions capture this and look up their parts when they run, which matters because
// viewCommands_ is created only after the table. Commands that change the model mostly go through
// doc_.Commands(), while the view entries act on state_.View.
std::vector<MenuEntry> frmMain::MenuTable() {
  using K = QKeySequence;
  // Makes a check entry for one bool of ViewState. The flag is a pointer to member, applied to
  // state_.View when the entry is clicked, so the table holds no copy of its value. With
  // &ViewState::ViewGrid, a click hands Toggle the action and state_.View.ViewGrid.
  auto toggle = [this](const char* name, const char* caption, int flags, bool ViewState::*flag) {
    return Entry(name, caption, {}, flags,
                 [this, flag](QAction* a) { viewCommands_->Toggle(a, state_.View.*flag); });
  };
  // The list is built in stages because the cameras and the statistics come from loops. Each stage
  // appends at the end, so the order of the stages is the order on screen.
  std::vector<MenuEntry> t = {
      TopMenu("mnuFile", "File"),
      Entry("mnuFileNew", "New...", {K("Ctrl+N")}, Plain, [this](QAction*) { doc_.CommandNew(); }),
      Entry("mnuFileOpen", "Open...", {K("Ctrl+O")}, Plain,
            [this](QAction*) { doc_.CommandOpen(); }),
      Line("mnuFileLine2"),
      Entry("mnuFileSave", "Save", {K("Ctrl+S")}, Disabled,
            [this](QAction*) { doc_.CommandSave(); }),
      Entry("mnuFileSaveAs", "Save &As...", {}, Disabled,
            [this](QAction*) { doc_.CommandSaveAs(); }),
      Entry("mnuFileExportGltf", "Export glTF...", {}, Disabled,
            [this](QAction*) {
              // Export is given the model and the edit state directly, unlike the two weight
              // entries below, which are given the editor's commands.
              ExportGltfAsking(state_.TheModel, state_.Edit, state_.Doc.FileName,
                               state_.Doc.DialogPath, *ui_, *report_);
            }),
      Entry("mnuFileImportGltfWeights", "Import Weights from glTF...", {}, Disabled,
            [this](QAction*) { ImportGltfWeightsAsking(doc_.Commands(), state_.Doc.DialogPath); }),
      Entry("mnuFileLoadWeightsFromModel", "Load Weights from Model...", {}, Disabled,
            [this](QAction*) { TransferWeightsAsking(doc_.Commands(), state_.Doc.DialogPath); }),
      Line("mnuFileLine3"),
      Entry("mnuFileRevert", "Revert", {K("Ctrl+R")}, Disabled,
            [this](QAction*) { doc_.CommandRevert(); }),
      Entry("mnuFileClose", "Close", {}, Disabled, [this](QAction*) { doc_.CommandClose(); }),
      Line("mnuFileLine1"),
      Entry("mnuFileExit", "Exit", {K("Ctrl+X")}, Plain, [this](QAction*) { close(); }),

      TopMenu("mnuEdit", "&Edit"),
      Entry("mnuEditUndo", "&Undo", {K(K::Undo)}, Disabled,
            [this](QAction*) { doc_.Commands().Undo(); }),
      Entry("mnuEditRedo", "&Redo", {K(Qt::CTRL | Qt::Key_Y), K(K::Redo)}, Disabled,
            [this](QAction*) { doc_.Commands().Redo(); }),
      Line("mnuEditLine1"),
      Entry("mnuEditFindUnassigned", "Find &Unassigned", {K(Qt::Key_U)}, Plain,
            [this](QAction*) { FindUnassigned(); }),
      Entry("mnuEditGrowBone", "&Grow Active Bone", {K(Qt::Key_Plus), K(Qt::Key_Equal)}, Plain,
            [this](QAction*) { GrowActiveBone(doc_.Commands()); }),
      Entry("mnuEditShrinkBone", "&Shrink Active Bone", {K(Qt::Key_Minus)}, Plain,
            [this](QAction*) { ShrinkActiveBone(doc_.Commands()); }),

      TopMenu("mnuView", "View"),
      Submenu("mnuViewCamera", "Camera"),
  };
  // The row order fixes the camera number each entry sends, so moving a row changes which camera
  // its caption selects.
  const char* cameras[8][2] = {{"mnuViewCameraPerspective", "Perspective"},
                               {"mnuViewCameraOrthographic", "Orthographic"},
                               {"mnuViewCameraFront", "Front"},
                               {"mnuViewCameraBack", "Back"},
                               {"mnuViewCameraLeft", "Left"},
                               {"mnuViewCameraRight", "Right"},
                               {"mnuViewCameraTop", "Top"},
                               {"mnuViewCameraBottom", "Bottom"}};
  // The camera number is the row plus one: row 0, Perspective, sends 1 and row 7, Bottom, sends 8.
  // It is captured by value because i is gone by the time the entry is clicked. The line added at
  // row 2 parts Perspective and Orthographic from the six side views, and row 0 alone starts
  // checked.
  for (int16_t i = 0; i < 8; ++i) {
    if (i == 2) t.push_back(Line("mnuViewCameraLine1"));
    t.push_back(
        Entry(cameras[i][0], cameras[i][1], {}, i == 0 ? Checked : Checkable,
              [this, camera = static_cast<int16_t>(i + 1)](QAction*) { SetCamera(camera); }));
  }
  // EndSubmenu has to come first here, or Frame Model and what follows would land inside Camera.
  // Wireframe and Solid are two entries for one setting: they start unchecked and checked, and
  // ReadMenuFlags reads only the Wireframe mark.
  t.insert(
      t.end(),
      {
          EndSubmenu(),
          Entry("mnuViewFrameModel", "Frame Model", {K(Qt::Key_Home)}, Plain,
                [this](QAction*) { FrameModel(); }),
          Line("mnuViewLine4"),
          Entry("mnuViewWire", "Wireframe", {}, Checkable,
                [this](QAction*) { viewCommands_->SetWireframe(true); }),
          Entry("mnuViewSolid", "Solid", {}, Checked,
                [this](QAction*) { viewCommands_->SetWireframe(false); }),
          Line("mnuViewLine1"),
          toggle("mnuViewGrid", "Grids", Checked, &ViewState::ViewGrid),
          Line("mnuViewLine5"),
          toggle("mnuViewTextures", "Textures", Checked, &ViewState::ViewTextures),
          toggle("mnuViewLighting", "Lighting", Checked, &ViewState::ViewLighting),
          toggle("mnuViewBackfaces", "Backfaces", Checkable, &ViewState::ViewBackfaces),
          toggle("mnuViewIsolines", "Isolines", Checkable, &ViewState::ViewIsolines),
          toggle("mnuViewNormals", "Normals", Checkable, &ViewState::ViewNormals),
          Line("mnuViewLine6"),
          toggle("mnuViewCullVerts", "Cull Vertices", Checked, &ViewState::ViewCullVertices),

          TopMenu("mnuTools", "Tools"),
          Entry("mnuToolsRenameMesh", "Rename Mesh...",
                [this] { RenameMeshAsking(doc_.Commands()); }),
          Entry("mnuViewToolsRegenNormals", "Re-generate Normals...",
                [this] {
                  // The mesh is asked for on each click, so the choice is made from the model as
                  // it is then.
                  RegenerateMeshNormals(doc_.Commands(),
                                        ChooseMesh(*choosers_, state_.TheModel, 0));
                }),
          Entry("mnuViewToolsAutoAssign", "Auto-Assign Weights...",
                [this] { AutoAssignCommand(); }),
          Entry("mnuToolsBendTest", "Bend Test", [this] { BendTestCommand(); }),
          Entry("mnuToolsCleanUp", "Clean Up Assignments", [this] { CleanUpEditedMesh(doc_.Commands()); }),
          Line("mnuToolsLine2"),
          Entry("mnuToolsReloadTextures", "Reload Textures", [this] { ReloadTexturesCommand(); }),
          Line("mnuToolsLine1"),
          Submenu("mnuToolsStats", "Statistics"),
      });
  // The listings supply their own names and captions, so a new listing needs no change here. The
  // Listing value is copied into the action, which therefore does not depend on the loop's l after
  // the loop ends.
  for (const StatsListingName& l : AllStatsListings()) {
    if (l.LineBefore) t.push_back(Line("mnuToolsStatsLine1"));
    t.push_back(Entry(std::string(l.MenuName), std::string(l.Caption), [this, which = l.Listing] {
      ShowStatsListing(state_.TheModel, which, *report_);
    }));
  }
  // As after the cameras, the open submenu is ended before the next top menu starts.
  t.insert(
      t.end(),
      {
          EndSubmenu(),

          TopMenu("mnuOptions", "Options"),
          Entry("mnuOptionsAlias", "Bone Alias Names", {}, Checked,
                [this](QAction* a) { BoneAliasNamesCommand(a); }),
          Line("mnuOptionsLine1"),
          Entry("mnuOptionsMirrorVertThreshold", "Mirroring Vertex Threshold...",
                [this] { AskMirrorVertexThreshold(*ui_, state_.Options.Mirror); }),
          Entry("mnuOptionsMirrorBoneThreshold", "Mirroring Bone Threshold...",
                [this] { AskMirrorBoneThreshold(*ui_, state_.Options.Mirror); }),
          Entry("mnuOptionsPointsize", "Point Size...", [this] { viewCommands_->AskPointSize(); }),
          Line("mnuOptionsLine2"),
          Entry("mnuOptionsLineAA", "Anti-Aliased Points/Lines", {}, Checked,
                [this](QAction* a) { viewCommands_->Toggle(a, state_.View.OptionLineAA); }),
          Entry("mnuOptionFilterTextures", "Filter/Mipmap Textures", {}, Checked,
                [this](QAction* a) { viewCommands_->Toggle(a, state_.View.OptionFilterTextures); }),

          TopMenu("mnuWindow", "Window"),
          Entry("mnuWindowErrorLog", "Info Log",
                [this] {
                  // Opening the log from the menu also takes back the report's pending mark.
                  log_->ShowLog(true);
                  report_->SetLogPending(false);
                }),

          TopMenu("mnuHelp", "Help"),
          Entry("mnuHelpReadme", "Readme...",
                [this] { ShowReadme(*ui_, state_.ProgramFolder, openUrl_); }),
          Line("mnuHelpLine2"),
          Entry("mnuHelpOpenglInfo", "OpenGL Info...",
                [this] { ShowGLInfo(this, picMain_, state_.GLReady); }),
          Line("mnuHelpLine1"),
          Entry("mnuHelpAbout", "About...", [this] { ShowAbout(this, openUrl_); }),
      });
  return t;
}

// DocumentChanged passes whether a file is open, and for revert also whether it came from a file.
// A new model that was never loaded thus gives true and false: it can be saved and closed, but
// there is nothing to revert to.
void frmMain::EnableFileEntries(bool saveSaveAsClose, bool revert) {
  menus_->EnableFileEntries(saveSaveAsClose, revert);
}

// The flags start from the check marks the menu was built with.
void frmMain::ReadMenuFlags() {
  // menus_ must exist by now. The marks are found by name, so each string has to match the table
  // letter for letter, including mnuOptionFilterTextures, which has no s after Option. Changing a
  // Checked or Checkable in the table changes the start value of the flag read here.
  ViewState& v = state_.View;
  const MainMenus& m = *menus_;
  v.ViewWireframe = m.IsChecked("mnuViewWire");
  v.ViewLighting = m.IsChecked("mnuViewLighting");
  v.ViewBackfaces = m.IsChecked("mnuViewBackfaces");
  v.ViewCullVertices = m.IsChecked("mnuViewCullVerts");
  v.ViewGrid = m.IsChecked("mnuViewGrid");
  v.ViewTextures = m.IsChecked("mnuViewTextures");
  v.ViewNormals = m.IsChecked("mnuViewNormals");
  state_.Options.Aliases.BoneAliasNames = m.IsChecked("mnuOptionsAlias");
  v.OptionLineAA = m.IsChecked("mnuOptionsLineAA");
  v.OptionFilterTextures = m.IsChecked("mnuOptionFilterTextures");
  // These two are set outright rather than read. The Isolines entry starts unchecked, so false
  // agrees with its mark; if the table started it checked, mark and flag would disagree.
  // DedicatedMode has no entry in the table.
  v.ViewIsolines = false;
  state_.Options.DedicatedMode = false;
}

// Bone Alias Names is no command of the editor: it changes only the names shown.
void frmMain::AutoAssignCommand() {
  // The mesh is chosen once and kept, so the check and the assignment below concern the same one.
  const int32_t mesh = ChooseMesh(*choosers_, state_.TheModel, 0);
  // The refusals come before the method is asked, as they did before there was a choice.
  if (CheckAutoAssign(state_.TheModel, *ui_, mesh) != AutoAssignResult::Done) return;
  // An empty answer means no options were given, and the command then ends without assigning
  // anything. The question goes through askAutoAssign_, which is the caller's function if the
  // window was given one and the dialog otherwise.
  const std::optional<AutoAssignOptions> options = askAutoAssign_();
  if (options) AutoAssignMesh(doc_.Commands(), mesh, *options);
}

// Unlike the alias command below, this does not call RenderFrame itself.
void frmMain::ReloadTexturesCommand() {
  ReloadModelTextures(doc_.Commands(), state_.Doc.FileName, textures_);
}

// Every bone bent in turn; the list goes to the Info Log, as check --bend prints it.
void frmMain::BendTestCommand() {
  // With no file open the command ends silently, and the log is neither written to nor shown.
  if (!state_.Doc.FileOpen) return;
  bool passed = true;
  for (const std::string& line : BendTestReport(state_.TheModel, state_.Edit, passed))
    report_->LogLine(line);
  // The verdict is chosen after the loop, once BendTestReport has run with passed. The log is
  // shown last, when it already holds the report and the verdict.
  report_->LogLine(passed ? "No face tears." : "Faces tear: see the bones above.");
  report_->ShowLog();
}

// The mark is set from UseAliases() after the toggle, because a click has already flipped a
// checkable entry and the option, not the click, decides what it shows. The lists are refilled
// after the toggle too, since RefreshBoneLists asks UseAliases() again to pick the names.
void frmMain::BoneAliasNamesCommand(QAction* entry) {
  ToggleBoneAliasNames(state_.Options.Aliases, state_.TheModel, state_.Aliases);
  entry->setChecked(UseAliases());
  RefreshBoneLists();
  RenderFrame();
}

}  // namespace kav
