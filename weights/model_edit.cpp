/*
 * Changes a model while keeping the earlier value of whatever is touched, in separate maps for
 * single vertex bones, whole meshes, instances and materials. Callers go through SetVertexBone, or
 * take their pointer from a Change function before writing, so that the first call still sees the
 * old value. A mesh has either single-vertex records or one whole copy, not both. Swap exchanges
 * the maps with the model, and the change queries compare the two.
 */
#include "weights/model_edit.h"

#include <algorithm>
#include <utility>

namespace kav {

int16_t ModelEdit::VertexBone(int32_t mesh, int32_t vertex) const {
  const Mesh* m = model_.Meshes.At(mesh);
  if (!m) return 0;
  const int16_t* b = m->VertexBones.At(vertex);
  return b ? *b : 0;
}

bool ModelEdit::SetVertexBone(int32_t mesh, int32_t vertex, int16_t bone) {
  Mesh* m = model_.Meshes.At(mesh);
  if (!m) return false;
  int16_t* b = m->VertexBones.At(vertex);
  if (!b) return false;
  // Only the first value is kept: setting bone 3 to 5 and then to 7 leaves 3 in the record. A mesh
  // already copied whole needs no entry, since its copy holds the old bone.
  if (!meshOther_.count(mesh)) vertexOther_.try_emplace({mesh, vertex}, *b);
  *b = bone;
  return true;
}

Mesh* ModelEdit::ChangeMesh(int32_t mesh) {
  Mesh* m = model_.Meshes.At(mesh);
  if (!m) return nullptr;
  if (!meshOther_.count(mesh)) {
    // Fold earlier single-vertex records of this mesh into the whole-mesh copy.
    Mesh before = *m;
    // Keys sort by mesh and then vertex, so this mesh's records lie together from {mesh, 0} on.
    // The model already holds their new bones; writing the old ones into the copy makes it the
    // mesh as it was before the edit.
    for (auto it = vertexOther_.lower_bound({mesh, 0});
         it != vertexOther_.end() && it->first.first == mesh;) {
      if (int16_t* b = before.VertexBones.At(it->first.second)) *b = it->second;
      it = vertexOther_.erase(it);
    }
    meshOther_.emplace(mesh, std::move(before));
  }
  return m;
}

Instance* ModelEdit::ChangeInstance(int32_t instance) {
  Instance* inst = model_.Instances.At(instance);
  if (inst) instanceOther_.try_emplace(instance, *inst);
  return inst;
}

Material* ModelEdit::ChangeMaterial(int32_t material) {
  Material* m = model_.Materials.At(material);
  if (m) materialOther_.try_emplace(material, *m);
  return m;
}

std::vector<ModelEdit::VertexChange> ModelEdit::VertexChanges() const {
  std::vector<VertexChange> out;
  for (const auto& [key, before] : vertexOther_) {
    int16_t now = VertexBone(key.first, key.second);
    if (now != before) out.push_back({key.first, key.second, before, now});
  }
  for (const auto& [mesh, before] : meshOther_) {
    const Mesh* m = model_.Meshes.At(mesh);
    if (!m) continue;
    // The lists may differ in length after a whole-mesh change, so only vertices present in both
    // are compared.
    int32_t n = std::min(m->VertexBones.Count(), before.VertexBones.Count());
    for (int32_t v = 1; v <= n; ++v)
      if (m->VertexBones[v] != before.VertexBones[v])
        out.push_back({mesh, v, before.VertexBones[v], m->VertexBones[v]});
  }
  // Each map is ordered by itself, but a mesh 2 copied whole would still follow the single
  // vertices of mesh 5.
  std::sort(out.begin(), out.end(), [](const VertexChange& a, const VertexChange& b) {
    return std::pair(a.Mesh, a.Vertex) < std::pair(b.Mesh, b.Vertex);
  });
  return out;
}

std::vector<int32_t> ModelEdit::ChangedMeshes() const {
  std::vector<int32_t> out;
  for (const auto& [mesh, before] : meshOther_) {
    const Mesh* m = model_.Meshes.At(mesh);
    if (m && !(*m == before)) out.push_back(mesh);
  }
  return out;
}

bool ModelEdit::Changed() const {
  if (!VertexChanges().empty() || !ChangedMeshes().empty()) return true;
  for (const auto& [index, before] : instanceOther_) {
    const Instance* inst = model_.Instances.At(index);
    if (inst && !(*inst == before)) return true;
  }
  for (const auto& [index, before] : materialOther_) {
    const Material* m = model_.Materials.At(index);
    if (m && !(*m == before)) return true;
  }
  return false;
}

namespace {

// A node of a std::map: the value and about four pointers of bookkeeping.
template <typename Value>
constexpr size_t NodeBytes = sizeof(Value) + 4 * sizeof(void*);

template <typename T>
size_t ListBytes(const List1<T>& list) {
  return list.Raw().capacity() * sizeof(T);
}

size_t MeshBytes(const Mesh& m) {
  size_t bytes = m.Name.capacity() + ListBytes(m.MaterialRefs) + ListBytes(m.Vertices) +
                 ListBytes(m.Normals) + ListBytes(m.TexCoords) + ListBytes(m.Faces) +
                 ListBytes(m.VertexBones) + ListBytes(m.VertexJoints);
  for (const MaterialRef& r : m.MaterialRefs) bytes += r.Name.capacity();
  return bytes;
}

}  // namespace

size_t ModelEdit::Bytes() const {
  size_t bytes = sizeof(ModelEdit) + name_.capacity();
  bytes += vertexOther_.size() * NodeBytes<std::pair<std::pair<int32_t, int32_t>, int16_t>>;
  for (const auto& [index, mesh] : meshOther_) bytes += NodeBytes<Mesh> + MeshBytes(mesh);
  for (const auto& [index, inst] : instanceOther_)
    bytes += NodeBytes<Instance> + inst.Name.capacity() + inst.MeshName.capacity();
  bytes += materialOther_.size() * NodeBytes<Material>;
  return bytes;
}

// Exchanging values lets one record serve both directions: with 3 recorded and 7 in the model, one
// call leaves 7 recorded and 3 in the model, and the next reverses that. The loops may run in any
// order because no value is held in two maps.
void ModelEdit::Swap() {
  for (auto& [key, other] : vertexOther_)
    if (int16_t* b = model_.Meshes.At(key.first)
                         ? model_.Meshes[key.first].VertexBones.At(key.second)
                         : nullptr)
      std::swap(*b, other);
  for (auto& [mesh, other] : meshOther_)
    if (Mesh* m = model_.Meshes.At(mesh)) std::swap(*m, other);
  for (auto& [index, other] : instanceOther_)
    if (Instance* inst = model_.Instances.At(index)) std::swap(*inst, other);
  for (auto& [index, other] : materialOther_)
    if (Material* m = model_.Materials.At(index)) std::swap(*m, other);
}

}  // namespace kav
