#pragma once
// Tools > "Clean Up Assignments": the two faults a hand-painted skin is left with. Seam twins
// (vertices on one spot) that carry different bones tear the surface apart when the creature
// moves; small islands inside another bone's region are strays of a pick. Nothing else is
// touched.
#include <cstdint>
#include <string>
#include <vector>

#include "model/model.h"
#include "weights/mesh_topology.h"
#include "weights/model_edit.h"

namespace kav {

inline constexpr int32_t DefaultIslandLimit = 5;

struct CleanUpCounts {
  int32_t SeamVertices = 0;    // twins that took their group's bone
  int32_t IslandVertices = 0;  // vertices of islands that took the bone around them
  int32_t Islands = 0;
};

// First the seams: each group of twins that disagree takes the bone most of the group's edge
// neighbours carry (outside the group, assigned ones only; the lower index on a tie); without
// such neighbours the bone most of the twins carry. Then the islands: each connected patch of
// one bone (unassigned counts as a bone here) with fewer than islandLimit vertices whose
// neighbours outside it all carry one and the same assigned bone takes that bone. A patch that
// is a whole piece of the mesh has no neighbours and stays.
CleanUpCounts CleanUpAssignments(ModelEdit& edit, const MeshTopology& topology, int32_t mesh,
                                 int32_t islandLimit = DefaultIslandLimit);

// What an edit did per bone, one line each in bone order ("NAME: +gained -lost"), "NONE" for the
// unassigned; bones without change are left out.
std::vector<std::string> BoneChangeLines(const Model& model, const ModelEdit& edit);

}  // namespace kav
