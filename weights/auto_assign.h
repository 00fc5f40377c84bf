#pragma once
// Tools > "Auto-Assign Weights...": the vertices of a skin mesh get a bone by rule, as a first
// assignment to correct by hand. Two rules: the nearest skin bone point (the default), or the
// bone whose stretch of the skeleton a vertex lies along (weights/skeleton_assign.h).
#include <cstdint>
#include <string>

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

enum class AutoAssignMethod {
  NearestBonePoint,  // "Nearest bone point"
  AlongSkeleton,     // "Along the skeleton"
};

struct AutoAssignOptions {
  AutoAssignMethod Method = AutoAssignMethod::NearestBonePoint;
  // "Assign every vertex, not only unassigned ones".
  bool AllVertices = false;
  // Along the skeleton: pairs bones by position when the alias files name no partners.
  float MirrorBoneThreshold = 0.01f;
  // Along the skeleton: points of separate pieces this close take one bone.
  float MirrorVertexThreshold = 0.01f;
};

// The status and log line after a run: "Auto-assigned N vertices along the skeleton." or
// "Auto-assigned N vertices to the nearest bone point.".
std::string AutoAssignReportText(AutoAssignMethod method, int32_t assigned);

// Steps 1 to 3 alone: NoMesh, NoBones or NotSkin (with its message), or Done when the mesh can
// be assigned; the window asks for the method only then.
AutoAssignResult CheckAutoAssign(const Model& model, Ui& ui, int32_t mesh);

// mesh is the answer of ChooseMesh(0). Bone positions are placed into the mesh's space with
// the current skin's SkinOffset and SkinScale, whichever mesh is chosen. Vertices that have a
// bone are never changed; a vertex farther than 1000000 from every skin bone (or with a
// position that is not a number) stays unassigned. The caller redraws.
//
// The options choose the rule and whether vertices that have a bone are assigned anew. Along
// the skeleton, a mesh of the shadow model is assigned to the shadow bones it is made for,
// where the nearest-point rule gives every mesh skin bones. assigned (when given) receives
// the number of vertices that were given a bone.
AutoAssignResult AutoAssign(ModelEdit& edit, const EditState& state, Ui& ui, int32_t mesh,
                            const AutoAssignOptions& options = {}, int32_t* assigned = nullptr);

// The nearest skin bone of a point in the skin mesh's space, 0 when none lies within 1000000.
int16_t NearestSkinBone(const Model& model, const EditState& state, const Vec3& point);

}  // namespace kav
