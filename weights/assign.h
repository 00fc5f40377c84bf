#pragma once
// The hand operations on a mesh's bone assignments. Each changes the model only through the
// given edit, so the caller can keep an undo step around it.
#include <cstdint>
#include <string>

#include "platform/ui.h"
#include "weights/edit_state.h"
#include "weights/model_edit.h"

namespace kav {

// Why the mesh's vertices cannot take the bone, or empty when they can (or the mesh is not
// valid, so nothing would move). The file keeps a vertex's bone as a joint number, which each
// skeleton reads as its own bone: a shadow mesh keeps shadow bones and every other mesh skin
// bones, or the bone would come back as another one. The bone is named by its display name.
std::string BoneKindRefusal(const Model& model, int32_t mesh, int32_t bone, bool useAliases);

// Picking's assignment: the vertex gets the active bone (0 unassigns).
void AssignVertex(ModelEdit& edit, const EditState& state, int32_t mesh, int32_t vertex);

// Every vertex of the mesh on bone `from` goes to bone `to`; nothing when the mesh is not valid.
void ReassignVertices(ModelEdit& edit, int32_t mesh, int16_t from, int16_t to);
// Vertices on a go to b and those on b to a, each vertex tested once.
void SwapVertices(ModelEdit& edit, int32_t mesh, int16_t a, int16_t b);
// Every vertex of the mesh becomes unassigned.
void UnassignAll(ModelEdit& edit, int32_t mesh);

// The "Unassign" button: the active bone's vertices of the edited mesh lose their bone; with
// "NONE" active, every vertex does after the user says Yes.
void UnassignBone(ModelEdit& edit, const EditState& state, Ui& ui);

}  // namespace kav
