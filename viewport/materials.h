#pragma once
// The one place that decides colour, texture and lighting state for what is drawn next, and
// the two lights that shade the model.
#include <cstdint>

#include "model/model.h"
#include "viewport/texture_table.h"
#include "viewport/view_state.h"

namespace kav {

// Index 0 or any index outside the materials means no material (pink). Without a texture table
// every material draws as one whose texture did not load.
void SetMaterial(const Model& model, const ViewState& view, const TextureTable* textures,
                 int32_t index);

// The light model and the two positional lights; given while the camera's view is loaded, so
// they turn with the model.
void SetupLights();

}  // namespace kav
