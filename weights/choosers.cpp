/*
 * Builds the chooser lists, hands them to the caller's Choosers and reduces whatever comes back to
 * a usable row or mode, with -1 or Cancel for everything else.
 */
#include "weights/choosers.h"

#include "weights/bone_lists.h"

namespace kav {
namespace {

// With 4 lines, rows 0 to 3 pass, while 4 and -5 both become -1.
int32_t InList(int32_t row, size_t lineCount) {
  return row >= 0 && static_cast<size_t>(row) < lineCount ? row : -1;
}

}  // namespace

std::vector<std::string> BoneChooserLines(const Model& model, bool useAliases) {
  std::vector<std::string> lines{"NONE"};
  // Leaving out a bone here would shift later rows away from their bone numbers.
  for (const Bone& bone : model.Bones) lines.push_back(BoneDisplayName(bone, useAliases));
  return lines;
}

std::vector<std::string> MeshChooserLines(const Model& model) {
  std::vector<std::string> lines{"NONE"};
  for (const Mesh& mesh : model.Meshes) lines.push_back(mesh.Name);
  return lines;
}

int32_t ChooseBone(Choosers& choosers, const Model& model, bool useAliases, int32_t current) {
  std::vector<std::string> lines = BoneChooserLines(model, useAliases);
  // The check runs both ways: a current bone outside the list opens the chooser with -1, and the
  // answer is tested against the same lines.
  return InList(choosers.ShowBoneChooser(lines, InList(current, lines.size())), lines.size());
}

int32_t ChooseMesh(Choosers& choosers, const Model& model, int32_t current) {
  std::vector<std::string> lines = MeshChooserLines(model);
  return InList(choosers.ShowMeshChooser(lines, InList(current, lines.size())), lines.size());
}

WeightsMode ChooseWeightsMode(Choosers& choosers) {
  WeightsMode mode = choosers.ShowWeightsChooser();
  // The enum can carry a number without a name, such as 3, which also becomes Cancel.
  return mode == WeightsMode::ByIndex || mode == WeightsMode::ByPosition ? mode
                                                                         : WeightsMode::Cancel;
}

int32_t ChooserResult(bool ok, int32_t selectedRow) {
  return ok && selectedRow >= 0 ? selectedRow : -1;
}

WeightsMode WeightsChooserResult(bool ok, int32_t chosenOption) {
  if (!ok) return WeightsMode::Cancel;
  if (chosenOption == 0) return WeightsMode::ByIndex;
  if (chosenOption == 1) return WeightsMode::ByPosition;
  return WeightsMode::Cancel;
}

}  // namespace kav
