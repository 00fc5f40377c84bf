#pragma once
// The one place that decides colour, texture and lighting state for what is drawn next.
#include <cstdint>

#include "model/model.h"
#include "viewport/view_state.h"

namespace kav {

// Index 0 or any index outside the materials means no material (pink).
void SetMaterial(const Model& model, const ViewState& view, int32_t index);

}  // namespace kav
