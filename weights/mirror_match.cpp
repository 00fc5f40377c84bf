#include "weights/mirror_match.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <vector>

namespace kav {

List1<int16_t> MatchMirrorBones(const Model& model, MirrorDirection direction, float threshold,
                                const std::function<void(int32_t, int32_t)>& onPair) {
  List1<int16_t> partner;
  partner.Resize(model.BoneCount(), 0);
  std::vector<bool> paired(static_cast<size_t>(model.BoneCount()) + 1, false);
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
      paired[static_cast<size_t>(b)] = paired[static_cast<size_t>(c)] = true;
      if (onPair) onPair(b, c);
      break;
    }
  }
  // A spine or tail bone on the plane finds no other bone, yet the vertices on either side of
  // the plane that follow it must follow it mirrored too: it is its own partner.
  for (int32_t b = 1; b <= count; ++b)
    if (!paired[static_cast<size_t>(b)] && OnMirrorPlane(model.Bones[b].Position, threshold))
      partner[b] = static_cast<int16_t>(b);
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

// The source vertices in a k-d tree whose every node knows its bounding box and, per kind, the
// lowest and highest source index below it. The first or last matching source of a kind is then
// found by branch and bound: a node whose box lies wholly within the threshold answers at once,
// which makes a crowd of vertices on one spot as cheap as a single vertex.
class SourceTree {
 public:
  static constexpr int Kinds = 8;

  SourceTree(const List1<Vec3>& vertices, MirrorDirection direction,
             const std::function<MirrorKinds(int32_t)>& kindsOf) {
    for (int32_t w = 1; w <= vertices.Count(); ++w)
      if (!OnDestinationSide(vertices[w].x, direction) && IsFinite(vertices[w])) {
        const MirrorKinds kinds = kindsOf(w);
        used_ |= kinds;
        items_.push_back({vertices[w], w, kinds});
      }
    if (!items_.empty()) Build(0, static_cast<int32_t>(items_.size()));
  }

  MirrorKinds UsedKinds() const { return used_; }

  // The highest (last) or lowest (first) index of a source vertex of the kind that is the mirror
  // image of p within the threshold; 0 when there is none.
  int32_t Last(const Vec3& p, double threshold, int kind) const {
    int32_t best = 0;
    if (!nodes_.empty()) FindLast(0, p, threshold, kind, best);
    return best;
  }
  int32_t First(const Vec3& p, double threshold, int kind) const {
    int32_t best = None;
    if (!nodes_.empty()) FindFirst(0, p, threshold, kind, best);
    return best == None ? 0 : best;
  }

 private:
  static constexpr int32_t None = INT32_MAX;
  static constexpr int32_t LeafSize = 8;

  struct Item {
    Vec3 Position;
    int32_t Index;
    MirrorKinds Kinds;
  };
  struct Node {
    float Lo[3], Hi[3];
    int32_t Begin, End;                 // its items
    int32_t Left = -1, Right = -1;      // children; none for a leaf
    int32_t First[Kinds], Last[Kinds];  // None and 0 where it holds no source of a kind
  };
  enum class Overlap { None, Part, Whole };

  static float Axis(const Vec3& p, int a) { return a == 0 ? p.x : a == 1 ? p.y : p.z; }

  int32_t Build(int32_t begin, int32_t end) {
    const int32_t at = static_cast<int32_t>(nodes_.size());
    nodes_.emplace_back();
    Node node;
    node.Begin = begin;
    node.End = end;
    for (int a = 0; a < 3; ++a) {
      node.Lo[a] = HUGE_VALF;
      node.Hi[a] = -HUGE_VALF;
    }
    std::fill(std::begin(node.First), std::end(node.First), None);
    std::fill(std::begin(node.Last), std::end(node.Last), 0);
    for (int32_t i = begin; i < end; ++i) {
      const Item& item = items_[static_cast<size_t>(i)];
      for (int a = 0; a < 3; ++a) {
        node.Lo[a] = std::min(node.Lo[a], Axis(item.Position, a));
        node.Hi[a] = std::max(node.Hi[a], Axis(item.Position, a));
      }
      for (int k = 0; k < Kinds; ++k)
        if (item.Kinds & (1u << k)) {
          node.First[k] = std::min(node.First[k], item.Index);
          node.Last[k] = std::max(node.Last[k], item.Index);
        }
    }
    int split = 0;
    for (int a = 1; a < 3; ++a)
      if (node.Hi[a] - node.Lo[a] > node.Hi[split] - node.Lo[split]) split = a;
    // A leaf when small, or when every item sits on one spot (the whole box then answers).
    if (end - begin > LeafSize && node.Hi[split] > node.Lo[split]) {
      const int32_t middle = begin + (end - begin) / 2;
      std::nth_element(items_.begin() + begin, items_.begin() + middle, items_.begin() + end,
                       [split](const Item& l, const Item& r) {
                         return Axis(l.Position, split) < Axis(r.Position, split);
                       });
      node.Left = Build(begin, middle);
      node.Right = Build(middle, end);
    }
    nodes_[static_cast<size_t>(at)] = node;
    return at;
  }

  // How the node's box meets the set of points that match p. On each axis the difference from
  // the mirror image is monotonic in the coordinate, so the matching coordinates form an interval,
  // and the box's two faces tell whether it lies inside, outside or across it.
  static Overlap Meets(const Node& n, const Vec3& p, double threshold) {
    bool whole = true;
    for (int a = 0; a < 3; ++a) {
      double low, high;  // the smallest and largest difference over the box
      if (a == 0) {
        low = MirrorDifferenceX(p, n.Lo[0]);
        high = MirrorDifferenceX(p, n.Hi[0]);
      } else {
        low = a == 1 ? DifferenceY(p, n.Hi[1]) : DifferenceZ(p, n.Hi[2]);
        high = a == 1 ? DifferenceY(p, n.Lo[1]) : DifferenceZ(p, n.Lo[2]);
      }
      if (!(high > -threshold) || !(low < threshold)) return Overlap::None;
      whole = whole && WithinThreshold(low, threshold) && WithinThreshold(high, threshold);
    }
    return whole ? Overlap::Whole : Overlap::Part;
  }

  void FindLast(int32_t at, const Vec3& p, double threshold, int kind, int32_t& best) const {
    const Node& n = nodes_[static_cast<size_t>(at)];
    if (n.Last[kind] <= best) return;
    const Overlap overlap = Meets(n, p, threshold);
    if (overlap == Overlap::None) return;
    if (overlap == Overlap::Whole) {
      best = n.Last[kind];
      return;
    }
    if (n.Left < 0) {
      for (int32_t i = n.Begin; i < n.End; ++i) {
        const Item& item = items_[static_cast<size_t>(i)];
        if ((item.Kinds & (1u << kind)) && item.Index > best &&
            IsMirrorImage(p, item.Position, threshold))
          best = item.Index;
      }
      return;
    }
    // The child that may hold the higher index first: the other is then often cut off.
    const bool leftFirst = nodes_[static_cast<size_t>(n.Left)].Last[kind] >=
                           nodes_[static_cast<size_t>(n.Right)].Last[kind];
    FindLast(leftFirst ? n.Left : n.Right, p, threshold, kind, best);
    FindLast(leftFirst ? n.Right : n.Left, p, threshold, kind, best);
  }

  void FindFirst(int32_t at, const Vec3& p, double threshold, int kind, int32_t& best) const {
    const Node& n = nodes_[static_cast<size_t>(at)];
    if (n.First[kind] >= best) return;
    const Overlap overlap = Meets(n, p, threshold);
    if (overlap == Overlap::None) return;
    if (overlap == Overlap::Whole) {
      best = n.First[kind];
      return;
    }
    if (n.Left < 0) {
      for (int32_t i = n.Begin; i < n.End; ++i) {
        const Item& item = items_[static_cast<size_t>(i)];
        if ((item.Kinds & (1u << kind)) && item.Index < best &&
            IsMirrorImage(p, item.Position, threshold))
          best = item.Index;
      }
      return;
    }
    const bool leftFirst = nodes_[static_cast<size_t>(n.Left)].First[kind] <=
                           nodes_[static_cast<size_t>(n.Right)].First[kind];
    FindFirst(leftFirst ? n.Left : n.Right, p, threshold, kind, best);
    FindFirst(leftFirst ? n.Right : n.Left, p, threshold, kind, best);
  }

  std::vector<Item> items_;
  std::vector<Node> nodes_;
  MirrorKinds used_ = 0;
};

void ForEachDecidingByTree(const List1<Vec3>& vertices, MirrorDirection direction, double threshold,
                           const std::function<MirrorKinds(int32_t)>& kindsOf,
                           const std::function<void(int32_t, int32_t)>& visit) {
  const SourceTree tree(vertices, direction, kindsOf);
  const MirrorKinds used = tree.UsedKinds();
  std::vector<int32_t> deciding;
  for (int32_t v = 1; v <= vertices.Count(); ++v) {
    const Vec3& p = vertices[v];
    if (!OnDestinationSide(p.x, direction) || !IsFinite(p)) continue;
    deciding.clear();
    for (int k = 0; k < SourceTree::Kinds; ++k) {
      if (!(used & (1u << k))) continue;
      const int32_t first = tree.First(p, threshold, k);
      if (first == 0) continue;
      deciding.push_back(first);
      deciding.push_back(tree.Last(p, threshold, k));
    }
    std::sort(deciding.begin(), deciding.end());
    deciding.erase(std::unique(deciding.begin(), deciding.end()), deciding.end());
    for (int32_t w : deciding) visit(v, w);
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

void ForEachDecidingMirrorMatch(const List1<Vec3>& vertices, MirrorDirection direction,
                                float threshold, MirrorMatcher matcher,
                                const std::function<MirrorKinds(int32_t)>& kindsOf,
                                const std::function<void(int32_t, int32_t)>& visit) {
  if (!(threshold > 0)) return;
  if (matcher == MirrorMatcher::Literal)
    ForEachLiteral(vertices, direction, threshold, visit);
  else
    ForEachDecidingByTree(vertices, direction, threshold, kindsOf, visit);
}

}  // namespace kav
