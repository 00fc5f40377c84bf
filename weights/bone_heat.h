#pragma once
// Bone heat (after Baran and Popovic, 2007): each bone's weight spreads over the surface as heat
// does, from the vertices that see it, so that a vertex takes the bone whose heat reaches it
// most strongly. Heat flows along the surface and never through the air between two limbs,
// which is what sets it apart from any rule of distance alone.
//
// For every bone j the weights w_j over the surface points solve
//   (-L + H) w_j = H p_j
// with L the cotangent Laplacian of the surface (weighted by each point's share of the area),
// H_ii = 1 / d_i^2 for the distance d_i from point i to the bone it is bound to (0 where it is
// bound to none), and p_j(i) = 1 where point i is bound to bone j. One factorisation serves
// every bone.
//
// Seam twins (vertices at one spot) are one surface point, so heat crosses texture seams.
#include <cstdint>
#include <vector>

#include "model/model.h"
#include "weights/mesh_topology.h"

namespace kav {

struct BoneHeatResult {
  // The bones that were bound anywhere, ascending.
  std::vector<int16_t> Bones;
  // Per twin group (MeshTopology::TwinGroup) the weight of each of Bones, group by group.
  std::vector<float> Weights;
  // Per group the bone of the largest weight, 0 where no heat arrives (a piece of the surface
  // with no bound point, or positions that are not numbers).
  std::vector<int16_t> Bone;

  // The weight of bone b at group k, 0 for a bone bound nowhere.
  float WeightOf(int32_t k, int16_t b) const;
};

// bound and distance are per twin group: the bone the point is bound to (0 for none) and its
// distance to that bone. Faces whose corners name no vertex or hold positions that are not
// numbers, and faces of no area, carry no heat.
BoneHeatResult SolveBoneHeat(const Mesh& mesh, const MeshTopology& topology,
                             const std::vector<int16_t>& bound,
                             const std::vector<double>& distance);

}  // namespace kav
