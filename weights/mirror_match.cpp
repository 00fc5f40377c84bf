#include "weights/mirror_match.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kav {

List1<int16_t> MatchMirrorBones(const Model& model, MirrorDirection direction, float threshold,
                                const std::function<void(int32_t, int32_t)>& onPair) {
  List1<int16_t> partner;
  partner.Resize(model.BoneCount(), 0);
  const int32_t count = std::min(model.BoneCount(), MaxListEntries);
  for (int32_t b = 1; b <= count; ++b) {
    const Vec3& pb = model.Bones[b].Position;
    if (!OnDestinationSide(pb.x, direction)) continue;
    for (int32_t c = 1; c <= model.BoneCount(); ++c) {
      // The shadow skeleton usually stands on the skin skeleton; a skin bone partnered with a
      // shadow bone would put shadow bones on skin vertices.
      if (model.Bones[c].IsShadow != model.Bones[b].IsShadow) continue;
      const Vec3& pc = model.Bones[c].Position;
      if (OnDestinationSide(pc.x, direction) || !IsMirrorImage(pb, pc, threshold)) continue;
      partner[c] = static_cast<int16_t>(b);
      if (onPair) onPair(b, c);
      break;
    }
  }
  return partner;
}

namespace {

void ForEachLiteral(const List1<Vec3>& vertices, MirrorDirection direction, double threshold,
                    const std::function<void(int32_t, int32_t)>& visit) {
  const int32_t n = vertices.Count();
  for (int32_t v = 1; v <= n; ++v) {
    if (!OnDestinationSide(vertices[v].x, direction)) continue;
    for (int32_t w = 1; w <= n; ++w) {
      if (OnDestinationSide(vertices[w].x, direction)) continue;
      if (IsMirrorImage(vertices[v], vertices[w], threshold)) visit(v, w);
    }
  }
}

bool IsFinite(const Vec3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The source vertices sorted into cubic cells. A vertex that matches lies less than the
// threshold away from the mirror image on every axis (the test's rounding can only make a
// difference look larger, never smaller), and the cells are a little wider than the threshold,
// so every match sits in the image's cell or a neighbour of it. Non-finite vertices never
// match and are left out.
class SourceGrid {
 public:
  SourceGrid(const List1<Vec3>& vertices, MirrorDirection direction, double threshold) {
    for (int32_t w = 1; w <= vertices.Count(); ++w)
      if (!OnDestinationSide(vertices[w].x, direction) && IsFinite(vertices[w])) {
        sources_.push_back(w);
        for (int a = 0; a < 3; ++a) {
          lo_[a] = std::min(lo_[a], Axis(vertices[w], a));
          hi_[a] = std::max(hi_[a], Axis(vertices[w], a));
        }
      }
    double extent = 0;
    for (int a = 0; a < 3; ++a) extent = std::max(extent, hi_[a] - lo_[a]);
    // Wider cells only add candidates; they keep the keys small when the threshold is tiny
    // against the mesh, and one cell holds everything when the threshold is not finite.
    cell_ = std::max(threshold * (1.0 + 1.0 / 1024.0), extent / MaxCells);
    if (!std::isfinite(cell_)) cell_ = 0;
    std::vector<std::pair<uint64_t, int32_t>> keyed;
    keyed.reserve(sources_.size());
    for (int32_t w : sources_) {
      int64_t c[3];
      for (int a = 0; a < 3; ++a) c[a] = CellOf(Axis(vertices[w], a), a);
      keyed.emplace_back(Key(c), w);
    }
    std::sort(keyed.begin(), keyed.end());
    keys_.reserve(keyed.size());
    for (size_t i = 0; i < keyed.size(); ++i) {
      keys_.push_back(keyed[i].first);
      sources_[i] = keyed[i].second;
    }
  }

  // Source vertices in the cells around the point (not yet tested, not in index order).
  void Candidates(const Vec3& p, std::vector<int32_t>& out) const {
    out.clear();
    int64_t from[3], to[3];
    for (int a = 0; a < 3; ++a) {
      double q = cell_ > 0 ? std::floor((Axis(p, a) - lo_[a]) / cell_) : 0.0;
      double last = cell_ > 0 ? std::floor((hi_[a] - lo_[a]) / cell_) : 0.0;
      double f = std::max(q - 1, 0.0), t = std::min(q + 1, last);
      if (!(f <= t)) return;
      from[a] = static_cast<int64_t>(f);
      to[a] = static_cast<int64_t>(t);
    }
    int64_t c[3];
    for (c[0] = from[0]; c[0] <= to[0]; ++c[0])
      for (c[1] = from[1]; c[1] <= to[1]; ++c[1])
        for (c[2] = from[2]; c[2] <= to[2]; ++c[2]) {
          uint64_t key = Key(c);
          auto first = std::lower_bound(keys_.begin(), keys_.end(), key);
          for (auto it = first; it != keys_.end() && *it == key; ++it)
            out.push_back(sources_[static_cast<size_t>(it - keys_.begin())]);
        }
  }

 private:
  static constexpr double MaxCells = 1 << 20;  // per axis; 21 bits of a key each

  static double Axis(const Vec3& p, int a) { return a == 0 ? p.x : a == 1 ? p.y : p.z; }
  int64_t CellOf(double value, int a) const {
    if (cell_ <= 0) return 0;
    return static_cast<int64_t>(std::floor((value - lo_[a]) / cell_));
  }
  static uint64_t Key(const int64_t (&c)[3]) {
    return (static_cast<uint64_t>(c[0]) << 42) | (static_cast<uint64_t>(c[1]) << 21) |
           static_cast<uint64_t>(c[2]);
  }

  double lo_[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
  double hi_[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  double cell_ = 0;
  std::vector<uint64_t> keys_;
  std::vector<int32_t> sources_;
};

void ForEachGrid(const List1<Vec3>& vertices, MirrorDirection direction, double threshold,
                 const std::function<void(int32_t, int32_t)>& visit) {
  SourceGrid grid(vertices, direction, threshold);
  std::vector<int32_t> candidates, matches;
  for (int32_t v = 1; v <= vertices.Count(); ++v) {
    const Vec3& p = vertices[v];
    if (!OnDestinationSide(p.x, direction) || !IsFinite(p)) continue;
    grid.Candidates(Vec3{-p.x, p.y, p.z}, candidates);
    matches.clear();
    for (int32_t w : candidates)
      if (IsMirrorImage(p, vertices[w], threshold)) matches.push_back(w);
    std::sort(matches.begin(), matches.end());
    for (int32_t w : matches) visit(v, w);
  }
}

}  // namespace

void ForEachMirrorMatch(const List1<Vec3>& vertices, MirrorDirection direction, float threshold,
                        MirrorMatcher matcher, const std::function<void(int32_t, int32_t)>& visit) {
  // No difference is below a threshold that is not positive (or not a number).
  if (!(threshold > 0)) return;
  if (matcher == MirrorMatcher::Literal)
    ForEachLiteral(vertices, direction, threshold, visit);
  else
    ForEachGrid(vertices, direction, threshold, visit);
}

}  // namespace kav
