/*
 * Keeps one hidden flag per bone in the view and derives from the flags a model without the hidden
 * parts. Slot 0 stands for vertices without a bone, and an empty list hides nothing.
 */
#include "viewport/hidden_bones.h"

#include <algorithm>
#include <limits>

namespace kav {

bool BoneHidden(const ViewState& view, int32_t bone) {
  // A bone past the end of the list counts as visible.
  return bone >= 0 && static_cast<size_t>(bone) < view.HiddenBones.size() &&
         view.HiddenBones[static_cast<size_t>(bone)];
}

bool AnyBoneHidden(const ViewState& view) {
  return std::any_of(view.HiddenBones.begin(), view.HiddenBones.end(), [](char h) { return h; });
}

// The result refers to model or to scratch, so both must outlive its use.
const Model& VisibleModel(const Model& model, int32_t mesh, const ViewState& view, Model& scratch) {
  const Mesh* m = model.Meshes.At(mesh);
  if (view.ActiveTab != 1 || !m || !m->IsSkin || !AnyBoneHidden(view)) return model;
  scratch = model;
  Mesh& shown = scratch.Meshes[mesh];
  const float nowhere = std::numeric_limits<float>::quiet_NaN();
  std::vector<char> hidden(static_cast<size_t>(shown.VertexCount()) + 1, 0);
  for (int32_t v = 1; v <= shown.VertexCount(); ++v) {
    if (!BoneHidden(view, shown.VertexBones.IsValid(v) ? shown.VertexBones[v] : 0)) continue;
    hidden[static_cast<size_t>(v)] = 1;
    shown.Vertices[v] = Vec3{nowhere, nowhere, nowhere};
  }
  auto touches = [&](const Face& f) {
    for (int16_t c : f.VertexIndex)
      if (c >= 1 && c <= shown.VertexCount() && hidden[static_cast<size_t>(c)]) return true;
    return false;
  };
  // Vertices keep their places, so remaining indices stay right: with vertex 2 hidden, face 1,2,4
  // goes and 1,3,4 stays.
  std::erase_if(shown.Faces.Raw(), touches);
  return scratch;
}

void HideBones(ViewState& view, int32_t boneCount, const std::vector<int16_t>& bones) {
  view.HiddenBones.resize(static_cast<size_t>(std::max(boneCount, 0)) + 1, 0);
  for (int16_t b : bones)
    if (b >= 0 && b <= boneCount) view.HiddenBones[static_cast<size_t>(b)] = 1;
}

void HideOtherBones(ViewState& view, int32_t boneCount, const std::vector<int16_t>& bones) {
  // Slot 0 is set as well: with 3 bones and only bone 2 given, 0, 1 and 3 are hidden.
  view.HiddenBones.assign(static_cast<size_t>(std::max(boneCount, 0)) + 1, 1);
  for (int16_t b : bones)
    if (b >= 0 && b <= boneCount) view.HiddenBones[static_cast<size_t>(b)] = 0;
}

void ShowAllBones(ViewState& view) { view.HiddenBones.clear(); }

}  // namespace kav
