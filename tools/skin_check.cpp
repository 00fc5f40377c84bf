/*
 * Gathers the figures of a SkinCheck for one mesh without changing the model. CheckSkin counts the
 * vertices of each bone, and those counts feed the bone list, the unassigned total and the
 * left/right comparison. The helpers find co-located vertices on different bones, collect the bone
 * pairs and group bones by joint number. BoneOf decides for both the counts and the co-located
 * groups what is unassigned.
 */
#include "tools/skin_check.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "weights/mirror_match.h"

namespace kav {
namespace {

// Missing entries and numbers outside the bone list both become 0, so the result can index the
// counts directly.
int16_t BoneOf(const Model& model, const Mesh& mesh, int32_t v) {
  const int16_t* b = mesh.VertexBones.At(v);
  return b && model.IsValidBone(*b) ? *b : 0;
}

// Equal positions compare equal here as they do with ==: -0 is 0, and NaN equals nothing.
std::vector<ColocatedVertices> FindDisagreements(const Model& model, const Mesh& mesh) {
  std::vector<int32_t> order;
  for (int32_t v = 1; v <= mesh.VertexCount(); ++v) {
    const Vec3& p = mesh.Vertices[v];
    // NaN would also break the strict ordering that std::sort needs.
    if (!std::isnan(p.x) && !std::isnan(p.y) && !std::isnan(p.z)) order.push_back(v);
  }
  auto less = [&](int32_t a, int32_t b) {
    const Vec3 &p = mesh.Vertices[a], &q = mesh.Vertices[b];
    if (p.x != q.x) return p.x < q.x;
    if (p.y != q.y) return p.y < q.y;
    if (p.z != q.z) return p.z < q.z;
    // The index as last key keeps each group's vertices in index order.
    return a < b;
  };
  std::sort(order.begin(), order.end(), less);
  std::vector<ColocatedVertices> found;
  for (size_t i = 0; i < order.size();) {
    size_t j = i + 1;
    while (j < order.size() && mesh.Vertices[order[j]] == mesh.Vertices[order[i]]) ++j;
    ColocatedVertices group{mesh.Vertices[order[i]], {}, {}};
    bool differ = false;
    for (size_t k = i; k < j; ++k) {
      group.Vertices.push_back(order[k]);
      group.Bones.push_back(BoneOf(model, mesh, order[k]));
      // Comparing with the first is enough to notice any difference. Unassigned counts as a bone
      // of its own: 0 beside 3 is a disagreement.
      differ = differ || group.Bones.back() != group.Bones.front();
    }
    if (differ) found.push_back(std::move(group));
    i = j;
  }
  // The groups came out in position order; this lists them by their lowest vertex.
  std::sort(found.begin(), found.end(), [](const ColocatedVertices& a, const ColocatedVertices& b) {
    return a.Vertices.front() < b.Vertices.front();
  });
  return found;
}

std::set<std::pair<int16_t, int16_t>> LeftRightPairs(const Model& model, bool fromAliases,
                                                     float boneThreshold) {
  std::set<std::pair<int16_t, int16_t>> pairs;
  // The lower index goes first, so bones 4 and 7 naming each other give the one pair (4, 7). A
  // bone that mirrors itself or an invalid one gives none.
  auto add = [&](int32_t a, int32_t b) {
    if (a != b && model.IsValidBone(a) && model.IsValidBone(b))
      pairs.emplace(static_cast<int16_t>(std::min(a, b)), static_cast<int16_t>(std::max(a, b)));
  };
  if (fromAliases) {
    for (int32_t b = 1; b <= std::min(model.BoneCount(), MaxListEntries); ++b)
      add(b, model.Bones[b].Mirror);
  } else {
    MatchMirrorBones(model, MirrorDirection::LeftToRight, boneThreshold, add);
  }
  return pairs;
}

// The skeleton's bones grouped by joint number; the groups that the file cannot tell apart.
std::vector<JointClash> FindJointClashes(const Model& model, bool shadow) {
  std::vector<JointClash> clashes;
  // One slot for each 16-bit value: joint -32768 lands in slot 0, -1 in 32767 and 32767 in 65535.
  std::vector<int32_t> at(65536, -1);  // the clash of each number, once it has a bone
  for (int32_t b = 1; b <= std::min(model.BoneCount(), MaxListEntries); ++b) {
    if (model.Bones[b].IsShadow != shadow) continue;
    const int16_t joint = JointNumber(model.Bones[b].Name);
    int32_t& slot = at[static_cast<size_t>(joint + 32768)];
    if (slot < 0) {
      slot = static_cast<int32_t>(clashes.size());
      clashes.push_back({joint, {}});
    }
    clashes[static_cast<size_t>(slot)].Bones.push_back(static_cast<int16_t>(b));
  }
  // Must come last, since erasing shifts the positions stored in the slots. A lone bone is no
  // clash unless its number is -1.
  std::erase_if(clashes, [](const JointClash& c) { return c.Bones.size() < 2 && c.Joint != -1; });
  return clashes;
}

}  // namespace

SkinCheck CheckSkin(const Model& model, int32_t meshIndex, const AliasTable& aliases,
                    float boneThreshold) {
  SkinCheck check;
  const Mesh* mesh = model.Meshes.At(meshIndex);
  // An invalid index returns the defaults, with Mesh 0 and nothing found.
  if (!mesh) return check;
  check.Mesh = meshIndex;
  check.IsShadowMesh = meshIndex == model.ShadowMesh && meshIndex != model.SkinMesh;
  check.VertexCount = mesh->VertexCount();

  // Slot 0 collects the unassigned vertices.
  std::vector<int32_t> counts(static_cast<size_t>(model.BoneCount()) + 1, 0);
  for (int32_t v = 1; v <= mesh->VertexCount(); ++v) ++counts[BoneOf(model, *mesh, v)];
  check.Unassigned = counts[0];
  for (int32_t b = 1; b <= std::min(model.BoneCount(), MaxListEntries); ++b)
    if (model.Bones[b].IsShadow == check.IsShadowMesh || counts[b] > 0)
      check.Bones.push_back({static_cast<int16_t>(b), counts[b]});

  check.Disagreements = FindDisagreements(model, *mesh);

  check.PairsFromAliases = HasAliasFileFor(aliases, mesh->Name);
  // Counts of 120 and 118 give a mismatch, which is reported but does not affect Passed().
  for (const auto& [a, b] : LeftRightPairs(model, check.PairsFromAliases, boneThreshold))
    if (counts[a] != counts[b]) check.Mismatches.push_back({a, b, counts[a], counts[b]});
  check.JointClashes = FindJointClashes(model, check.IsShadowMesh);
  return check;
}

}  // namespace kav
