// frmMain: a select release in the view gives the vertices under it the active bone.
#include "app/gl_view.h"
#include "app/main_window.h"
#include "viewport/picking.h"

namespace kav {

void frmMain::PickAt(float x, float y) {
  const ViewState& v = state_.View;
  if (!state_.GLReady || !state_.Doc.FileOpen) return;
  // The same device pixels the select rectangle was drawn through.
  const PickArea area = DragPickArea(state_.GL, v.PressX, v.PressY, x, y);
  const int16_t mesh = state_.Edit.EditedMesh(state_.TheModel);
  picMain_->makeCurrent();
  std::vector<int32_t> found =
      PickVertices(DrawScene{ShownModel(), state_.Edit, state_.View, &textures_.Table()}, state_.GL,
                   mesh, area.X, area.Y, area.W, area.H);
  picMain_->doneCurrent();
  // One pick is one edit; the panel updates the status count.
  Editing().AssignPicked(found);
}

}  // namespace kav
