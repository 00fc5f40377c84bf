/*
 * Repairs a skin's bone assignments in two passes over the same live mesh and reports what an edit
 * changed per bone. The seam pass makes the twins of a group agree, then the island pass floods
 * connected patches of equal bone and dissolves small ones into their surroundings. Both write
 * through the edit, whose recorded changes are what the per-bone lines are counted from.
 */
#include "weights/clean_up.h"

#include <algorithm>
#include <map>

#include "weights/bone_regions.h"

namespace kav {
namespace {

int32_t MendSeams(ModelEdit& edit, const MeshTopology& topology, int32_t mesh, const Mesh& m) {
  int32_t changed = 0;
  std::vector<int32_t> around;
  for (int32_t g = 0; g < topology.GroupCount(); ++g) {
    const MeshTopology::Range twins = topology.GroupMembers(g);
    if (twins.size() < 2) continue;
    bool agree = true;
    for (int32_t t : twins) agree = agree && m.VertexBones[t] == m.VertexBones[*twins.begin()];
    if (agree) continue;
    around.clear();
    for (int32_t t : twins)
      for (int32_t n : topology.EdgeNeighbours(t))
        if (topology.TwinGroup(n) != g) around.push_back(n);
    // A neighbour reached from two twins is one vertex: it votes once.
    std::sort(around.begin(), around.end());
    // Unique drops only adjacent repeats, hence the sort before it.
    around.erase(std::unique(around.begin(), around.end()), around.end());
    auto boneOf = [&](int32_t v) { return m.VertexBones[v]; };
    int16_t bone = MajorityBone(around, boneOf);
    // Reached when no outside neighbour is assigned. Twins that disagree cannot all be 0, so twins
    // with 0 and 4 settle on 4.
    if (bone == 0) bone = MajorityBone(twins, boneOf);
    // Twins that already carry the winning bone are skipped and stay out of the count.
    for (int32_t t : twins)
      if (m.VertexBones[t] != bone && edit.SetVertexBone(mesh, t, bone)) ++changed;
  }
  return changed;
}

void MendIslands(ModelEdit& edit, const MeshTopology& topology, int32_t mesh, const Mesh& m,
                 int32_t limit, CleanUpCounts& counts) {
  const int32_t n = m.VertexCount();
  // Patches are found on the bones after the seams were mended, and an island that takes its
  // surrounding bone does not change what the next patch sees around it: it only joins it.
  std::vector<char> seen(static_cast<size_t>(n) + 1, 0);
  std::vector<int32_t> patch;
  for (int32_t v = 1; v <= n; ++v) {
    if (seen[static_cast<size_t>(v)]) continue;
    const int16_t own = m.VertexBones[v];
    patch = FloodFill(topology, v, [&](int32_t w) { return m.VertexBones[w] == own; });
    for (int32_t w : patch) seen[static_cast<size_t>(w)] = 1;
    // With a limit of 5 a patch of four vertices can be absorbed and one of five stays. A limit of
    // 1 or less absorbs nothing.
    if (static_cast<int32_t>(patch.size()) >= limit) continue;
    // -1 means no outside neighbour has been met yet; 0 cannot serve, as it is the bone of an
    // unassigned neighbour.
    int16_t around = -1;
    bool single = true;
    for (int32_t w : patch)
      for (int32_t x : topology.SurfaceNeighbours(w)) {
        const int16_t b = m.VertexBones[x];
        if (b == own) continue;
        if (around == -1) around = b;
        single = single && b == around;
      }
    // Neighbours 4, 4, 0 are not single, so the patch stays. It also stays when all are 0, or when
    // there are none and around is still -1.
    if (!single || around < 1) continue;
    for (int32_t w : patch) edit.SetVertexBone(mesh, w, around);
    counts.IslandVertices += static_cast<int32_t>(patch.size());
    ++counts.Islands;
  }
}

}  // namespace

CleanUpCounts CleanUpAssignments(ModelEdit& edit, const MeshTopology& topology, int32_t mesh,
                                 int32_t islandLimit) {
  CleanUpCounts counts;
  const Mesh* m = edit.Target().Meshes.At(mesh);
  if (!m || !m->IsSkin || m->VertexCount() != topology.VertexCount()) return counts;
  counts.SeamVertices = MendSeams(edit, topology, mesh, *m);
  MendIslands(edit, topology, mesh, *m, islandLimit, counts);
  return counts;
}

std::vector<std::string> BoneChangeLines(const Model& model, const ModelEdit& edit) {
  std::map<int16_t, std::pair<int32_t, int32_t>> perBone;  // gained, lost
  for (const ModelEdit::VertexChange& c : edit.VertexChanges()) {
    // Each change counts twice: a vertex going from bone 3 to bone 5 adds one gained to 5 and one
    // lost to 3. The map's key order gives the lines their bone order.
    ++perBone[c.After].first;
    ++perBone[c.Before].second;
  }
  std::vector<std::string> lines;
  for (const auto& [bone, change] : perBone) {
    const Bone* b = model.Bones.At(bone);
    lines.push_back((b ? b->Name : std::string("NONE")) + ": +" + std::to_string(change.first) +
                    " -" + std::to_string(change.second));
  }
  return lines;
}

}  // namespace kav
