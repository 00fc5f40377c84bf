/*
 * Gives vertices without a bone the closest non-shadow bone. AutoAssign checks the mesh, the bone
 * count and the skin flag in that order, then asks NearestSkinBone about each vertex whose bone is
 * 0 and writes the answer through the edit. The search reads only bones, offset and scale, so
 * assignments made earlier in the loop do not affect later ones.
 */
#include "weights/auto_assign.h"

#include <algorithm>
#include <cmath>

namespace kav {

int16_t NearestSkinBone(const Model& model, const EditState& state, const Vec3& point) {
  int16_t best = 0;
  float bestDistance = 1000000.0f;
  const int32_t count = std::min(model.BoneCount(), MaxListEntries);
  for (int32_t b = 1; b <= count; ++b) {
    const Bone& bone = model.Bones[b];
    if (bone.IsShadow) continue;
    // The offset is added before scaling: with offset -10 and scale 0.5, a bone at x 14 lands at
    // (-10 + 14) * 0.5 = 2.
    const float px = (state.SkinOffset.x + bone.Position.x) * state.SkinScale;
    const float py = (state.SkinOffset.y + bone.Position.y) * state.SkinScale;
    const float pz = (state.SkinOffset.z + bone.Position.z) * state.SkinScale;
    const double dx = static_cast<double>(px) - point.x;
    const double dy = static_cast<double>(py) - point.y;
    const double dz = static_cast<double>(pz) - point.z;
    // A distance that is not a number fails the comparison, so such a bone is never chosen.
    const float d = static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
    // The comparison is strict, so of equally distant bones the lowest index wins.
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int16_t>(b);
    }
  }
  return best;
}

AutoAssignResult AutoAssign(ModelEdit& edit, const EditState& state, Ui& ui, int32_t mesh) {
  const Model& model = edit.Target();
  // Tested first, so a cancelled chooser stays silent even on a model without bones.
  if (!model.IsValidMesh(mesh)) return AutoAssignResult::NoMesh;
  if (model.BoneCount() < 1) {
    ui.MessageBox("No boned found to assign.", MsgIcon::Exclamation, MsgButtons::Ok);
    return AutoAssignResult::NoBones;
  }
  const Mesh& m = model.Meshes[mesh];
  if (!m.IsSkin) {
    ui.MessageBox("Mesh is not a skin.", MsgIcon::Exclamation, MsgButtons::Ok);
    return AutoAssignResult::NotSkin;
  }
  for (int32_t v = 1; v <= m.VertexCount(); ++v) {
    const int16_t* bone = m.VertexBones.At(v);
    if (!bone || *bone != 0) continue;
    const int16_t best = NearestSkinBone(model, state, m.Vertices[v]);
    if (best != 0) edit.SetVertexBone(mesh, v, best);
  }
  return AutoAssignResult::Done;
}

}  // namespace kav
