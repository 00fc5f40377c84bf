/*
 * Makes a mesh the model's skin or shadow skin, and warns the user when no instance carries the
 * mesh's name. Selecting a skin also sets the offset and scale in the edit state to undo the
 * instance's placement; a shadow selection leaves the edit state alone. MeshSelection forwards to
 * the free functions, then redraws.
 */
#include "weights/skin_select.h"

#include <cmath>

#include "model/strings.h"

namespace kav {
namespace {

// The first instance that places the mesh, or nullptr after telling the user there is none.
const Instance* PlacingInstance(const Model& model, Ui& ui, const Mesh& mesh) {
  for (const Instance& inst : model.Instances)
    if (inst.MeshName == mesh.Name) return &inst;
  ui.MessageBox("No instance with the name " + QuoteForMessage(mesh.Name) + " found.\n" +
                    "Please rename the skin to match the instance name.",
                MsgIcon::Exclamation, MsgButtons::Ok);
  return nullptr;
}

}  // namespace

void SelectSkinMesh(Model& model, EditState& edit, Ui& ui, int16_t mesh) {
  model.SkinMesh = mesh;
  if (!model.IsValidMesh(mesh)) {
    edit.SkinOffset = Vec3{};
    edit.SkinScale = 1.0f;
    return;
  }
  MakeSkin(model, mesh);
  const Instance* inst = PlacingInstance(model, ui, model.Meshes[mesh]);
  // Without an instance the offset and scale of the previous selection stay in place.
  if (!inst) return;
  edit.SkinOffset = Vec3{-inst->Position.x, -inst->Position.y, -inst->Position.z};
  // An instance scale of 4 gives 0.25; 0 gives infinity and an infinite scale gives 0, and both
  // fail the test below.
  float scale = 1.0f / inst->Scale;
  if (std::isfinite(scale) && scale != 0.0f) {
    edit.SkinScale = scale;
  } else {
    // A scale of 0 (or one too large to invert) cannot be viewed at its reciprocal.
    ui.MessageBox("The instance " + QuoteForMessage(inst->Name) + " has the scale " +
                      NumberText(inst->Scale) +
                      ", which cannot be inverted.\nThe view keeps its previous scale.",
                  MsgIcon::Exclamation, MsgButtons::Ok);
  }
}

void SelectShadowMesh(Model& model, Ui& ui, int16_t mesh) {
  model.ShadowMesh = mesh;
  if (!model.IsValidMesh(mesh)) return;
  MakeSkin(model, mesh);
  PlacingInstance(model, ui, model.Meshes[mesh]);
}

void MeshSelection::SelectSkinMesh(int16_t mesh) {
  // The kav:: is needed: an unqualified name would find this member instead of the free function.
  kav::SelectSkinMesh(model_, edit_, ui_, mesh);
  if (redraw_) redraw_();
}

void MeshSelection::SelectShadowMesh(int16_t mesh) {
  kav::SelectShadowMesh(model_, ui_, mesh);
  if (redraw_) redraw_();
}

}  // namespace kav
