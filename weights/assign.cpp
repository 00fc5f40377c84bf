/*
 * Checks and carries out bone assignments made by hand. Every change goes through the edit's
 * SetVertexBone, while the mesh is read from the edit's own target model. Vertices count from 1,
 * and bone 0 means unassigned.
 */
#include "weights/assign.h"

#include "model/strings.h"
#include "weights/bone_lists.h"

namespace kav {

std::string BoneKindRefusal(const Model& model, int32_t mesh, int32_t bone, bool useAliases) {
  if (!model.Meshes.At(mesh) || !model.IsValidBone(bone)) return {};
  // A mesh that serves as both skin and shadow mesh counts as a skin mesh.
  const bool shadowMesh = mesh == model.ShadowMesh && mesh != model.SkinMesh;
  const Bone& b = model.Bones[bone];
  if (b.IsShadow == shadowMesh) return {};
  // The two kinds differ at this point, so the mesh's kind alone settles the bone's.
  return "bone " + QuoteForMessage(BoneDisplayName(b, useAliases)) + " is a " +
         (shadowMesh ? "skin bone; the shadow mesh takes shadow bones"
                     : "shadow bone; the skin mesh takes skin bones");
}

void AssignVertex(ModelEdit& edit, const EditState& state, int32_t mesh, int32_t vertex) {
  edit.SetVertexBone(mesh, vertex, state.ActiveBone);
}

void ReassignVertices(ModelEdit& edit, int32_t mesh, int16_t from, int16_t to) {
  const Mesh* m = edit.Target().Meshes.At(mesh);
  if (!m) return;
  for (int32_t v = 1; v <= m->VertexBones.Count(); ++v)
    if (m->VertexBones[v] == from) edit.SetVertexBone(mesh, v, to);
}

void SwapVertices(ModelEdit& edit, int32_t mesh, int16_t a, int16_t b) {
  const Mesh* m = edit.Target().Meshes.At(mesh);
  if (!m || a == b) return;
  // One pass decides each vertex by the bone it had. Swapping 2 and 5 with two reassignments would
  // first move all of 2 to 5, then bring everything back to 2.
  for (int32_t v = 1; v <= m->VertexBones.Count(); ++v) {
    int16_t bone = m->VertexBones[v];
    if (bone == a)
      edit.SetVertexBone(mesh, v, b);
    else if (bone == b)
      edit.SetVertexBone(mesh, v, a);
  }
}

void UnassignAll(ModelEdit& edit, int32_t mesh) {
  const Mesh* m = edit.Target().Meshes.At(mesh);
  if (!m) return;
  for (int32_t v = 1; v <= m->VertexBones.Count(); ++v)
    if (m->VertexBones[v] != 0) edit.SetVertexBone(mesh, v, 0);
}

void UnassignBone(ModelEdit& edit, const EditState& state, Ui& ui) {
  const int16_t mesh = state.EditedMesh(edit.Target());
  if (!edit.Target().IsValidMesh(mesh)) return;
  // An active bone is unassigned without a question. With none active, No and Cancel both leave
  // the mesh unchanged.
  if (state.ActiveBone != 0) {
    ReassignVertices(edit, mesh, state.ActiveBone, 0);
    return;
  }
  MsgAnswer answer = ui.MessageBox("No bone selected, would you like to unassign all bones?",
                                   MsgIcon::Question, MsgButtons::YesNoCancel);
  if (answer == MsgAnswer::Yes) UnassignAll(edit, mesh);
}

}  // namespace kav
