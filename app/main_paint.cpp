// frmMain: the Editing tab's painting tools (brush, fill, lasso), framing the camera, Find
// Unassigned, and the model as the view shows it while bones are hidden.
#include <algorithm>
#include <cmath>

#include "app/gl_view.h"
#include "app/main_window.h"
#include "editor/commands.h"
#include "viewport/frame_camera.h"
#include "viewport/hidden_bones.h"
#include "viewport/pick_tools.h"

namespace kav {

const Model& frmMain::ShownModel() {
  // The posed model (the model itself in the bind pose), less the hidden bones' parts.
  return VisibleModel(pose_->Shown(), state_.Edit.EditedMesh(state_.TheModel), state_.View,
                      shownModel_);
}

void frmMain::PaintAt(const ViewMouseAction& a, float x, float y) {
  if (!state_.GLReady || !state_.Doc.FileOpen) return;
  const int16_t mesh = state_.Edit.EditedMesh(state_.TheModel);
  if (a.BrushBegin) BeginBrushStroke(doc_.Commands());
  if (a.BrushBegin || a.Brush || a.Fill || a.Lasso) {
    const DrawScene scene{ShownModel(), state_.Edit, state_.View, &textures_.Table()};
    picMain_->makeCurrent();
    if (a.BrushBegin || a.Brush) {
      BrushVertices(doc_.Commands(), PickInCircle(scene, state_.GL, mesh, x, y, state_.View.BrushRadius));
    } else if (a.Fill) {
      const int32_t vertex = PickNearest(scene, state_.GL, mesh, x, y);
      picMain_->doneCurrent();
      if (vertex > 0) FillFromVertex(doc_.Commands(), vertex);
      picMain_->makeCurrent();
    } else {
      AssignVertices(doc_.Commands(), PickInOutline(scene, state_.GL, mesh, state_.View.Lasso));
      state_.View.Lasso.clear();
    }
    picMain_->doneCurrent();
  }
  if (a.BrushEnd) EndBrushStroke(doc_.Commands());
  // A stroke shows each move at once; the step and its notice come with the release.
  if (a.Brush || a.BrushBegin) RenderFrame();
}

namespace {

// What the view shows of the model: the edited mesh in the Editing tab, the skin otherwise.
int32_t ShownMesh(const Model& model, const EditState& edit, const ViewState& view) {
  return view.ActiveTab == 1 ? edit.EditedMesh(model) : model.SkinMesh;
}

// A tenth of the mesh's size: a single vertex framed alone still shows its surroundings.
float NeighbourhoodOf(const Mesh& m) {
  float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
  for (const Vec3& p : m.Vertices) {
    const float q[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 3; ++k)
      if (std::isfinite(q[k])) lo[k] = std::min(lo[k], q[k]), hi[k] = std::max(hi[k], q[k]);
  }
  float size = 0;
  for (int k = 0; k < 3; ++k) size = std::max(size, hi[k] - lo[k]);
  return std::isfinite(size) ? size / 10 : 0.1f;
}

}  // namespace

void frmMain::FrameModel() {
  if (!state_.Doc.FileOpen) return;
  const Model& model = ShownModel();
  std::vector<Vec3> points;
  if (const Mesh* m = model.Meshes.At(ShownMesh(model, state_.Edit, state_.View)))
    points = m->Vertices.Raw();
  else
    for (const Mesh& m : model.Meshes)
      points.insert(points.end(), m.Vertices.begin(), m.Vertices.end());
  if (FrameCameraOn(state_.View, state_.GL.AspectRatio, points, 0.01f)) RenderFrame();
}

void frmMain::FindUnassigned() {
  const int16_t mesh = state_.Edit.EditedMesh(state_.TheModel);
  const Mesh* m = state_.TheModel.Meshes.At(mesh);
  if (!state_.Doc.FileOpen || !m || !m->IsSkin) {
    report_->SetStatus("toolhelp", "No mesh is edited.");
    return;
  }
  std::vector<Vec3> points;
  for (int32_t v = 1; v <= m->VertexCount(); ++v)
    if (m->VertexBones[v] < 1) points.push_back(m->Vertices[v]);
  report_->SetStatus("toolhelp", std::to_string(points.size()) + " unassigned vertices");
  if (points.empty()) return;
  // They are shown where they are, so the Editing tab is where this looks.
  if (state_.View.ActiveTab != 1) tabMain_->setCurrentIndex(1);
  FrameCameraOn(state_.View, state_.GL.AspectRatio, points, NeighbourhoodOf(*m));
  state_.View.MarkUnassigned = true;
  RenderFrame();
}

}  // namespace kav
