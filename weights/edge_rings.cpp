#include "weights/edge_rings.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace kav {
namespace {

// A loop whose points lie farther than this share of its radius (root mean square) from its
// plane is not a ring around a tube.
constexpr double kFlatness = 0.25;
// No ring is longer than this many points: a loop that long runs along the body, not round it.
constexpr size_t kLongestRing = 512;

uint64_t EdgeKey(int32_t a, int32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

struct KeyedEdge {
  uint64_t Key;
  int32_t Face;  // triangle or quad, by the table it stands in
  bool operator<(const KeyedEdge& o) const {
    return Key < o.Key || (Key == o.Key && Face < o.Face);
  }
};

// The entries of a sorted table under one key.
std::pair<const KeyedEdge*, const KeyedEdge*> Under(const std::vector<KeyedEdge>& table,
                                                    uint64_t key) {
  auto lo = std::lower_bound(table.begin(), table.end(), KeyedEdge{key, -1});
  auto hi = lo;
  while (hi != table.end() && hi->Key == key) ++hi;
  return {table.data() + (lo - table.begin()), table.data() + (hi - table.begin())};
}

}  // namespace

EdgeRings FindEdgeRings(const Mesh& mesh, const MeshTopology& topology) {
  EdgeRings out;
  const int32_t groups = topology.GroupCount();
  out.RingOfGroup.assign(static_cast<size_t>(groups), -1);
  if (groups == 0) return out;
  std::vector<Point3> at(static_cast<size_t>(groups));
  std::vector<char> valid(static_cast<size_t>(groups), 0);
  for (int32_t k = 0; k < groups; ++k) {
    const Vec3& p = mesh.Vertices[*topology.GroupMembers(k).begin()];
    at[k] = {p.x, p.y, p.z};
    valid[k] = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
  }
  auto distance2 = [&](int32_t a, int32_t b) {
    const double dx = at[a].x - at[b].x, dy = at[a].y - at[b].y, dz = at[a].z - at[b].z;
    return dx * dx + dy * dy + dz * dz;
  };

  // The triangles over surface points, and which share an edge.
  std::vector<std::array<int32_t, 3>> triangles;
  for (int32_t f = 1; f <= mesh.FaceCount(); ++f) {
    std::array<int32_t, 3> t{};
    bool ok = true;
    for (int c = 0; c < 3; ++c) {
      const int32_t v = mesh.Faces[f].VertexIndex[c];
      if (v < 1 || v > mesh.VertexCount()) {
        ok = false;
        break;
      }
      t[c] = topology.TwinGroup(v);
      ok = ok && valid[t[c]];
    }
    if (ok && t[0] != t[1] && t[1] != t[2] && t[0] != t[2]) triangles.push_back(t);
  }
  std::vector<KeyedEdge> triangleEdges;
  triangleEdges.reserve(triangles.size() * 3);
  for (size_t i = 0; i < triangles.size(); ++i)
    for (int c = 0; c < 3; ++c)
      triangleEdges.push_back(
          {EdgeKey(triangles[i][c], triangles[i][(c + 1) % 3]), static_cast<int32_t>(i)});
  std::sort(triangleEdges.begin(), triangleEdges.end());
  auto longest = [&](const std::array<int32_t, 3>& t) {
    int best = 0;
    double length = -1;
    for (int c = 0; c < 3; ++c) {
      const double l = distance2(t[c], t[(c + 1) % 3]);
      if (l > length) length = l, best = c;
    }
    return EdgeKey(t[best], t[(best + 1) % 3]);
  };

  // Quads: triangle pairs across their common longest edge.
  std::vector<std::array<int32_t, 4>> quads;
  std::vector<char> paired(triangles.size(), 0);
  for (size_t i = 0; i < triangles.size(); ++i) {
    if (paired[i]) continue;
    const uint64_t key = longest(triangles[i]);
    const auto [lo, hi] = Under(triangleEdges, key);
    if (hi - lo != 2) continue;
    const size_t j =
        static_cast<size_t>(lo->Face == static_cast<int32_t>(i) ? (lo + 1)->Face : lo->Face);
    if (paired[j] || longest(triangles[j]) != key) continue;
    const int32_t a = static_cast<int32_t>(key >> 32), b = static_cast<int32_t>(key & 0xffffffffu);
    auto opposite = [&](const std::array<int32_t, 3>& t) {
      for (int32_t g : t)
        if (g != a && g != b) return g;
      return -1;
    };
    paired[i] = paired[j] = 1;
    quads.push_back({a, opposite(triangles[i]), b, opposite(triangles[j])});
  }
  // A point on an unpaired triangle is no place for a loop to pass.
  std::vector<char> regular(static_cast<size_t>(groups), 1);
  for (size_t i = 0; i < triangles.size(); ++i)
    if (!paired[i])
      for (int32_t g : triangles[i]) regular[g] = 0;
  std::vector<KeyedEdge> quadEdges;
  quadEdges.reserve(quads.size() * 4);
  for (size_t q = 0; q < quads.size(); ++q)
    for (int c = 0; c < 4; ++c)
      quadEdges.push_back({EdgeKey(quads[q][c], quads[q][(c + 1) % 4]), static_cast<int32_t>(q)});
  std::sort(quadEdges.begin(), quadEdges.end());
  // Each point's quad edges (the far points), for the points where exactly four meet.
  std::vector<std::array<int32_t, 4>> spokes(static_cast<size_t>(groups), {-1, -1, -1, -1});
  std::vector<int> spokeCount(static_cast<size_t>(groups), 0);
  for (size_t i = 0; i < quadEdges.size(); ++i) {
    if (i > 0 && quadEdges[i].Key == quadEdges[i - 1].Key) continue;
    const int32_t a = static_cast<int32_t>(quadEdges[i].Key >> 32);
    const int32_t b = static_cast<int32_t>(quadEdges[i].Key & 0xffffffffu);
    for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
      if (spokeCount[from] < 4) spokes[from][spokeCount[from]] = to;
      ++spokeCount[from];
    }
  }
  auto shareQuad = [&](uint64_t e1, uint64_t e2) {
    const auto [lo1, hi1] = Under(quadEdges, e1);
    const auto [lo2, hi2] = Under(quadEdges, e2);
    for (auto p = lo1; p != hi1; ++p)
      for (auto r = lo2; r != hi2; ++r)
        if (p->Face == r->Face) return true;
    return false;
  };
  // The point after v on a loop that came from u, or -1 where the loop cannot go on.
  auto next = [&](int32_t u, int32_t v) {
    if (!regular[v] || spokeCount[v] != 4) return -1;
    const uint64_t in = EdgeKey(u, v);
    if (Under(quadEdges, in).second - Under(quadEdges, in).first != 2) return -1;
    int32_t found = -1;
    for (int32_t w : spokes[v]) {
      if (w == u) continue;
      if (!shareQuad(in, EdgeKey(v, w))) {
        if (found >= 0) return -1;
        found = w;
      }
    }
    return found;
  };

  // The closed loops, each once.
  struct Loop {
    std::vector<int32_t> Points;
    double Length = 0;
  };
  std::vector<Loop> loops;
  std::vector<uint64_t> keys;
  for (size_t i = 0; i < quadEdges.size(); ++i)
    if (i == 0 || quadEdges[i].Key != quadEdges[i - 1].Key) keys.push_back(quadEdges[i].Key);
  std::vector<char> walked(keys.size(), 0);
  std::vector<uint32_t> onPath(static_cast<size_t>(groups), 0);
  uint32_t stamp = 0;
  auto walk = [&](uint64_t key) {
    walked[static_cast<size_t>(std::lower_bound(keys.begin(), keys.end(), key) - keys.begin())] = 1;
  };
  for (size_t i = 0; i < keys.size(); ++i) {
    const uint64_t key = keys[i];
    if (walked[i]) continue;
    std::vector<int32_t> path{static_cast<int32_t>(key >> 32),
                              static_cast<int32_t>(key & 0xffffffffu)};
    ++stamp;
    onPath[path[0]] = onPath[path[1]] = stamp;
    bool closed = false;
    while (path.size() <= kLongestRing) {
      const int32_t w = next(path[path.size() - 2], path.back());
      if (w < 0) break;
      if (w == path.front()) {
        closed = true;
        break;
      }
      if (onPath[w] == stamp) break;
      onPath[w] = stamp;
      path.push_back(w);
    }
    // An edge lies on one loop only, so none of these edges needs walking again.
    for (size_t p = 0; p + 1 < path.size(); ++p) walk(EdgeKey(path[p], path[p + 1]));
    if (!closed || path.size() < 3) continue;
    walk(EdgeKey(path.back(), path.front()));
    Loop loop;
    for (size_t p = 0; p < path.size(); ++p)
      loop.Length += std::sqrt(distance2(path[p], path[(p + 1) % path.size()]));
    loop.Points = std::move(path);
    loops.push_back(std::move(loop));
  }

  // Rings never cross: shortest first, a flat loop is a ring unless it runs through a point of
  // one already taken (a loop along a tube crosses every ring around it).
  std::vector<Point3> centre(loops.size()), normal(loops.size());
  std::vector<size_t> flat;
  for (size_t l = 0; l < loops.size(); ++l) {
    const auto& points = loops[l].Points;
    Eigen::Vector3d mean = Eigen::Vector3d::Zero();
    for (int32_t g : points) mean += Eigen::Vector3d(at[g].x, at[g].y, at[g].z);
    mean /= static_cast<double>(points.size());
    Eigen::Matrix3d spread = Eigen::Matrix3d::Zero();
    for (int32_t g : points) {
      const Eigen::Vector3d d = Eigen::Vector3d(at[g].x, at[g].y, at[g].z) - mean;
      spread += d * d.transpose();
    }
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(spread);
    const Eigen::Vector3d n = solver.eigenvectors().col(0);
    const double radius = loops[l].Length / (2 * std::numbers::pi);
    const double offPlane = std::sqrt(std::max(0.0, solver.eigenvalues()(0)) / points.size());
    centre[l] = {mean.x(), mean.y(), mean.z()};
    normal[l] = {n.x(), n.y(), n.z()};
    if (radius > 0 && offPlane <= kFlatness * radius) flat.push_back(l);
  }
  std::stable_sort(flat.begin(), flat.end(),
                   [&](size_t a, size_t b) { return loops[a].Length < loops[b].Length; });
  for (size_t l : flat) {
    const auto& points = loops[l].Points;
    if (std::any_of(points.begin(), points.end(),
                    [&](int32_t g) { return out.RingOfGroup[g] >= 0; }))
      continue;
    EdgeRing ring;
    ring.Centre = centre[l];
    ring.Normal = normal[l];
    ring.Radius = loops[l].Length / (2 * std::numbers::pi);
    ring.Groups = points;
    std::sort(ring.Groups.begin(), ring.Groups.end());
    for (int32_t g : points) out.RingOfGroup[g] = static_cast<int32_t>(out.Rings.size());
    out.Rings.push_back(std::move(ring));
  }
  return out;
}

}  // namespace kav
