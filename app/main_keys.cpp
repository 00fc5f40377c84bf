// frmMain: the keys of the 3D view.
#include "app/key_codes.h"
#include "app/log_commands.h"
#include "app/main_window.h"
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
      AskConsoleCommand(state_, *ui_, *report_);
      break;
  }
}

}  // namespace kav
