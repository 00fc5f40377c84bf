#pragma once
// Small models for the weights tests, built in code so each test shows what it relies on.
#include <initializer_list>
#include <string>

#include "model/model.h"

namespace kav::test {

inline Bone MakeBone(std::string name, bool shadow = false, std::string alias = {}) {
  Bone b;
  b.Name = std::move(name);
  b.IsShadow = shadow;
  b.AliasName = std::move(alias);
  return b;
}

inline Mesh MakeSkinMesh(std::string name, std::initializer_list<int16_t> bones) {
  Mesh m;
  m.Name = std::move(name);
  m.IsSkin = true;
  float x = 0;
  for (int16_t b : bones) {
    m.Vertices.Append(Vec3{x, x * 0.5f, -x});
    m.VertexBones.Append(b);
    m.VertexJoints.Append(0);
    x += 1;
  }
  return m;
}

inline Instance MakeInstance(std::string mesh, Vec3 position = {}, float scale = 1) {
  Instance i;
  i.Name = mesh;
  i.MeshName = std::move(mesh);
  i.Position = position;
  i.Scale = scale;
  return i;
}

// Bones 1, 2 and 4 belong to the skin, bone 3 to the shadow skeleton. Mesh 1 "Raptor" is the
// skin (vertex bones 1 1 2 0 4 2), mesh 2 "$Raptor" the shadow (3 0 3), mesh 3 "Rock" plain.
inline Model CreatureModel() {
  Model model;
  model.Bones.Append(MakeBone("Bone01", false, "Hip"));
  model.Bones.Append(MakeBone("Bone02"));
  model.Bones.Append(MakeBone("$J$Bone01", true, "Shadow Hip"));
  model.Bones.Append(MakeBone("Bone04", false, "Tail"));
  model.Meshes.Append(MakeSkinMesh("Raptor", {1, 1, 2, 0, 4, 2}));
  model.Meshes.Append(MakeSkinMesh("$Raptor", {3, 0, 3}));
  Mesh rock;
  rock.Name = "Rock";
  rock.Vertices.Append(Vec3{});
  rock.Vertices.Append(Vec3{1, 0, 0});
  model.Meshes.Append(rock);
  model.Instances.Append(MakeInstance("Raptor", Vec3{1, 2, 3}, 2));
  model.Instances.Append(MakeInstance("$Raptor"));
  model.SkinMesh = 1;
  model.ShadowMesh = 2;
  return model;
}

}  // namespace kav::test
