/*
 * Gives the vertices of a skin mesh a bone by one of two rules. The mesh is checked first, with a
 * message where it cannot be assigned; then either the skeleton rule works out all vertices in one
 * call, or the nearest bone point is searched for each vertex in turn. Both paths filter vertices
 * the same way, write through the edit and count what they set.
 */
#include "weights/auto_assign.h"

#include <algorithm>
#include <cmath>

#include "weights/skeleton_assign.h"

namespace kav {

int16_t NearestSkinBone(const Model& model, const EditState& state, const Vec3& point) {
  int16_t best = 0;
  float bestDistance = 1000000.0f;
  // Bones past the list limit are not considered.
  const int32_t count = std::min(model.BoneCount(), MaxListEntries);
  for (int32_t b = 1; b <= count; ++b) {
    const Bone& bone = model.Bones[b];
    if (bone.IsShadow) continue;
    // The offset is added before scaling: position 2 with offset 1 and scale 10 lands at 30.
    const float px = (state.SkinOffset.x + bone.Position.x) * state.SkinScale;
    const float py = (state.SkinOffset.y + bone.Position.y) * state.SkinScale;
    const float pz = (state.SkinOffset.z + bone.Position.z) * state.SkinScale;
    const double dx = static_cast<double>(px) - point.x;
    const double dy = static_cast<double>(py) - point.y;
    const double dz = static_cast<double>(pz) - point.z;
    // A distance that is not a number fails the comparison, so such a bone is never chosen.
    const float d = static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
    // Strictly less, so of two bones equally near the lower index wins, and one at exactly 1000000
    // is not taken.
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int16_t>(b);
    }
  }
  return best;
}

std::string AutoAssignReportText(AutoAssignMethod method, int32_t assigned) {
  return "Auto-assigned " + std::to_string(assigned) + (assigned == 1 ? " vertex " : " vertices ") +
         (method == AutoAssignMethod::AlongSkeleton ? "along the skeleton."
                                                    : "to the nearest bone point.");
}

AutoAssignResult CheckAutoAssign(const Model& model, Ui& ui, int32_t mesh) {
  // This test has to come first, since the mesh is indexed further down.
  if (!model.IsValidMesh(mesh)) return AutoAssignResult::NoMesh;
  if (model.BoneCount() < 1) {
    ui.MessageBox("No boned found to assign.", MsgIcon::Exclamation, MsgButtons::Ok);
    return AutoAssignResult::NoBones;
  }
  if (!model.Meshes[mesh].IsSkin) {
    ui.MessageBox("Mesh is not a skin.", MsgIcon::Exclamation, MsgButtons::Ok);
    return AutoAssignResult::NotSkin;
  }
  return AutoAssignResult::Done;
}

AutoAssignResult AutoAssign(ModelEdit& edit, const EditState& state, Ui& ui, int32_t mesh,
                            const AutoAssignOptions& options, int32_t* assigned) {
  // Set before any check, so a refused run reports 0.
  if (assigned) *assigned = 0;
  const Model& model = edit.Target();
  if (const AutoAssignResult r = CheckAutoAssign(model, ui, mesh); r != AutoAssignResult::Done)
    return r;
  const Mesh& m = model.Meshes[mesh];
  int32_t count = 0;
  // A vertex without an entry in the bone list is passed over, even when all vertices are asked
  // for.
  auto wanted = [&](int32_t v) {
    const int16_t* bone = m.VertexBones.At(v);
    return bone && (options.AllVertices || *bone == 0);
  };
  if (options.Method == AutoAssignMethod::AlongSkeleton) {
    SkeletonAssignSettings settings;
    settings.MirrorThreshold = options.MirrorBoneThreshold;
    settings.MirrorVertexThreshold = options.MirrorVertexThreshold;
    const SkeletonAssignment result = AssignAlongSkeleton(model, state, mesh, settings);
    for (int32_t v = 1; v <= m.VertexCount(); ++v) {
      // The result counts from 0 and the mesh from 1, so vertex 1 reads element 0. A 0 in it means
      // no bone was found, and the vertex keeps what it had.
      const int16_t best = result.Bones[static_cast<size_t>(v - 1)];
      if (!wanted(v) || best == 0) continue;
      edit.SetVertexBone(mesh, v, best);
      ++count;
    }
  } else {
    for (int32_t v = 1; v <= m.VertexCount(); ++v) {
      if (!wanted(v)) continue;
      const int16_t best = NearestSkinBone(model, state, m.Vertices[v]);
      if (best == 0) continue;
      edit.SetVertexBone(mesh, v, best);
      ++count;
    }
  }
  // Counts vertices set, including those that already had the same bone when all vertices are
  // assigned anew.
  if (assigned) *assigned = count;
  return AutoAssignResult::Done;
}

}  // namespace kav
