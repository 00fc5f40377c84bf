#pragma once
// Tools > "Auto-Assign Weights...": every unassigned vertex of a skin mesh gets the nearest skin
// bone, as a first rough assignment to correct by hand.
#include <cstdint>

#include "platform/ui.h"
#include "weights/edit_state.h"
#include "weights/model_edit.h"

namespace kav {

enum class AutoAssignResult {
  NoMesh,   // the chooser was cancelled or gave "NONE": nothing is said or done
  NoBones,  // "No boned found to assign."
  NotSkin,  // "Mesh is not a skin."
  Done,
};

// mesh is the answer of ChooseMesh(0). Bone positions are placed into the mesh's space with
// the current skin's SkinOffset and SkinScale, whichever mesh is chosen. Vertices that have a
// bone are never changed; a vertex farther than 1000000 from every skin bone (or with a
// position that is not a number) stays unassigned. The caller redraws.
AutoAssignResult AutoAssign(ModelEdit& edit, const EditState& state, Ui& ui, int32_t mesh);

// The nearest skin bone of a point in the skin mesh's space, 0 when none lies within 1000000.
int16_t NearestSkinBone(const Model& model, const EditState& state, const Vec3& point);

}  // namespace kav
