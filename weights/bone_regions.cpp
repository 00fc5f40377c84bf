/*
 * Moves the border of a bone's region on a skin mesh by filling, growing or shrinking. Each
 * operation first works out from the bones as they stand which vertices change, and only then
 * writes them through the edit, so its own writes cannot influence what it selects. The size of
 * that selection is the return value.
 */
#include "weights/bone_regions.h"

#include <vector>

namespace kav {
namespace {

const Mesh* SkinOf(const ModelEdit& edit, int32_t mesh, const MeshTopology& topology) {
  const Mesh* m = edit.Target().Meshes.At(mesh);
  // Topology and mesh must have equal vertex counts, because vertex numbers from the topology
  // index VertexBones directly.
  if (!m || !m->IsSkin || m->VertexCount() != topology.VertexCount()) return nullptr;
  return m;
}

}  // namespace

int32_t FillRegion(ModelEdit& edit, const MeshTopology& topology, int32_t mesh, int32_t start,
                   int16_t bone) {
  const Mesh* m = SkinOf(edit, mesh, topology);
  if (!m || start < 1 || start > m->VertexCount()) return 0;
  const int16_t from = m->VertexBones[start];
  // The region already carries this bone, so nothing would change and the count is 0.
  if (from == bone) return 0;
  const std::vector<int32_t> region =
      FloodFill(topology, start, [&](int32_t v) { return m->VertexBones[v] == from; });
  for (int32_t v : region) edit.SetVertexBone(mesh, v, bone);
  return static_cast<int32_t>(region.size());
}

int32_t GrowRegion(ModelEdit& edit, const MeshTopology& topology, int32_t mesh, int16_t bone) {
  const Mesh* m = SkinOf(edit, mesh, topology);
  if (!m) return 0;
  // Decided on the bones as they were, so that one call adds exactly one ring.
  std::vector<int32_t> ring;
  for (int32_t v = 1; v <= m->VertexCount(); ++v) {
    if (m->VertexBones[v] == bone) continue;
    for (int32_t n : topology.SurfaceNeighbours(v))
      if (m->VertexBones[n] == bone) {
        ring.push_back(v);
        break;
      }
  }
  for (int32_t v : ring) edit.SetVertexBone(mesh, v, bone);
  return static_cast<int32_t>(ring.size());
}

int32_t ShrinkRegion(ModelEdit& edit, const MeshTopology& topology, int32_t mesh, int16_t bone) {
  const Mesh* m = SkinOf(edit, mesh, topology);
  if (!m) return 0;
  std::vector<std::pair<int32_t, int16_t>> ring;
  std::vector<int32_t> outside;
  for (int32_t v = 1; v <= m->VertexCount(); ++v) {
    if (m->VertexBones[v] != bone) continue;
    outside.clear();
    for (int32_t n : topology.SurfaceNeighbours(v))
      if (m->VertexBones[n] != bone) outside.push_back(n);
    if (outside.empty()) continue;
    // Unassigned neighbours have no vote: outside bones 0, 0, 3 give 3. Only when all of them are
    // unassigned does the vertex become 0.
    ring.emplace_back(v, MajorityBone(outside, [&](int32_t n) { return m->VertexBones[n]; }));
  }
  for (const auto& [v, to] : ring) edit.SetVertexBone(mesh, v, to);
  return static_cast<int32_t>(ring.size());
}

}  // namespace kav
