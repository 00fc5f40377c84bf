// frmMain: the keys of the 3D view and the command console they lead to.
#include "app/key_codes.h"
#include "app/main_window.h"
#include "app/text.h"
#include "console/console.h"
#include "viewport/view_input.h"

namespace kav {

void frmMain::ViewKeyDown(int key, Qt::KeyboardModifiers shift) {
  // Keys typed together with Ctrl are shortcuts, not view keys, until some key goes up.
  if (state_.View.CtrlHeld) return;
  RunViewKey(ViewKeyFor(WindowKeyCode(key, shift), state_.View));
  RenderFrame();
}

void frmMain::ViewKeyUp() { state_.View.CtrlHeld = false; }

void frmMain::RunViewKey(const ViewKeyAction& action) {
  switch (action.Act) {
    case ViewKeyAct::None:
      break;
    case ViewKeyAct::HoldCtrl:
      state_.View.CtrlHeld = true;
      break;
    case ViewKeyAct::Camera:
      SetCamera(action.Value);
      break;
    case ViewKeyAct::Tool:
      SetToolMode(action.Value);
      break;
    case ViewKeyAct::Wireframe:
    case ViewKeyAct::Solid:
      ViewWireframeCommand(action.Act == ViewKeyAct::Wireframe);
      break;
    case ViewKeyAct::CullVertices:
      ToggleFlag(menus_->Entry("mnuViewCullVerts"), state_.View.ViewCullVertices);
      break;
    case ViewKeyAct::Console:
      ConsoleCommand();
      break;
  }
}

void frmMain::ConsoleCommand() {
  std::optional<std::string> answer =
      ui_->InputBox(ConsolePrompt, ConsoleTitle, state_.LastCommand);
  if (!answer || answer->empty()) return;
  state_.LastCommand = *answer;
  const ViewState& v = state_.View;
  ConsoleCamera camera;
  if (const Camera* c = v.Cameras.At(v.CurrentCamera))
    camera = {c->AngleX, c->AngleY, c->AngleZ, c->PanX, c->PanY, c->Distance};
  ConsoleContext context{camera, state_.Aliases, state_.Options.DedicatedMode,
                         LocaleDecimalSeparator()};
  for (const std::string& line : RunConsoleCommand(*answer, context)) report_->LogLine(line);
  report_->ShowLog();
}

}  // namespace kav
