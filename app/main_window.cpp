// frmMain: construction, start-up, shut-down, the window's own events and the view's drawing.
#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "app/command_line.h"
#include "app/drawings.h"
#include "app/frm_auto_assign.h"
#include "app/frm_mirror.h"
#include "app/gl_view.h"
#include "app/log_commands.h"
#include "app/outer_size.h"
#include "app/qt_choosers.h"
#include "app/qt_ui.h"
#include "app/raw_paths.h"
#include "app/text.h"
#include "editor/commands.h"
#include "model/strings.h"
#include "model/vhm_reader.h"
#include "platform/data_folder.h"
#include "platform/files.h"
#include "platform/version.h"
#include "viewport/cameras.h"
#include "viewport/view_input.h"

namespace kav {
namespace {

std::string RunningProgramFolder() {
  // Trailing slashes go, but a lone "/" stays because of the size test: "/opt/kav/" gives
  // "/opt/kav", "/" stays "/".
  std::string folder = PathBytes(QCoreApplication::applicationDirPath());
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// A pixel count as the 16-bit value the viewport keeps.
int32_t Nearest16(double value) {
  // Halves go to the even neighbour in the default rounding mode. The clamp works on the double,
  // before the cast: 40000 gives 32767.
  double r = std::nearbyint(value);
  return static_cast<int32_t>(r < -32768 ? -32768 : r > 32767 ? 32767 : r);
}

}  // namespace

frmMain::frmMain(MainWindowOptions options)
    : ownUi_(options.Dialogs ? nullptr : std::make_unique<QtUi>(this)),
      ui_(options.Dialogs ? options.Dialogs : ownUi_.get()),
      openUrl_(std::move(options.OpenUrl)),
      ownChoosers_(options.EditChoosers ? nullptr : std::make_unique<QtChoosers>(this)),
      choosers_(options.EditChoosers ? options.EditChoosers : ownChoosers_.get()),
      askMirror_(options.AskMirror ? std::move(options.AskMirror)
                                   : [this] { return RunMirrorDialog(this); }),
      askAutoAssign_(options.AskAutoAssign ? std::move(options.AskAutoAssign)
                                           : [this] { return RunAutoAssignDialog(this); }),
      log_(new frmLog(this)),
      report_(
          std::make_unique<QtReporter>(ReportWidgets{log_, nullptr, nullptr, nullptr, nullptr})),
      textures_(
          *report_, *ui_, [this] { return state_.GLReady && (picMain_->makeCurrent(), true); },
          [this] { picMain_->doneCurrent(); }),
      doc_({*ui_, *report_, *choosers_, files_, &textures_, [this] { newModel_.Show(); }}),
      state_(doc_),
      newModel_({*ui_, state_.Doc.DialogPath, state_.ProgramFolder, state_.TheModel,
                 doc_.LoadServicesFor(), *choosers_, [this] { return UseAliases(); },
                 [this] { doc_.NewModelOpened(); }, [this] { RefreshBoneLists(); },
                 [this] {
                   doc_.ApplyAliases();
                   RefreshBoneLists();
                 },
                 [this] { RenderFrame(); }},
                this) {
  setObjectName("frmMain");
  state_.ProgramFolder =
      options.ProgramFolder.empty() ? DataFolderFor(RunningProgramFolder()) : options.ProgramFolder;
  setWindowIcon(ProgramIcon());
  BuildControls();
  pose_ = new PoseControls(
      state_, *fraViewing_, [this] { RenderFrame(); }, this);
  menus_ = std::make_unique<MainMenus>(menuBar(), MenuTable());
  viewCommands_ = std::make_unique<ViewCommands>(
      ViewCommandParts{state_.View, *menus_, *tools_, picMain_, *ui_, [this] { RenderFrame(); },
                       [this] { AskConsoleCommand(state_, *ui_, *report_); },
                       [this](float x, float y) { PickAt(x, y); },
                       [this](const ViewMouseAction& a, float x, float y) { PaintAt(a, x, y); }});
  doc_.SetListener(this);
  report_->SetWidgets(status_->Widgets(log_));

  // The load handler, up to showing the window.
  AppStartup();
  ReadMenuFlags();
  // 660 x 508 outside the frame, as start size and minimum, and centred.
  new OuterSize(this, QSize(660, 508));
  SetCamera(CameraPerspective);
  SetToolMode(ToolSelect);
  SetCaption("");
  RefreshBoneLists();
  state_.Doc.DialogPath = state_.ProgramFolder;
}

frmMain::~frmMain() = default;

// The other start values are the ones the structs start with.
void frmMain::AppStartup() {
  state_.View.Cameras = DefaultCameras();
  LoadAlias(state_.Aliases, AliasFolderIn(state_.ProgramFolder), *ui_, *report_);
}

void frmMain::Start(const std::string& commandLinePath) {
  auto glFailed = [this] {
    ui_->MessageBox("Initalizing OpenGL failed.", MsgIcon::Critical, MsgButtons::Ok);
    ui_->MessageBox("Error initializing OpenGL.", MsgIcon::Critical, MsgButtons::Ok, ProgramTitle);
  };
  // Without OpenGL the view is a blank stand-in: both messages come before the window.
  const bool standIn = view_ != picMain_;
  if (standIn) glFailed();
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  show();
  // The view creates its context when it is first shown.
  state_.GLReady = !standIn && picMain_->isValid();
  if (!standIn && !state_.GLReady) glFailed();
  if (!commandLinePath.empty()) OpenFile(FullPath(commandLinePath));
  if (log_->isVisible()) log_->ShowLog();
  activateWindow();
}

void frmMain::AppShutdown() {
  state_.AppExiting = true;
  doc_.Shutdown();
  if (state_.GLReady) {
    picMain_->makeCurrent();
    ShutdownGL(state_.GL);
    picMain_->doneCurrent();
    state_.GLReady = false;
  }
  state_.Aliases.Erase();
  newModel_.Discard();
  log_->AllowClose();
  log_->close();
}

// A refused quit ignores the event and leaves everything as it was. Once AppShutdown has run, a
// repeated close event passes straight through, so nothing is released twice.
void frmMain::closeEvent(QCloseEvent* event) {
  if (state_.AppExiting) {
    event->accept();
    return;
  }
  if (!doc_.ConfirmQuit()) {
    event->ignore();
    return;
  }
  AppShutdown();
  event->accept();
}

// The file's name as given, and " *" while the model holds changes its file does not.
void frmMain::SetCaption(const std::string& fileName) {
  QString title = "KVRN " + Latin1(ProgramVersionText());
  if (!fileName.empty()) title += " - [" + DisplayText(fileName) + "]";
  if (doc_.HasUnsavedChanges()) title += " *";
  setWindowTitle(title);
}

void frmMain::DropFile(const std::string& path) {
  if (LowerAscii(ExtensionOf(path)) != "wif" || !FileExists(path)) {
    doc_.DropFile(path);
    return;
  }
  const std::string name = "\"" + FileTitle(path) + "\"";
  if (!state_.Doc.FileOpen) {
    ui_->MessageBox("No model is open. Open the model first, then drop the weights file " + name +
                        " on the window to load it into its mesh.",
                    MsgIcon::Exclamation, MsgButtons::Ok);
    return;
  }
  const Model& model = state_.TheModel;
  if (!model.IsValidMesh(state_.Edit.EditedMesh(model))) {
    ui_->MessageBox(std::string("No ") + (state_.Edit.EditTarget == 1 ? "shadow" : "skin") +
                        " mesh is selected, so the weights file " + name +
                        " has no mesh to load into.",
                    MsgIcon::Exclamation, MsgButtons::Ok);
    return;
  }
  LoadWeightsFile(doc_.Commands(), path);
}

void frmMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The log is hidden along with the minimized window; restoring the window does not bring it back
  // here.
  if (event->type() == QEvent::WindowStateChange && isMinimized() && log_->isVisible())
    log_->hide();
}

void frmMain::TabClicked(int index) {
  // The tab is told by its data, not its index, so the tabs can be reordered without a change
  // here.
  bool editing = tabMain_->tabBar()->tabData(index).toString() == "edit";
  state_.View.ActiveTab = editing ? 1 : 0;
  fraViewing_->setVisible(!editing);
  fraEditing_->setVisible(editing);
  RenderFrame();
}

void frmMain::ViewWheel(QWheelEvent* event) {
  // With Shift the wheel sizes the brush; the toolkit may turn a shifted wheel sideways.
  if (event->modifiers() & Qt::ShiftModifier && state_.View.ToolMode == ToolBrush) {
    const QPoint d = event->angleDelta();
    const int32_t notches = WheelNotches(d.y() != 0 ? d.y() : d.x());
    float& r = state_.View.BrushRadius;
    r = std::clamp(r * std::pow(1.15f, static_cast<float>(notches)), 2.0f, 250.0f);
    RenderFrame();
    event->accept();
    return;
  }
  viewCommands_->Zoom(WheelNotches(event->angleDelta().y()));
  event->accept();
}

void frmMain::RenderFrame() {
  // Only schedules a paint, so several calls in one command cost one frame. The null test covers
  // calls made before BuildControls has created the view.
  if (picMain_) picMain_->update();
}

void frmMain::InitView() {
  InitGL(state_.GL);
  state_.GLReady = true;
}

void frmMain::ResizeView(int width, int height) {
  double ratio = picMain_->devicePixelRatioF();
  ResizeViewport(state_.GL, Nearest16(width * ratio), Nearest16(height * ratio), ratio);
  // Once per context, at its first size (the window's start): the renderer's first frame.
  if (!state_.GL.WarmedUp) WarmUpFrame(state_.GL, state_.View, state_.Edit);
}

void frmMain::PaintView() {
  kav::RenderFrame(state_.GL, state_.View,
                   FrameScene{ShownModel(), state_.Edit, state_.Doc.FileOpen, &textures_.Table()});
}

// The lists, the pose's motions and the view follow the model.
void frmMain::RefreshBoneLists() {
  Editing().RefreshBoneLists(UseAliases());
  pose_->RefillMotions();
}

// The one answer to every command, undo and redo: the lists, the status count, the Edit menu and
// the view follow the model.
void frmMain::ModelChanged(const ModelChange& change) {
  // Find Unassigned marks the vertices until the next change of the model.
  if (change.Kind != ChangeKind::Unchanged) state_.View.MarkUnassigned = false;
  switch (change.Kind) {
    // Every operation replaces what the panel said before it; one that has more to say (a
    // mirror's or an auto-assign's counts) says it right after.
    case ChangeKind::Done:
      report_->SetStatus("toolhelp", "Done: " + change.StepName);
      break;
    case ChangeKind::Undone:
      report_->SetStatus("toolhelp", "Undone: " + change.StepName);
      break;
    case ChangeKind::Redone:
      report_->SetStatus("toolhelp", "Redone: " + change.StepName);
      break;
    case ChangeKind::Unchanged:
      report_->SetStatus("toolhelp", "Ready...");
      break;
    case ChangeKind::Refreshed:
      break;
  }
  Editing().ShowModelChange();
  menus_->ShowHistory(doc_.Commands().History());
  SetCaption(state_.Doc.FileName);
  pose_->ModelChanged();
  if (change.Kind == ChangeKind::Refreshed) RenderFrame();
}

// The one answer to open, close, new and save: the title, the File menu, the Edit menu, the
// lists and the view follow the document.
void frmMain::DocumentChanged(DocumentEvent event) {
  if (event == DocumentEvent::Discarding) {
    // The pose points into the records about to go; hidden bones and the marks name bones and
    // vertices of the model that goes; nothing said of the old model is true now.
    pose_->Stop();
    state_.View.HiddenBones.clear();
    state_.View.MarkUnassigned = false;
    report_->SetStatus("toolhelp", "Ready...");
    return;
  }
  if (event == DocumentEvent::Closed) {
    Editing().ForgetBones();
    log_->Clear();
  }
  menus_->ShowHistory(doc_.Commands().History());
  SetCaption(state_.Doc.FileName);
  if (event != DocumentEvent::Saved) {
    EnableFileEntries(state_.Doc.FileOpen, state_.Doc.FileOpen && state_.Doc.FromFile);
    RefreshBoneLists();
  }
  RenderFrame();
}

}  // namespace kav
