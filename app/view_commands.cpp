/*
 * Applies camera, tool, display and input commands to the shared view state and keeps menu marks,
 * tool buttons and pointer in step with it. Key and mouse events are first turned into an action
 * by the viewport functions; RunKey and RunMouse then carry it out, through the same setters that
 * other callers use.
 */
#include "app/view_commands.h"

#include <QGuiApplication>
#include <QMenu>
#include <cmath>

#include "app/drawings.h"
#include "app/key_codes.h"
#include "model/strings.h"
#include "viewport/cameras.h"
#include "viewport/view_input.h"

namespace kav {
namespace {

ViewMouseButton ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return ViewMouseButton::Left;
    case Qt::MiddleButton:
      return ViewMouseButton::Middle;
    case Qt::RightButton:
      return ViewMouseButton::Right;
    default:
      return ViewMouseButton::Other;
  }
}

}  // namespace

void ViewCommands::SetCamera(int16_t cameraMode) {
  p_.View.CurrentCamera = cameraMode;
  p_.Menus.MarkCamera(cameraMode);
  // The axis cameras cannot be orbited.
  if (cameraMode >= CameraFront && p_.View.ToolMode == ToolArcrot) SetToolMode(ToolPan);
  // Relies on the numbering: modes from CameraFront up are the axis cameras, those below it can
  // orbit.
  p_.Tools.EnableOrbit(cameraMode < CameraFront);
  p_.Redraw();
}

void ViewCommands::SetToolMode(int16_t toolMode) {
  p_.View.ToolMode = toolMode;
  // Indexed by tool number, so the order must match the tool constants, as in ToolButtons.
  static const ToolPicture pictures[ToolCount] = {
      ToolPicture::Select, ToolPicture::Arcrot, ToolPicture::Pan,  ToolPicture::Zoom,
      ToolPicture::Brush,  ToolPicture::Fill,   ToolPicture::Lasso};
  if (toolMode < 0 || toolMode >= ToolCount) return;
  p_.Pointer->setCursor(ToolCursor(pictures[toolMode]));
  p_.Tools.Mark(toolMode);
}

void ViewCommands::SetWireframe(bool wireframe) {
  p_.View.ViewWireframe = wireframe;
  p_.Menus.MarkWireframe(wireframe);
  p_.Redraw();
}

void ViewCommands::Toggle(QAction* entry, bool& flag) {
  flag = !flag;
  // Set from the flag, not flipped, so the mark agrees whether a menu click or a key led here.
  entry->setChecked(flag);
  p_.Redraw();
}

void ViewCommands::AskPointSize() {
  auto answer = p_.Dialogs.InputBox("Point size (in pixels):", "Point Size",
                                    std::to_string(p_.View.PointSize));
  // Cancel counts as 0, and 0 keeps the old size, as does 0.4, which rounds to 0. Other numbers
  // are limited to 1 to 10 before the cast: 42 gives 10, -3 gives 1.
  double size = std::nearbyint(answer ? ReadNumber(*answer) : 0.0);
  if (size != 0) p_.View.PointSize = static_cast<int32_t>(size < 1 ? 1 : size > 10 ? 10 : size);
  p_.Redraw();
}

void ViewCommands::Zoom(int32_t notches) {
  ViewWheelZoom(p_.View, notches);
  p_.Redraw();
}

void ViewCommands::KeyDown(int key, Qt::KeyboardModifiers shift) {
  // Keys typed together with Ctrl are shortcuts, not view keys, until some key goes up.
  if (p_.View.CtrlHeld) return;
  RunKey(ViewKeyFor(WindowKeyCode(key, shift), p_.View));
  p_.Redraw();
}

void ViewCommands::KeyUp() { p_.View.CtrlHeld = false; }

void ViewCommands::RunKey(const ViewKeyAction& action) {
  switch (action.Act) {
    case ViewKeyAct::None:
      break;
    case ViewKeyAct::HoldCtrl:
      p_.View.CtrlHeld = true;
      break;
    case ViewKeyAct::Camera:
      SetCamera(action.Value);
      break;
    case ViewKeyAct::Tool:
      SetToolMode(action.Value);
      break;
    case ViewKeyAct::Wireframe:
    case ViewKeyAct::Solid:
      SetWireframe(action.Act == ViewKeyAct::Wireframe);
      break;
    case ViewKeyAct::CullVertices:
      Toggle(p_.Menus.Entry("mnuViewCullVerts"), p_.View.ViewCullVertices);
      break;
    case ViewKeyAct::Console:
      p_.Console();
      break;
  }
}

// The mouse in the view: only what it asks of the window happens here.
void ViewCommands::RunMouse(const ViewMouseAction& a, float x, float y, const QPoint& globalPos) {
  // The requests are independent, and one action may carry several. TakeTool comes after the
  // cursor lines so that the new tool's pointer wins, and Redraw comes last so that it shows the
  // result of the others.
  if (a.ShowCameraMenu) p_.Menus.Menu("mnuViewCamera")->popup(globalPos);
  if (a.GrabCursor) p_.Pointer->setCursor(ToolCursor(ToolPicture::PanGrab));
  if (a.PanCursor) p_.Pointer->setCursor(ToolCursor(ToolPicture::Pan));
  if (a.Pick) p_.Pick(x, y);
  // Paint may be left empty, and calling an empty std::function throws; Pick, Redraw and Console
  // are called untested and must be set.
  if ((a.BrushBegin || a.Brush || a.BrushEnd || a.Fill || a.Lasso) && p_.Paint) p_.Paint(a, x, y);
  if (a.TakeTool >= 0) SetToolMode(a.TakeTool);
  if (a.Redraw) p_.Redraw();
}

void ViewCommands::MouseDown(Qt::MouseButton button, float x, float y, const QPoint& globalPos) {
  const bool alt = QGuiApplication::keyboardModifiers() & Qt::AltModifier;
  RunMouse(ViewMouseDown(p_.View, ButtonOf(button), x, y, alt), x, y, globalPos);
}

// The global position only places the camera menu, so moves and releases pass an empty point.
void ViewCommands::MouseMove(float x, float y) { RunMouse(ViewMouseMove(p_.View, x, y), x, y, {}); }

void ViewCommands::MouseUp(float x, float y) { RunMouse(ViewMouseUp(p_.View, x, y), x, y, {}); }

}  // namespace kav
