/*
 * Builds the neighbour tables of one mesh in a single pass through the constructor, after which
 * the lookups only hand out ranges into them. Each stage reads the one before: face edges give
 * edge neighbours, equal positions give twin groups, both together give surface neighbours, and a
 * walk over those numbers the pieces. Neighbour lists and groups lie flat in one array with a
 * second array of start offsets, so a returned range points into the object and lasts no longer
 * than its arrays.
 */
#include "weights/mesh_topology.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

namespace kav {
namespace {

// Lists of neighbours per vertex from (vertex, neighbour) pairs, sorted and without repeats.
void BuildAdjacency(int32_t count, std::vector<std::pair<int32_t, int32_t>>& pairs,
                    std::vector<int32_t>& start, std::vector<int32_t>& items) {
  // Sorting brings each vertex's pairs together with neighbours ascending, and puts repeats side
  // by side for unique; an edge shared by two faces arrives twice.
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  start.assign(static_cast<size_t>(count) + 1, 0);
  // Vertices count from 1, so slot 0 stays 0. With 3 vertices and pairs (1,2) (2,1) (2,3) (3,2)
  // the counts are 0,1,2,1 and the sums 0,1,3,4: vertex 2 owns items 1 and 2, which are 1 and 3.
  for (const auto& p : pairs) ++start[static_cast<size_t>(p.first)];
  // start[v - 1] .. start[v] holds vertex v's entries once the counts are summed up.
  std::vector<int32_t> sums(start.size(), 0);
  for (size_t v = 1; v < start.size(); ++v) sums[v] = sums[v - 1] + start[v];
  start = std::move(sums);
  items.resize(pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i) items[i] = pairs[i].second;
}

bool HasNaN(const Vec3& p) { return std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z); }

}  // namespace

MeshTopology::MeshTopology(const Mesh& mesh) : vertexCount_(mesh.VertexCount()) {
  const int32_t n = vertexCount_;
  std::vector<std::pair<int32_t, int32_t>> pairs;
  pairs.reserve(static_cast<size_t>(mesh.FaceCount()) * 6);
  for (const Face& f : mesh.Faces) {
    bool valid = true;
    for (int16_t c : f.VertexIndex) valid = valid && c >= 1 && c <= n;
    if (!valid) continue;
    for (int k = 0; k < 3; ++k) {
      int32_t a = f.VertexIndex[static_cast<size_t>(k)];
      int32_t b = f.VertexIndex[static_cast<size_t>((k + 1) % 3)];
      // A face that names a vertex twice must not make it its own neighbour.
      if (a == b) continue;
      pairs.emplace_back(a, b);
      pairs.emplace_back(b, a);
    }
  }
  BuildAdjacency(n, pairs, edgeStart_, edges_);

  // Seam twins: vertices at exactly the same position (-0 and 0 alike, NaN never).
  std::vector<int32_t> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 1);
  auto key = [&](int32_t v) {
    const Vec3& p = mesh.Vertices[v];
    return std::tuple<float, float, float>(p.x, p.y, p.z);
  };
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    bool na = HasNaN(mesh.Vertices[a]), nb = HasNaN(mesh.Vertices[b]);
    // NaN vertices go last, ordered by index: comparing their coordinates would break the strict
    // ordering the sort requires.
    if (na != nb) return nb;
    if (na) return a < b;
    return key(a) < key(b);
  });
  group_.assign(static_cast<size_t>(n), -1);
  std::vector<std::vector<int32_t>> groups;
  for (size_t i = 0; i < order.size();) {
    size_t j = i + 1;
    // A NaN vertex skips the scan, so j stays at i + 1 and it forms a group alone.
    if (!HasNaN(mesh.Vertices[order[i]]))
      while (j < order.size() && !HasNaN(mesh.Vertices[order[j]]) &&
             mesh.Vertices[order[j]] == mesh.Vertices[order[i]])
        ++j;
    std::vector<int32_t> members(order.begin() + static_cast<std::ptrdiff_t>(i),
                                 order.begin() + static_cast<std::ptrdiff_t>(j));
    std::sort(members.begin(), members.end());
    groups.push_back(std::move(members));
    i = j;
  }
  // Group ids in order of each group's lowest vertex, so that they do not depend on positions.
  std::sort(groups.begin(), groups.end(),
            [](const auto& a, const auto& b) { return a.front() < b.front(); });
  // One offset more than there are groups, so group g ends where g + 1 starts and GroupCount() is
  // the size less one.
  groupStart_.assign(1, 0);
  for (size_t g = 0; g < groups.size(); ++g) {
    for (int32_t v : groups[g]) {
      group_[static_cast<size_t>(v - 1)] = static_cast<int32_t>(g);
      groupMembers_.push_back(v);
    }
    groupStart_.push_back(static_cast<int32_t>(groupMembers_.size()));
  }

  pairs.clear();
  for (int32_t v = 1; v <= n; ++v) {
    for (int32_t t : Twins(v)) {
      if (t != v) pairs.emplace_back(v, t);
      // Twins(v) includes v, so its own edges come in here too. A twin's edge can lead back to v
      // when a face has two corners on one spot.
      for (int32_t e : EdgeNeighbours(t))
        if (e != v) pairs.emplace_back(v, e);
    }
  }
  BuildAdjacency(n, pairs, surfaceStart_, surface_);

  piece_.assign(static_cast<size_t>(n), -1);
  std::vector<int32_t> queue;
  for (int32_t v = 1; v <= n; ++v) {
    if (piece_[static_cast<size_t>(v - 1)] >= 0) continue;
    queue.assign(1, v);
    piece_[static_cast<size_t>(v - 1)] = pieceCount_;
    // The queue grows during the walk, hence the index. Vertices are marked when queued, so none
    // enters twice.
    for (size_t i = 0; i < queue.size(); ++i)
      for (int32_t m : SurfaceNeighbours(queue[i]))
        if (piece_[static_cast<size_t>(m - 1)] < 0) {
          piece_[static_cast<size_t>(m - 1)] = pieceCount_;
          queue.push_back(m);
        }
    ++pieceCount_;
  }
}

MeshTopology::Range MeshTopology::EdgeNeighbours(int32_t v) const {
  // An index outside the mesh yields an empty range, which callers can loop over unchecked.
  if (v < 1 || v > vertexCount_) return {nullptr, nullptr};
  const int32_t* base = edges_.data();
  return {base + edgeStart_[static_cast<size_t>(v - 1)], base + edgeStart_[static_cast<size_t>(v)]};
}

MeshTopology::Range MeshTopology::SurfaceNeighbours(int32_t v) const {
  if (v < 1 || v > vertexCount_) return {nullptr, nullptr};
  const int32_t* base = surface_.data();
  return {base + surfaceStart_[static_cast<size_t>(v - 1)],
          base + surfaceStart_[static_cast<size_t>(v)]};
}

MeshTopology::Range MeshTopology::GroupMembers(int32_t group) const {
  if (group < 0 || group >= GroupCount()) return {nullptr, nullptr};
  const int32_t* base = groupMembers_.data();
  return {base + groupStart_[static_cast<size_t>(group)],
          base + groupStart_[static_cast<size_t>(group) + 1]};
}

}  // namespace kav
