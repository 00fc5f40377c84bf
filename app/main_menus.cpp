// frmMain: the menu bar, built entry by entry with its names, captions, shortcuts and marks.
#include <QMenuBar>

#include "app/main_window.h"
#include "editor/commands.h"
#include "interchange/gltf_steps.h"

namespace kav {
namespace {

enum EntryState { Plain = 0, Checked = 1, Checkable = 2, Disabled = 4 };

QAction* Entry(QMenu* menu, const char* name, const char* caption, const char* shortcut = nullptr,
               int flags = Plain) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(name);
  if (shortcut) a->setShortcut(QKeySequence(shortcut));
  if (flags & (Checked | Checkable)) a->setCheckable(true);
  if (flags & Checked) a->setChecked(true);
  if (flags & Disabled) a->setEnabled(false);
  return a;
}

void Line(QMenu* menu, const char* name) { menu->addSeparator()->setObjectName(name); }

QMenu* Submenu(QMenu* parent, const char* name, const char* caption) {
  QMenu* sub = parent->addMenu(caption);
  sub->setObjectName(name);
  sub->menuAction()->setObjectName(name);
  return sub;
}

QMenu* TopMenu(QMenuBar* bar, const char* name, const char* caption) {
  QMenu* menu = bar->addMenu(caption);
  menu->setObjectName(name);
  menu->menuAction()->setObjectName(name);
  return menu;
}

}  // namespace

QAction* frmMain::Action(const char* name) const { return findChild<QAction*>(name); }

void frmMain::BuildMenus() {
  BuildFileMenu();
  BuildEditMenu();
  BuildViewMenu();
  BuildToolsMenu();
  BuildOptionsMenu();
  BuildWindowAndHelpMenus();
}

void frmMain::BuildFileMenu() {
  QMenu* m = TopMenu(menuBar(), "mnuFile", "File");
  connect(Entry(m, "mnuFileNew", "New...", "Ctrl+N"), &QAction::triggered, this,
          [this] { doc_.CommandNew(); });
  connect(Entry(m, "mnuFileOpen", "Open...", "Ctrl+O"), &QAction::triggered, this,
          [this] { doc_.CommandOpen(); });
  Line(m, "mnuFileLine2");
  connect(Entry(m, "mnuFileSave", "Save", "Ctrl+S", Disabled), &QAction::triggered, this,
          [this] { doc_.CommandSave(); });
  connect(Entry(m, "mnuFileSaveAs", "Save &As...", nullptr, Disabled), &QAction::triggered, this,
          [this] { doc_.CommandSaveAs(); });
  connect(Entry(m, "mnuFileExportGltf", "Export glTF...", nullptr, Disabled), &QAction::triggered,
          this, [this] {
            ExportGltfAsking(state_.TheModel, state_.Edit, state_.Doc.FileName,
                             state_.Doc.DialogPath, *ui_, *report_);
          });
  connect(Entry(m, "mnuFileImportGltfWeights", "Import Weights from glTF...", nullptr, Disabled),
          &QAction::triggered, this,
          [this] { ImportGltfWeightsAsking(editor_, state_.Doc.DialogPath); });
  Line(m, "mnuFileLine3");
  connect(Entry(m, "mnuFileRevert", "Revert", "Ctrl+R", Disabled), &QAction::triggered, this,
          [this] { doc_.CommandRevert(); });
  connect(Entry(m, "mnuFileClose", "Close", nullptr, Disabled), &QAction::triggered, this,
          [this] { doc_.CommandClose(); });
  Line(m, "mnuFileLine1");
  connect(Entry(m, "mnuFileExit", "Exit", "Ctrl+X"), &QAction::triggered, this,
          [this] { close(); });
}

void frmMain::BuildEditMenu() {
  QMenu* m = TopMenu(menuBar(), "mnuEdit", "&Edit");
  mnuEditUndo_ = Entry(m, "mnuEditUndo", "&Undo", nullptr, Disabled);
  mnuEditUndo_->setShortcut(QKeySequence::Undo);
  connect(mnuEditUndo_, &QAction::triggered, this, [this] { editor_.Undo(); });
  mnuEditRedo_ = Entry(m, "mnuEditRedo", "&Redo", nullptr, Disabled);
  mnuEditRedo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence::Redo});
  connect(mnuEditRedo_, &QAction::triggered, this, [this] { editor_.Redo(); });
}

// The entries name the step they would take back or do again, and are greyed without one.
void frmMain::UpdateEditMenu() {
  const EditHistory& h = editor_.History();
  mnuEditUndo_->setText(QString::fromLatin1(h.CanUndo() ? "&Undo " + h.UndoName() : "&Undo"));
  mnuEditUndo_->setEnabled(h.CanUndo());
  mnuEditRedo_->setText(QString::fromLatin1(h.CanRedo() ? "&Redo " + h.RedoName() : "&Redo"));
  mnuEditRedo_->setEnabled(h.CanRedo());
}

void frmMain::BuildViewMenu() {
  QMenu* m = TopMenu(menuBar(), "mnuView", "View");
  mnuViewCamera_ = Submenu(m, "mnuViewCamera", "Camera");
  const char* cameras[8][2] = {{"mnuViewCameraPerspective", "Perspective"},
                               {"mnuViewCameraOrthographic", "Orthographic"},
                               {"mnuViewCameraFront", "Front"},
                               {"mnuViewCameraBack", "Back"},
                               {"mnuViewCameraLeft", "Left"},
                               {"mnuViewCameraRight", "Right"},
                               {"mnuViewCameraTop", "Top"},
                               {"mnuViewCameraBottom", "Bottom"}};
  for (int16_t i = 0; i < 8; ++i) {
    if (i == 2) Line(mnuViewCamera_, "mnuViewCameraLine1");
    int16_t index = static_cast<int16_t>(i + 1);
    QAction* a =
        Entry(mnuViewCamera_, cameras[i][0], cameras[i][1], nullptr, i == 0 ? Checked : Checkable);
    cameraEntries_[i] = a;
    connect(a, &QAction::triggered, this, [this, index] { SetCamera(index); });
  }
  Line(m, "mnuViewLine4");
  connect(Entry(m, "mnuViewWire", "Wireframe", nullptr, Checkable), &QAction::triggered, this,
          [this] { ViewWireframeCommand(true); });
  connect(Entry(m, "mnuViewSolid", "Solid", nullptr, Checked), &QAction::triggered, this,
          [this] { ViewWireframeCommand(false); });
  Line(m, "mnuViewLine1");
  auto toggle = [this](QMenu* menu, const char* name, const char* caption, int flags,
                       bool ViewState::*flag) {
    QAction* a = Entry(menu, name, caption, nullptr, flags);
    connect(a, &QAction::triggered, this, [this, a, flag] { ToggleFlag(a, state_.View.*flag); });
  };
  toggle(m, "mnuViewGrid", "Grids", Checked, &ViewState::ViewGrid);
  Line(m, "mnuViewLine5");
  toggle(m, "mnuViewTextures", "Textures", Checked, &ViewState::ViewTextures);
  toggle(m, "mnuViewLighting", "Lighting", Checked, &ViewState::ViewLighting);
  toggle(m, "mnuViewBackfaces", "Backfaces", Checkable, &ViewState::ViewBackfaces);
  toggle(m, "mnuViewIsolines", "Isolines", Checkable, &ViewState::ViewIsolines);
  toggle(m, "mnuViewNormals", "Normals", Checkable, &ViewState::ViewNormals);
  Line(m, "mnuViewLine6");
  toggle(m, "mnuViewCullVerts", "Cull Vertices", Checked, &ViewState::ViewCullVertices);
}

void frmMain::BuildToolsMenu() {
  QMenu* m = TopMenu(menuBar(), "mnuTools", "Tools");
  connect(Entry(m, "mnuToolsRenameMesh", "Rename Mesh..."), &QAction::triggered, this,
          [this] { RenameMeshAsking(editor_); });
  connect(Entry(m, "mnuViewToolsRegenNormals", "Re-generate Normals..."), &QAction::triggered, this,
          [this] { RegenerateMeshNormals(editor_, ChooseMesh(*choosers_, state_.TheModel, 0)); });
  connect(Entry(m, "mnuViewToolsAutoAssign", "Auto-Assign Weights..."), &QAction::triggered, this,
          [this] { AutoAssignMesh(editor_, ChooseMesh(*choosers_, state_.TheModel, 0)); });
  Line(m, "mnuToolsLine2");
  connect(Entry(m, "mnuToolsReloadTextures", "Reload Textures"), &QAction::triggered, this,
          [this] { ReloadTexturesCommand(); });
  Line(m, "mnuToolsLine1");
  QMenu* stats = Submenu(m, "mnuToolsStats", "Statistics");
  for (const StatsListingName& l : AllStatsListings()) {
    if (l.LineBefore) Line(stats, "mnuToolsStatsLine1");
    QAction* a = stats->addAction(QString::fromLatin1(l.Caption.data(), l.Caption.size()));
    a->setObjectName(QString::fromLatin1(l.MenuName.data(), l.MenuName.size()));
    connect(a, &QAction::triggered, this, [this, which = l.Listing] { StatsCommand(which); });
  }
}

void frmMain::BuildOptionsMenu() {
  QMenu* m = TopMenu(menuBar(), "mnuOptions", "Options");
  QAction* alias = Entry(m, "mnuOptionsAlias", "Bone Alias Names", nullptr, Checked);
  connect(alias, &QAction::triggered, this, [this, alias] { BoneAliasNamesCommand(alias); });
  Line(m, "mnuOptionsLine1");
  connect(Entry(m, "mnuOptionsMirrorVertThreshold", "Mirroring Vertex Threshold..."),
          &QAction::triggered, this,
          [this] { AskMirrorVertexThreshold(*ui_, state_.Options.Mirror); });
  connect(Entry(m, "mnuOptionsMirrorBoneThreshold", "Mirroring Bone Threshold..."),
          &QAction::triggered, this,
          [this] { AskMirrorBoneThreshold(*ui_, state_.Options.Mirror); });
  connect(Entry(m, "mnuOptionsPointsize", "Point Size..."), &QAction::triggered, this,
          [this] { PointSizeCommand(); });
  Line(m, "mnuOptionsLine2");
  QAction* lineAA = Entry(m, "mnuOptionsLineAA", "Anti-Aliased Points/Lines", nullptr, Checked);
  connect(lineAA, &QAction::triggered, this,
          [this, lineAA] { ToggleFlag(lineAA, state_.View.OptionLineAA); });
  QAction* filter = Entry(m, "mnuOptionFilterTextures", "Filter/Mipmap Textures", nullptr, Checked);
  connect(filter, &QAction::triggered, this,
          [this, filter] { ToggleFlag(filter, state_.View.OptionFilterTextures); });
}

void frmMain::BuildWindowAndHelpMenus() {
  QMenu* w = TopMenu(menuBar(), "mnuWindow", "Window");
  connect(Entry(w, "mnuWindowErrorLog", "Info Log"), &QAction::triggered, this,
          [this] { report_->ShowLog(); });
  QMenu* h = TopMenu(menuBar(), "mnuHelp", "Help");
  connect(Entry(h, "mnuHelpReadme", "Readme..."), &QAction::triggered, this,
          [this] { ReadmeCommand(); });
  Line(h, "mnuHelpLine2");
  connect(Entry(h, "mnuHelpOpenglInfo", "OpenGL Info..."), &QAction::triggered, this,
          [this] { GLInfoCommand(); });
  Line(h, "mnuHelpLine1");
  connect(Entry(h, "mnuHelpAbout", "About..."), &QAction::triggered, this,
          [this] { AboutCommand(); });
}

void frmMain::EnableFileEntries(bool saveSaveAsClose, bool revert) {
  for (const char* name : {"mnuFileSave", "mnuFileSaveAs", "mnuFileExportGltf",
                           "mnuFileImportGltfWeights", "mnuFileClose"})
    Action(name)->setEnabled(saveSaveAsClose);
  Action("mnuFileRevert")->setEnabled(revert);
}

// The flags start from the check marks the menu was built with.
void frmMain::ReadMenuFlags() {
  ViewState& v = state_.View;
  v.ViewWireframe = Action("mnuViewWire")->isChecked();
  v.ViewLighting = Action("mnuViewLighting")->isChecked();
  v.ViewBackfaces = Action("mnuViewBackfaces")->isChecked();
  v.ViewCullVertices = Action("mnuViewCullVerts")->isChecked();
  v.ViewGrid = Action("mnuViewGrid")->isChecked();
  v.ViewTextures = Action("mnuViewTextures")->isChecked();
  v.ViewNormals = Action("mnuViewNormals")->isChecked();
  state_.Options.Aliases.BoneAliasNames = Action("mnuOptionsAlias")->isChecked();
  v.OptionLineAA = Action("mnuOptionsLineAA")->isChecked();
  v.OptionFilterTextures = Action("mnuOptionFilterTextures")->isChecked();
  v.ViewIsolines = false;
  state_.Options.DedicatedMode = false;
}

}  // namespace kav
