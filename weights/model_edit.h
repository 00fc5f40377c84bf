#pragma once
// The one door through which every operation changes the model: picking, unassign, re-assign,
// swap, mirroring, automatic assignment, loading weights and the model tools. An edit knows
// the meshes and vertices it touched and what they held before, so an undo step can be kept
// around each operation without touching the operations again.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/model.h"

namespace kav {

class ModelEdit {
 public:
  ModelEdit(Model& model, std::string name) : model_(model), name_(std::move(name)) {}

  Model& Target() { return model_; }
  const Model& Target() const { return model_; }
  const std::string& Name() const { return name_; }

  // The bone of a skin vertex; 0 when the mesh or vertex does not exist or is not a skin.
  int16_t VertexBone(int32_t mesh, int32_t vertex) const;
  // Sets the bone of a skin vertex; ignored (false) when mesh or vertex does not exist.
  bool SetVertexBone(int32_t mesh, int32_t vertex, int16_t bone);

  // A mesh about to be changed as a whole (normals, names, skin flag): its content before the
  // first change is kept. nullptr when the index is not valid.
  Mesh* ChangeMesh(int32_t mesh);
  // An instance about to be changed; its content before the first change is kept.
  Instance* ChangeInstance(int32_t instance);
  // A material about to be changed (its texture id after a texture reload); kept likewise.
  Material* ChangeMaterial(int32_t material);

  struct VertexChange {
    int32_t Mesh;
    int32_t Vertex;
    int16_t Before;
    int16_t After;
  };
  // Every vertex whose bone differs from before the edit, ordered by mesh and vertex.
  std::vector<VertexChange> VertexChanges() const;
  std::vector<int32_t> ChangedMeshes() const;
  bool Changed() const;

  // Puts back what the edit changed; calling it again re-applies the change.
  void Swap();
  // About how much memory the kept values take (what a bounded history counts).
  size_t Bytes() const;

 private:
  Model& model_;
  std::string name_;
  std::map<std::pair<int32_t, int32_t>, int16_t> vertexOther_;  // value on the other side
  std::map<int32_t, Mesh> meshOther_;
  std::map<int32_t, Instance> instanceOther_;
  std::map<int32_t, Material> materialOther_;
};

}  // namespace kav
