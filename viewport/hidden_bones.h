#pragma once
// Hide and isolate: the vertices of hidden bones, and every face that touches one, are left out
// of the Editing tab's view and of picking, so that the user reaches the parts inside. Drawing
// and picking both work on a copy of the model in which the edited mesh's hidden vertices lie
// nowhere (a position that is no number is never drawn or found) and their faces are gone;
// the model itself stays as it is.
#include <cstdint>

#include "model/model.h"
#include "viewport/view_state.h"

namespace kav {

bool BoneHidden(const ViewState& view, int32_t bone);
bool AnyBoneHidden(const ViewState& view);

// The model as the Editing tab shows it: the model itself when nothing is hidden or another tab
// is shown, else scratch, made the copy described above for the given mesh.
const Model& VisibleModel(const Model& model, int32_t mesh, const ViewState& view, Model& scratch);

// Hide: the bones are hidden (as well as those already). Hide Others: all bones but these.
// Show All: none.
void HideBones(ViewState& view, int32_t boneCount, const std::vector<int16_t>& bones);
void HideOtherBones(ViewState& view, int32_t boneCount, const std::vector<int16_t>& bones);
void ShowAllBones(ViewState& view);

}  // namespace kav
