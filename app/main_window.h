#pragma once
// frmMain: the one main window. It builds its parts (menu bar, panels, toolbar, status bar, view),
// binds their entries and events to the commands, and is the listener of the editor document.
#include <QAction>
#include <QMainWindow>
#include <QTabWidget>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "app/app_state.h"
#include "app/client_area.h"
#include "app/editing_panel.h"
#include "app/gl_texture_loader.h"
#include "app/log_window.h"
#include "app/menu_bar.h"
#include "app/new_model_window.h"
#include "app/pose_controls.h"
#include "app/qt_reporter.h"
#include "app/status_panels.h"
#include "app/tool_buttons.h"
#include "app/view_commands.h"
#include "app/viewing_panel.h"
#include "app/window_input.h"
#include "editor/bone_panel.h"
#include "editor/document.h"
#include "model/stats.h"
#include "model/textures.h"
#include "weights/auto_assign.h"
#include "viewport/view_input.h"
#include "weights/choosers.h"
#include "weights/mirror_options.h"
#include "weights/skin_select.h"

namespace kav {

class GLView;

struct MainWindowOptions {
  Ui* Dialogs = nullptr;                     // nullptr: Qt's dialogs
  std::string ProgramFolder;                 // empty: the folder of the running program
  std::function<bool(const QUrl&)> OpenUrl;  // empty: the desktop's default viewer
  Choosers* EditChoosers = nullptr;          // nullptr: frmBones, frmMeshes and frmWeights
  // The choices of "Mirror Weights", nullopt for Cancel; empty: frmMirror.
  std::function<std::optional<MirrorOptions>()> AskMirror;
  // The choices of "Auto-Assign Weights", nullopt for Cancel; empty: frmAutoAssign.
  std::function<std::optional<AutoAssignOptions>()> AskAutoAssign;
};

class frmMain : public QMainWindow, private DocumentListener {
  Q_OBJECT
 public:
  explicit frmMain(MainWindowOptions options = {});
  ~frmMain() override;

  // The rest of the load handler: show the window, then open the command-line file.
  void Start(const std::string& commandLinePath);

  AppState& State() { return state_; }
  Document& Doc() { return doc_; }
  QtReporter& Report() { return *report_; }
  frmLog& Log() { return *log_; }
  Ui& Dialogs() { return *ui_; }
  BonePanel& Editing() { return fraEditing_->Logic(); }
  Editor& Commands() { return doc_.Commands(); }
  PoseControls& Posing() { return *pose_; }
  // The names of the steps Undo can take back, oldest first.
  std::vector<std::string> EditNames() const { return doc_.Commands().History().DoneNames(); }

  void SetCaption(const std::string& fileName);
  void OpenFile(const std::string& path) { doc_.OpenFile(path); }
  // A dropped model file opens; a dropped weights file loads into the edited mesh, as
  // "Load..." does.
  void DropFile(const std::string& path);
  void SetCamera(int16_t cameraMode) { viewCommands_->SetCamera(cameraMode); }
  void SetToolMode(int16_t toolMode) { viewCommands_->SetToolMode(toolMode); }
  void RenderFrame();

  // Handlers of picMain, called by the view.
  void InitView();
  void ResizeView(int width, int height);
  void PaintView();
  // Ctrl+left drag in the Editing tab poses the active bone instead of working the tool.
  void ViewMouseDown(Qt::MouseButton button, float x, float y, const QPoint& globalPos,
                     Qt::KeyboardModifiers modifiers = {}) {
    if (!pose_->HandPress(button, modifiers, x, y))
      viewCommands_->MouseDown(button, x, y, globalPos);
  }
  void ViewMouseMove(float x, float y) {
    if (!pose_->HandMove(x, y)) viewCommands_->MouseMove(x, y);
  }
  void ViewMouseUp(float x, float y) {
    if (!pose_->HandRelease()) viewCommands_->MouseUp(x, y);
  }
  // Esc returns a pose to the bind pose.
  void ViewKeyDown(int key, Qt::KeyboardModifiers shift) {
    if (key == Qt::Key_Escape && pose_->Posed()) pose_->Stop();
    viewCommands_->KeyDown(key, shift);
  }
  void ViewKeyUp() { viewCommands_->KeyUp(); }
  // Gives the vertices under a select release in the Editing tab the active bone.
  void PickAt(float x, float y);
  // The brush, fill and lasso in the Editing tab (main_paint.cpp).
  void PaintAt(const ViewMouseAction& action, float x, float y);
  void ViewWheel(QWheelEvent* event);
  // View > Frame Model and Edit > Find Unassigned: the current camera framed on the model, or on
  // the edited mesh's unassigned vertices, which then stand out until the next edit.
  void FrameModel();
  void FindUnassigned();
  // The model as the view shows it: without the hidden bones' vertices and faces.
  const Model& ShownModel();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // DocumentListener: the one answer to every command, undo and redo, and to every change of
  // the document (open, close, new, save).
  void ModelChanged(const ModelChange& change) override;
  void DocumentChanged(DocumentEvent event) override;

  void EnableFileEntries(bool saveSaveAsClose, bool revert);
  void RefreshBoneLists();

  void AppStartup();
  void AppShutdown();
  void BuildControls();
  std::vector<MenuEntry> MenuTable();
  void ReadMenuFlags();
  void TabClicked(int index);

  void ReloadTexturesCommand();
  void BendTestCommand();
  // Tools > "Auto-Assign Weights...": the mesh chooser, then the method.
  void AutoAssignCommand();
  void BoneAliasNamesCommand(QAction* entry);
  bool UseAliases() const { return state_.Options.Aliases.BoneAliasNames; }

  std::unique_ptr<Ui> ownUi_;
  Ui* ui_;
  std::function<bool(const QUrl&)> openUrl_;
  std::unique_ptr<Choosers> ownChoosers_;
  Choosers* choosers_;
  std::function<std::optional<MirrorOptions>()> askMirror_;
  std::function<std::optional<AutoAssignOptions>()> askAutoAssign_;
  frmLog* log_;
  std::unique_ptr<QtReporter> report_;
  GLTextureLoader textures_;
  DiskFiles files_;
  Document doc_;
  AppState state_;
  NewModelWindow newModel_;

  ClientArea* client_ = nullptr;
  GLView* picMain_ = nullptr;
  // What the user sees as picMain: the GL view itself, or a blank stand-in without OpenGL, when
  // the GL view is kept out of the window (detachedView_ owns it then).
  QWidget* view_ = nullptr;
  std::unique_ptr<GLView> detachedView_;
  QTabWidget* tabMain_ = nullptr;
  ViewingPanel* fraViewing_ = nullptr;
  EditingPanel* fraEditing_ = nullptr;
  std::unique_ptr<ToolButtons> tools_;
  std::unique_ptr<StatusPanels> status_;
  std::unique_ptr<MainMenus> menus_;
  std::unique_ptr<ViewCommands> viewCommands_;
  WindowInput* input_ = nullptr;
  PoseControls* pose_ = nullptr;
  Model shownModel_;  // the copy ShownModel makes while bones are hidden
};

}  // namespace kav
