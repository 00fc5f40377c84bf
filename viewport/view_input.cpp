/*
 * Turns key codes and mouse events of the 3D view into requests for the window. The key side only
 * reads the view state and returns one action. The mouse side also changes the state: a press
 * records the held button and the position, each move works on the distance from the last
 * position, and a release reads what was held before clearing it. Camera movement and the lasso
 * outline are handled here, while picking, painting and filling are only asked for through the
 * returned flags.
 */
#include "viewport/view_input.h"

#include "viewport/cameras.h"

namespace kav {
namespace {

// Constant expressions, so they can stand as case labels: Letter('C') is 65 + 2 = 67.
constexpr int32_t Letter(char c) { return KeyCode::LetterA + (c - 'A'); }
constexpr int32_t Digit(int d) { return KeyCode::Digit0 + d; }

ViewKeyAction ToCamera(int16_t camera) { return {ViewKeyAct::Camera, camera}; }
ViewKeyAction ToTool(int16_t tool) { return {ViewKeyAct::Tool, tool}; }

}  // namespace

ViewKeyAction ViewKeyFor(int32_t keyCode, const ViewState& view) {
  const int16_t current = view.CurrentCamera;
  switch (keyCode) {
    case KeyCode::Control:
      return {ViewKeyAct::HoldCtrl};
    case Letter('C'):
      // Steps through cameras 1 to 8 and wraps: 3 gives 4, 8 gives 1. A current camera of 0,
      // before the view has started, also gives 1.
      return ToCamera(current >= CameraCount || current < 1 ? 1 : current + 1);
    case Letter('P'):
      return ToCamera(CameraPerspective);
    case Letter('O'):
      return ToCamera(CameraOrthographic);
    case Letter('F'):
      return ToCamera(CameraFront);
    case Letter('B'):
      // A second B turns the model over: Back, then Bottom, then Back again.
      return ToCamera(current == CameraBack ? CameraBottom : CameraBack);
    case Letter('L'):
      return ToCamera(CameraLeft);
    case Letter('R'):
      return ToCamera(CameraRight);
    case Letter('T'):
      return ToCamera(CameraTop);
    case Letter('W'):
      return {view.ViewWireframe ? ViewKeyAct::Solid : ViewKeyAct::Wireframe};
    case Letter('V'):
      return {ViewKeyAct::CullVertices};
    case Digit(1):
      return ToTool(ToolSelect);
    case Digit(2):
      // The axis cameras cannot be orbited, by key no more than by the toolbar.
      if (current == CameraPerspective || current == CameraOrthographic) return ToTool(ToolArcrot);
      return {};
    case Digit(3):
      return ToTool(ToolPan);
    case Digit(4):
      return ToTool(ToolZoom);
    case Digit(5):
      return ToTool(ToolBrush);
    case Digit(6):
      return ToTool(ToolFill);
    case Digit(7):
      return ToTool(ToolLasso);
    case KeyCode::F11:
      return {ViewKeyAct::Console};
    default:
      return {};
  }
}

namespace {

bool Editing(const ViewState& v) { return v.ActiveTab == 1; }

// The outline keeps a point every two pixels: finer adds nothing a pick could tell apart.
void ExtendLasso(ViewState& v, float x, float y) {
  // Compares squared distances, so 4 stands for two pixels: a step of (1, 1) gives 2 and is
  // dropped, (2, 0) gives 4 and is kept. The distance runs from the last kept point, not the last
  // mouse position, so a slow drag still adds points once it has gone far enough.
  if (!v.Lasso.empty()) {
    const LassoPoint& last = v.Lasso.back();
    if ((last.X - x) * (last.X - x) + (last.Y - y) * (last.Y - y) < 4) return;
  }
  v.Lasso.push_back({x, y});
}

}  // namespace

ViewMouseAction ViewMouseDown(ViewState& v, ViewMouseButton button, float x, float y, bool alt) {
  ViewMouseAction a;
  if (button == ViewMouseButton::Right) {
    if (v.ToolMode != ToolSelect)
      a.TakeTool = ToolSelect;
    else
      a.ShowCameraMenu = true;
    // Returns before the held button and positions are touched, so a right press during a left
    // drag leaves that drag as it was.
    return a;
  }
  if (button == ViewMouseButton::Left) {
    a.GrabCursor = v.ToolMode == ToolPan;
    v.HeldButton = 1;
    a.BrushBegin = v.ToolMode == ToolBrush && Editing(v);
    // Decided once at the press: letting go of Alt during the drag does not turn the lasso back
    // into a pick. The outline is cleared on every left press, whatever the tool, so an earlier
    // one does not linger.
    v.LassoHeld = v.ToolMode == ToolLasso || (v.ToolMode == ToolSelect && alt);
    v.Lasso.clear();
    if (v.LassoHeld) v.Lasso.push_back({x, y});
  } else if (button == ViewMouseButton::Middle) {
    a.GrabCursor = true;
    v.HeldButton = 4;
  } else {
    return a;
  }
  // The mouse position must start at the press, or the first move would measure from wherever the
  // pointer was last seen and the view would jump.
  v.PressX = v.MouseX = x;
  v.PressY = v.MouseY = y;
  a.Redraw = true;
  return a;
}

ViewMouseAction ViewMouseMove(ViewState& v, float x, float y) {
  if (v.HeldButton == 1) {
    // Vertical movement is the first argument here and horizontal the second, the reverse of Pan.
    if (v.ToolMode == ToolArcrot) Rotate(v, y - v.MouseY, x - v.MouseX);
    if (v.ToolMode == ToolPan) Pan(v, x - v.MouseX, y - v.MouseY);
    if (v.ToolMode == ToolZoom) Zoom(v, (y - v.MouseY) / 100);
  }
  if (v.HeldButton == 4) Pan(v, x - v.MouseX, y - v.MouseY);
  ViewMouseAction a;
  if (v.HeldButton == 1 && v.LassoHeld) ExtendLasso(v, x, y);
  a.Brush = v.HeldButton == 1 && v.ToolMode == ToolBrush && Editing(v);
  // The brush's circle follows the pointer even while no button is held.
  a.Redraw = v.HeldButton > 0 || (v.ToolMode == ToolBrush && Editing(v));
  // Stored only after the movements above have used the old position, so each move adds just its
  // own step.
  v.MouseX = x;
  v.MouseY = y;
  return a;
}

// The button let go is not passed in, so any release ends the hold; what it meant is read from
// HeldButton.
ViewMouseAction ViewMouseUp(ViewState& v, float x, float y) {
  ViewMouseAction a;
  a.PanCursor = v.ToolMode == ToolPan;
  const bool left = v.HeldButton == 1 && Editing(v);
  a.Pick = left && v.ToolMode == ToolSelect && !v.LassoHeld;
  a.Lasso = left && v.LassoHeld;
  a.Fill = left && v.ToolMode == ToolFill;
  // Unlike the other tools, this does not ask for the Editing tab, so a stroke is still closed if
  // the tab changed during it. A caller can therefore get BrushEnd without a BrushBegin.
  a.BrushEnd = v.HeldButton == 1 && v.ToolMode == ToolBrush;
  if (v.HeldButton == 1 && v.LassoHeld) ExtendLasso(v, x, y);
  // Cleared only after Pick and Lasso were worked out from it. The outline itself stays in the
  // state for the caller to use.
  v.LassoHeld = false;
  // After panning with the middle button the tool's own cursor comes back.
  if (v.HeldButton == 4) a.TakeTool = v.ToolMode;
  v.HeldButton = 0;
  v.MouseX = x;
  v.MouseY = y;
  a.Redraw = true;
  return a;
}

void ViewWheelZoom(ViewState& view, int32_t notches) {
  // One positive notch gives -0.1, the same amount as dragging the zoom tool ten pixels up.
  Zoom(view, static_cast<float>(-notches) * 0.1f);
}

}  // namespace kav
