#include "weights/bone_heat.h"

#include <Eigen/Sparse>
#include <Eigen/SparseCholesky>
#include <algorithm>
#include <array>
#include <cmath>

namespace kav {
namespace {

// An angle below half a degree (or above a right angle) says more about how the surface was
// cut into triangles than about the surface: its cotangent is held to this range, so that no
// edge pulls heat backwards and no sliver outweighs the rest.
constexpr double kMaxCotangent = 100;
// Points closer to their bone than this share of the model's size count as this close.
constexpr double kNearestShare = 1e-4;

struct P {
  double x, y, z;
};
P Sub(const P& a, const P& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(const P& a, const P& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
P Cross(const P& a, const P& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(const P& a) { return std::sqrt(Dot(a, a)); }

}  // namespace

float BoneHeatResult::WeightOf(int32_t k, int16_t b) const {
  const auto it = std::lower_bound(Bones.begin(), Bones.end(), b);
  if (it == Bones.end() || *it != b) return 0;
  return Weights[static_cast<size_t>(k) * Bones.size() + static_cast<size_t>(it - Bones.begin())];
}

BoneHeatResult SolveBoneHeat(const Mesh& mesh, const MeshTopology& topology,
                             const std::vector<int16_t>& bound,
                             const std::vector<double>& distance) {
  const int32_t n = topology.GroupCount();
  BoneHeatResult out;
  out.Bone.assign(static_cast<size_t>(n), 0);
  if (n == 0) return out;

  auto position = [&](int32_t v) {
    const Vec3& p = mesh.Vertices[v];
    return P{p.x, p.y, p.z};
  };
  double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
  for (int32_t v = 1; v <= mesh.VertexCount(); ++v) {
    const P p = position(v);
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
    lo[0] = std::min(lo[0], p.x), hi[0] = std::max(hi[0], p.x);
    lo[1] = std::min(lo[1], p.y), hi[1] = std::max(hi[1], p.y);
    lo[2] = std::min(lo[2], p.z), hi[2] = std::max(hi[2], p.z);
  }
  const double size = hi[0] >= lo[0] ? Length({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]}) : 0;
  const double nearest = std::max(kNearestShare * size, 1e-12);

  // The cotangent weights of the edges and each point's share of the area.
  std::vector<Eigen::Triplet<double>> entries;
  entries.reserve(static_cast<size_t>(mesh.FaceCount()) * 9 + static_cast<size_t>(n));
  std::vector<double> diagonal(static_cast<size_t>(n), 0), area(static_cast<size_t>(n), 0);
  for (const Face& f : mesh.Faces) {
    std::array<int32_t, 3> g{};
    std::array<P, 3> p{};
    bool usable = true;
    for (int i = 0; i < 3; ++i) {
      const int32_t v = f.VertexIndex[i];
      if (v < 1 || v > mesh.VertexCount()) {
        usable = false;
        break;
      }
      p[i] = position(v);
      usable = usable && std::isfinite(p[i].x) && std::isfinite(p[i].y) && std::isfinite(p[i].z);
      g[i] = topology.TwinGroup(v);
    }
    if (!usable || g[0] == g[1] || g[1] == g[2] || g[0] == g[2]) continue;
    const double doubleArea = Length(Cross(Sub(p[1], p[0]), Sub(p[2], p[0])));
    if (!(doubleArea > 0)) continue;
    for (int i = 0; i < 3; ++i) {
      // The corner i weighs the edge opposite it.
      const int a = (i + 1) % 3, b = (i + 2) % 3;
      const P ea = Sub(p[a], p[i]), eb = Sub(p[b], p[i]);
      const double cross = Length(Cross(ea, eb));
      const double cot =
          cross > 0 ? std::clamp(Dot(ea, eb) / cross, 0.0, kMaxCotangent) : kMaxCotangent;
      const double w = 0.5 * cot;
      entries.emplace_back(g[a], g[b], -w);
      entries.emplace_back(g[b], g[a], -w);
      diagonal[g[a]] += w;
      diagonal[g[b]] += w;
      area[g[i]] += doubleArea / 6;
    }
  }

  // H, weighted by area like the Laplacian. A piece of the surface with no bound point would
  // leave the system singular: a trace of every point's own heat keeps it solvable, with
  // weights of nothing there.
  std::vector<double> heat(static_cast<size_t>(n), 0);
  std::vector<int16_t> bones;
  double largest = 0;
  for (int32_t k = 0; k < n; ++k) {
    largest = std::max(largest, diagonal[k]);
    if (bound[k] == 0 || !(area[k] > 0)) continue;
    const double d = std::max(distance[k], nearest);
    heat[k] = area[k] / (d * d);
    bones.push_back(bound[k]);
  }
  std::sort(bones.begin(), bones.end());
  bones.erase(std::unique(bones.begin(), bones.end()), bones.end());
  if (bones.empty()) return out;
  const double trace = 1e-12 * std::max(largest, 1e-300);
  for (int32_t k = 0; k < n; ++k) entries.emplace_back(k, k, diagonal[k] + heat[k] + trace);

  Eigen::SparseMatrix<double> system(n, n);
  system.setFromTriplets(entries.begin(), entries.end());
  Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>> solver(system);
  if (solver.info() != Eigen::Success) return out;

  out.Bones = bones;
  const size_t count = bones.size();
  out.Weights.assign(static_cast<size_t>(n) * count, 0);
  std::vector<double> best(static_cast<size_t>(n), 0);
  Eigen::VectorXd rhs(n);
  for (size_t i = 0; i < count; ++i) {
    for (int32_t k = 0; k < n; ++k) rhs[k] = bound[k] == bones[i] ? heat[k] : 0;
    const Eigen::VectorXd w = solver.solve(rhs);
    for (int32_t k = 0; k < n; ++k) {
      const double x = w[k];
      out.Weights[static_cast<size_t>(k) * count + i] = static_cast<float>(x);
      if (x > best[k]) best[k] = x, out.Bone[k] = bones[i];
    }
  }
  return out;
}

}  // namespace kav
