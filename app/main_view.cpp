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

namespace kav {

void frmMain::SetCamera(int16_t cameraMode) {
  state_.View.CurrentCamera = cameraMode;
  for (int16_t i = 0; i < CameraCount; ++i) cameraEntries_[i]->setChecked(i + 1 == cameraMode);
  // The axis cameras cannot be orbited.
  if (cameraMode >= CameraFront) {
    if (state_.View.ToolMode == ToolArcrot) SetToolMode(ToolPan);
    toolAction_[ToolArcrot]->setEnabled(false);
  } else {
    toolAction_[ToolArcrot]->setEnabled(true);
  }
  RenderFrame();
}

void frmMain::SetToolMode(int16_t toolMode) {
  state_.View.ToolMode = toolMode;
  static const ToolPicture pictures[4] = {ToolPicture::Select, ToolPicture::Arcrot,
                                          ToolPicture::Pan, ToolPicture::Zoom};
  if (toolMode < 0 || toolMode > 3) return;
  picMain_->setCursor(ToolCursor(pictures[toolMode]));
  toolAction_[toolMode]->setChecked(true);
}

void frmMain::ViewWireframeCommand(bool wireframe) {
  state_.View.ViewWireframe = wireframe;
  Action("mnuViewWire")->setChecked(wireframe);
  Action("mnuViewSolid")->setChecked(!wireframe);
  Action("mnuViewIsolines")->setEnabled(!wireframe);
  Action("mnuViewCullVerts")->setEnabled(!wireframe);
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

void frmMain::ViewMouseDown(Qt::MouseButton button, float x, float y, const QPoint& globalPos) {
  ViewState& v = state_.View;
  if (button == Qt::RightButton) {
    if (v.ToolMode != ToolSelect)
      SetToolMode(ToolSelect);
    else
      mnuViewCamera_->popup(globalPos);
    return;
  }
  if (button == Qt::LeftButton) {
    if (v.ToolMode == ToolPan) picMain_->setCursor(ToolCursor(ToolPicture::PanGrab));
    v.HeldButton = 1;
  } else if (button == Qt::MiddleButton) {
    picMain_->setCursor(ToolCursor(ToolPicture::PanGrab));
    v.HeldButton = 4;
  } else {
    return;
  }
  v.PressX = v.MouseX = x;
  v.PressY = v.MouseY = y;
  RenderFrame();
}

void frmMain::ViewMouseMove(float x, float y) {
  ViewState& v = state_.View;
  if (v.HeldButton == 1) {
    if (v.ToolMode == ToolArcrot) Rotate(v, y - v.MouseY, x - v.MouseX);
    if (v.ToolMode == ToolPan) Pan(v, x - v.MouseX, y - v.MouseY);
    if (v.ToolMode == ToolZoom) Zoom(v, (y - v.MouseY) / 100);
  }
  if (v.HeldButton == 4) Pan(v, x - v.MouseX, y - v.MouseY);
  if (v.HeldButton > 0) RenderFrame();
  v.MouseX = x;
  v.MouseY = y;
}

void frmMain::ViewMouseUp(float x, float y) {
  ViewState& v = state_.View;
  if (v.ToolMode == ToolPan) picMain_->setCursor(ToolCursor(ToolPicture::Pan));
  if (v.HeldButton == 1 && v.ActiveTab == 1 && v.ToolMode == ToolSelect) PickAt(x, y);
  if (v.HeldButton == 4) SetToolMode(v.ToolMode);
  v.HeldButton = 0;
  v.MouseX = x;
  v.MouseY = y;
  RenderFrame();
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
  panel_.AssignPicked(found);
}

void frmMain::EnableFileEntries(bool saveSaveAsClose, bool revert) {
  for (const char* name : {"mnuFileSave", "mnuFileSaveAs", "mnuFileExportGltf",
                           "mnuFileImportGltfWeights", "mnuFileClose"})
    Action(name)->setEnabled(saveSaveAsClose);
  Action("mnuFileRevert")->setEnabled(revert);
}

}  // namespace kav
