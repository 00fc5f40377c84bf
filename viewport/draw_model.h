#pragma once
// Where the open model enters the frame. The mesh passes are not written yet: DrawModel
// draws nothing, so the view shows the grid and the labels only.
#include "model/model.h"
#include "viewport/view_state.h"
#include "weights/edit_state.h"

namespace kav {

void DrawModel(const Model& model, const EditState& edit, const ViewState& view);

}  // namespace kav
