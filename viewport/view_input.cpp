#include "viewport/view_keys.h"

namespace kav {
namespace {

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
    case KeyCode::F11:
      return {ViewKeyAct::Console};
    default:
      return {};
  }
}

}  // namespace kav
