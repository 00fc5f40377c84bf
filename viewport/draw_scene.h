#pragma once
// What a drawing pass reads: the model, the editing state, the view flags and the textures.
#include "model/model.h"
#include "viewport/texture_table.h"
#include "viewport/view_state.h"
#include "weights/edit_state.h"

namespace kav {

// How the passes hand their geometry to the library: vertex arrays, one draw call per run, or
// one call per corner inside begin/end pairs. Both draw the same pixels; the second is kept to
// prove it.
enum class DrawPath { Arrays, Immediate };

struct DrawScene {
  const Model& TheModel;
  const EditState& Edit;
  const ViewState& View;
  const TextureTable* Textures = nullptr;  // none: every material draws untextured
  DrawPath Path = DrawPath::Arrays;
  // The context's program for round vertex points; 0: point sprites.
  uint32_t PointProgram = 0;
};

}  // namespace kav
