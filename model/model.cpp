/*
 * Resets a model, starts skins with unassigned vertices, counts vertices per bone, and derives
 * joint numbers from bone names; the number and its rounding test share one reading, so they
 * cannot disagree.
 */
#include "model/model.h"

#include <algorithm>
#include <cmath>

#include "model/strings.h"

namespace kav {

void ClearModel(Model& model) {
  model.FormatVersion.clear();
  model.Meshes.Clear();
  model.Bones.Clear();
  model.Materials.Clear();
  model.Instances.Clear();
}

void MakeSkin(Model& model, int32_t meshIndex) {
  Mesh* mesh = model.Meshes.At(meshIndex);
  if (!mesh || mesh->IsSkin) return;
  mesh->IsSkin = true;
  // Emptied first so that no earlier assignment survives the resize.
  mesh->VertexBones.Clear();
  mesh->VertexBones.Resize(mesh->VertexCount(), 0);
}

namespace {

// Two characters read as at most 99 and at least -9, so the number always fits.
double JointReading(std::string_view boneName) {
  // Shorter names are taken whole; "Spine.7" gives ".7", read as 0.7 and rounded to 1, while
  // "Head" gives "ad", read as 0.
  const size_t take = std::min<size_t>(2, boneName.size());
  return ReadNumber(boneName.substr(boneName.size() - take));
}

}  // namespace

int16_t JointNumber(std::string_view boneName) {
  return static_cast<int16_t>(std::nearbyint(JointReading(boneName)));
}

bool JointNumberIsRounded(std::string_view boneName) {
  const double reading = JointReading(boneName);
  return reading != std::nearbyint(reading);
}

int32_t CountBoneVertices(const Model& model, int32_t meshIndex, int32_t bone) {
  const Mesh* mesh = model.Meshes.At(meshIndex);
  if (!mesh) return 0;
  // With VertexBones empty this is 0, even for bone 0.
  return static_cast<int32_t>(
      std::count(mesh->VertexBones.begin(), mesh->VertexBones.end(), static_cast<int16_t>(bone)));
}

}  // namespace kav
