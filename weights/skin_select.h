#pragma once
// Making a mesh the skin or the shadow skin: the end of every load, the two "Select ... Mesh"
// buttons and the New dialog come through here.
#include <functional>

#include "model/vhm_reader.h"
#include "platform/ui.h"
#include "weights/edit_state.h"

namespace kav {

void SelectSkinMesh(Model& model, EditState& edit, Ui& ui, int16_t mesh);
void SelectShadowMesh(Model& model, Ui& ui, int16_t mesh);

// The loader's view of the two routines, redrawing after each.
class MeshSelection : public SkinSelector {
 public:
  MeshSelection(Model& model, EditState& edit, Ui& ui, std::function<void()> redraw = {})
      : model_(model), edit_(edit), ui_(ui), redraw_(std::move(redraw)) {}
  void SelectSkinMesh(int16_t mesh) override;
  void SelectShadowMesh(int16_t mesh) override;

 private:
  Model& model_;
  EditState& edit_;
  Ui& ui_;
  std::function<void()> redraw_;
};

}  // namespace kav
