#pragma once
// What the bone lists of the Editing panel and the bone chooser show, as plain data.
#include <cstdint>
#include <string>
#include <vector>

#include "model/model.h"
#include "weights/edit_state.h"

namespace kav {

// One line of a bone list: its text and its item data (the bone index, 0 for "NONE").
struct BoneListLine {
  std::string Text;
  int16_t ItemData = 0;
  bool operator==(const BoneListLine&) const = default;
};

// The alias when the "Bone Alias Names" option is on and the bone has one, else the name.
const std::string& BoneDisplayName(const Bone& bone, bool useAliases);

// "NONE", then every bone of the kind (shadow bones for shadowList, the others otherwise) in
// bone-index order.
std::vector<BoneListLine> BoneListLines(const Model& model, bool shadowList, bool useAliases);

// The row whose item data is the bone; -1 when no row carries it.
int32_t RowOfBone(const std::vector<BoneListLine>& lines, int16_t bone);

// The status text of ShowBoneCount: the edited mesh's count for the active bone (0 when no mesh
// is edited), " verts assigned to bone " and the bone number.
std::string BoneCountText(const Model& model, const EditState& edit);

}  // namespace kav
