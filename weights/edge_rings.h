#pragma once
// The edge rings of a mesh modelled in quads: the closed loops of edges that run once around a
// tube (a limb, a neck, a tail), found again after the quads were split into triangle pairs.
// Modellers lay a ring at every joint and riggers cut their bones along rings, so automatic
// assignment lets each ring move as one.
//
// How rings are found, over the surface points (seam twins are one point):
// - Two triangles that share their longest edge, each the other's only neighbour across it,
//   are taken for the halves of one quad.
// - An edge loop runs through points where exactly four quads meet, leaving each point by the
//   edge opposite the one it came in by; a loop that comes back to its start is closed.
// - Rings never cross: shortest first, a closed loop is a ring unless it runs through a point
//   of a ring already found (a loop along a tube crosses every ring around it); a loop that is
//   far from flat (a path over a head) is not a ring.
#include <cstdint>
#include <vector>

#include "weights/mesh_topology.h"
#include "weights/segment_occlusion.h"

namespace kav {

struct EdgeRing {
  std::vector<int32_t> Groups;  // its points: twin groups (MeshTopology::TwinGroup), in order
  Point3 Centre;                // the mean of its points
  Point3 Normal;                // square to the plane it lies in (unit length)
  double Radius = 0;            // its length over 2 pi
};

struct EdgeRings {
  std::vector<EdgeRing> Rings;
  std::vector<int32_t> RingOfGroup;  // per twin group its ring, -1 for none
};

EdgeRings FindEdgeRings(const Mesh& mesh, const MeshTopology& topology);

}  // namespace kav
