#pragma once
// What a drawing pass reads: the model, the editing state, the view flags and the textures.
#include "model/model.h"
#include "viewport/texture_table.h"
#include "viewport/view_state.h"
#include "weights/edit_state.h"

namespace kav {

struct DrawScene {
  const Model& TheModel;
  const EditState& Edit;
  const ViewState& View;
  const TextureTable* Textures = nullptr;  // none: every material draws untextured
};

}  // namespace kav
