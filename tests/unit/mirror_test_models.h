#pragma once
// Small models built in code for the mirroring, alias and auto-assign tests.
#include <string>
#include <vector>

#include "model/model.h"

namespace kav::test {

inline Bone MakeBone(std::string name, Vec3 position) {
  Bone b;
  b.Name = std::move(name);
  b.Position = position;
  return b;
}

struct SkinVertex {
  Vec3 Position;
  int16_t Bone;
};

// A skin mesh named name holding the vertices, appended to the model; returns its index.
inline int16_t AddSkin(Model& model, std::string name, const std::vector<SkinVertex>& vertices) {
  Mesh& m = model.Meshes.Append();
  m.Name = std::move(name);
  m.IsSkin = true;
  for (const SkinVertex& v : vertices) {
    m.Vertices.Append(v.Position);
    m.VertexBones.Append(v.Bone);
  }
  return static_cast<int16_t>(model.MeshCount());
}

inline std::vector<int16_t> BonesOf(const Model& model, int32_t mesh) {
  return model.Meshes[mesh].VertexBones.Raw();
}

// The same model reflected in the plane x = 0.
inline Model Reflected(Model model) {
  for (Bone& b : model.Bones) b.Position.x = -b.Position.x;
  for (Mesh& m : model.Meshes)
    for (Vec3& v : m.Vertices) v.x = -v.x;
  return model;
}

}  // namespace kav::test
