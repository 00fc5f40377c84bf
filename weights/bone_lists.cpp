/*
 * Turns bones into list rows and status text; BoneListLines leaves out bones of the other kind, so
 * a row number is not a bone number and RowOfBone has to search the item data.
 */
#include "weights/bone_lists.h"

namespace kav {

const std::string& BoneDisplayName(const Bone& bone, bool useAliases) {
  return useAliases && !bone.AliasName.empty() ? bone.AliasName : bone.Name;
}

std::vector<BoneListLine> BoneListLines(const Model& model, bool shadowList, bool useAliases) {
  std::vector<BoneListLine> lines{{"NONE", 0}};
  for (int32_t b = 1; b <= model.BoneCount(); ++b) {
    const Bone& bone = model.Bones[b];
    if (bone.IsShadow == shadowList)
      lines.push_back({BoneDisplayName(bone, useAliases), static_cast<int16_t>(b)});
  }
  return lines;
}

// If bone 2 of three is a shadow bone, the skin list carries 0, 1, 3: bone 3 is row 2 and bone 2
// gives -1.
int32_t RowOfBone(const std::vector<BoneListLine>& lines, int16_t bone) {
  for (size_t row = 0; row < lines.size(); ++row)
    if (lines[row].ItemData == bone) return static_cast<int32_t>(row);
  return -1;
}

std::string BoneCountText(const Model& model, const EditState& edit) {
  int32_t count = CountBoneVertices(model, edit.EditedMesh(model), edit.ActiveBone);
  return std::to_string(count) + " verts assigned to bone " + std::to_string(edit.ActiveBone);
}

}  // namespace kav
