#pragma once
// Assigning by region rather than vertex by vertex: fill a connected patch, and grow or shrink a
// bone's region by one ring. All walk the surface through the mesh's topology (edges and seam
// twins), and change the model only through the given edit.
#include <cstdint>

#include "weights/mesh_topology.h"
#include "weights/model_edit.h"

namespace kav {

// Every vertex connected to start through surface neighbours that has start's bone gets bone:
// a flood fill bounded by the other bones. Returns how many vertices changed; 0 when the mesh is
// no skin or start no vertex of it.
int32_t FillRegion(ModelEdit& edit, const MeshTopology& topology, int32_t mesh, int32_t start,
                   int16_t bone);

// Every vertex of another bone that is a surface neighbour of one of bone's vertices gets bone.
int32_t GrowRegion(ModelEdit& edit, const MeshTopology& topology, int32_t mesh, int16_t bone);

// Every vertex of bone with a surface neighbour of another bone gives up bone: it takes the
// bone most of those outside neighbours carry (assigned ones first, the lower index on a tie),
// so shrinking one region grows its neighbours instead of leaving a gap.
int32_t ShrinkRegion(ModelEdit& edit, const MeshTopology& topology, int32_t mesh, int16_t bone);

// The bone most of the given vertices carry, counting only assigned ones (the lower bone index
// on a tie); 0 when none of them is assigned.
template <typename Range, typename BoneOf>
int16_t MajorityBone(const Range& vertices, BoneOf boneOf);

}  // namespace kav

#include <map>

namespace kav {

template <typename Range, typename BoneOf>
int16_t MajorityBone(const Range& vertices, BoneOf boneOf) {
  std::map<int16_t, int32_t> votes;
  for (int32_t v : vertices)
    if (const int16_t b = boneOf(v); b >= 1) ++votes[b];
  int16_t best = 0;
  int32_t most = 0;
  for (const auto& [bone, count] : votes)
    if (count > most) best = bone, most = count;
  return best;
}

}  // namespace kav
