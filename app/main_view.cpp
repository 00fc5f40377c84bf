// frmMain: cameras, tools, view flags and the events of the 3D view.
#include <QMenu>
#include <algorithm>
#include <cmath>

#include "app/drawings.h"
#include "app/gl_view.h"
#include "app/main_window.h"
#include "model/strings.h"
#include "viewport/cameras.h"
#include "viewport/picking.h"
#include "viewport/view_input.h"

namespace kav {

void frmMain::SetCamera(int16_t cameraMode) {
  state_.View.CurrentCamera = cameraMode;
  menus_->MarkCamera(cameraMode);
  // The axis cameras cannot be orbited.
  if (cameraMode >= CameraFront && state_.View.ToolMode == ToolArcrot) SetToolMode(ToolPan);
  tools_->EnableOrbit(cameraMode < CameraFront);
  RenderFrame();
}

void frmMain::SetToolMode(int16_t toolMode) {
  state_.View.ToolMode = toolMode;
  static const ToolPicture pictures[4] = {ToolPicture::Select, ToolPicture::Arcrot,
                                          ToolPicture::Pan, ToolPicture::Zoom};
  if (toolMode < 0 || toolMode > 3) return;
  picMain_->setCursor(ToolCursor(pictures[toolMode]));
  tools_->Mark(toolMode);
}

void frmMain::ViewWireframeCommand(bool wireframe) {
  state_.View.ViewWireframe = wireframe;
  menus_->MarkWireframe(wireframe);
  RenderFrame();
}

void frmMain::ToggleFlag(QAction* entry, bool& flag) {
  flag = !flag;
  entry->setChecked(flag);
  RenderFrame();
}

void frmMain::PointSizeCommand() {
  auto answer =
      ui_->InputBox("Point size (in pixels):", "Point Size", std::to_string(state_.View.PointSize));
  double size = std::nearbyint(answer ? ReadNumber(*answer) : 0.0);
  if (size != 0) state_.View.PointSize = static_cast<int32_t>(size < 1 ? 1 : size > 10 ? 10 : size);
  RenderFrame();
}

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

// The mouse in the view: what it does is decided with the keys in viewport/view_input; here
// only what it asks of the window happens.
void frmMain::RunViewMouse(const ViewMouseAction& a, float x, float y, const QPoint& globalPos) {
  if (a.ShowCameraMenu) menus_->Menu("mnuViewCamera")->popup(globalPos);
  if (a.GrabCursor) picMain_->setCursor(ToolCursor(ToolPicture::PanGrab));
  if (a.PanCursor) picMain_->setCursor(ToolCursor(ToolPicture::Pan));
  if (a.Pick) PickAt(x, y);
  if (a.TakeTool >= 0) SetToolMode(a.TakeTool);
  if (a.Redraw) RenderFrame();
}

void frmMain::ViewMouseDown(Qt::MouseButton button, float x, float y, const QPoint& globalPos) {
  RunViewMouse(kav::ViewMouseDown(state_.View, ButtonOf(button), x, y), x, y, globalPos);
}

void frmMain::ViewMouseMove(float x, float y) {
  RunViewMouse(kav::ViewMouseMove(state_.View, x, y), x, y, {});
}

void frmMain::ViewMouseUp(float x, float y) {
  RunViewMouse(kav::ViewMouseUp(state_.View, x, y), x, y, {});
}

void frmMain::PickAt(float x, float y) {
  const ViewState& v = state_.View;
  if (!state_.GLReady || !state_.Doc.FileOpen) return;
  // The same device pixels the select rectangle was drawn through.
  const PickArea area = DragPickArea(state_.GL, v.PressX, v.PressY, x, y);
  const int16_t mesh = state_.Edit.EditedMesh(state_.TheModel);
  picMain_->makeCurrent();
  std::vector<int32_t> found =
      PickVertices(DrawScene{state_.TheModel, state_.Edit, state_.View, &textures_.Table()},
                   state_.GL, mesh, area.X, area.Y, area.W, area.H);
  picMain_->doneCurrent();
  // One pick is one edit; the panel updates the status count.
  Editing().AssignPicked(found);
}

}  // namespace kav
