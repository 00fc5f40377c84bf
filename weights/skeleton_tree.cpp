#include "weights/skeleton_tree.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace kav {
namespace {

// A link leaving a one-chain bone more than 45 degrees off its chain costs half as much again.
constexpr double kSidewaysCosine = 0.70710678118654752;
constexpr double kSidewaysCost = 1.5;

double Distance(const Vec3& a, const Vec3& b) {
  const double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y,
               dz = static_cast<double>(a.z) - b.z;
  const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
  return std::isnan(d) ? std::numeric_limits<double>::infinity() : d;
}

// Distances that differ by less than this share are taken as equal, so that a mirror image
// rounded a little differently still ties with its original.
bool NearlyLess(double a, double b) { return a < b - 1e-6 * std::max(1.0, std::abs(b)); }

bool Finite(const Vec3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The better of two candidate parents at about the same distance: the one on the centre line,
// then the lower index.
bool PreferParent(const Model& model, int16_t a, int16_t b) {
  const float ax = std::abs(model.Bones[a].Position.x), bx = std::abs(model.Bones[b].Position.x);
  if (ax != bx) return ax < bx;
  return a < b;
}

// The longest distance along the tree from every bone to any bone (its eccentricity), from the
// tree given as parent links among the bones.
std::vector<double> Eccentricities(const Model& model, const std::vector<int16_t>& bones,
                                   const std::vector<int16_t>& parent) {
  const size_t n = static_cast<size_t>(model.BoneCount()) + 1;
  std::vector<std::vector<int16_t>> links(n);
  for (int16_t b : bones)
    if (parent[b] != 0) {
      links[b].push_back(parent[b]);
      links[parent[b]].push_back(b);
    }
  auto farthest = [&](int16_t from, std::vector<double>& dist) {
    dist.assign(n, -1);
    std::vector<int16_t> stack{from};
    dist[from] = 0;
    int16_t best = from;
    while (!stack.empty()) {
      const int16_t b = stack.back();
      stack.pop_back();
      if (dist[b] > dist[best]) best = b;
      for (int16_t c : links[b])
        if (dist[c] < 0) {
          dist[c] = dist[b] + Distance(model.Bones[b].Position, model.Bones[c].Position);
          stack.push_back(c);
        }
    }
    return best;
  };
  // On a tree the farthest bone from anywhere is an end of a longest path, and the farthest
  // from that end is the other: every bone's eccentricity is its distance to one of the two.
  std::vector<double> fromStart, fromA, fromB;
  const int16_t a = farthest(bones.front(), fromStart);
  const int16_t b = farthest(a, fromA);
  farthest(b, fromB);
  std::vector<double> ecc(n, 0);
  for (int16_t v : bones) ecc[v] = std::max(fromA[v], fromB[v]);
  return ecc;
}

bool CrossesCentre(const Model& model, int16_t a, int16_t b, double threshold) {
  const double xa = model.Bones[a].Position.x, xb = model.Bones[b].Position.x;
  return (xa < -threshold && xb > threshold) || (xa > threshold && xb < -threshold);
}

bool OnCentre(const Model& model, int16_t b, double threshold) {
  return std::abs(model.Bones[b].Position.x) <= threshold;
}

// How strictly a link is judged: a rigger never hangs a left bone on a right one (two feet
// standing closer to each other than to their knees still hang on their own legs), and never
// hangs a bone of the centre line on a side bone (a neck between the shoulders still hangs on
// the chest), which would also leave the tree lopsided. Only when nothing else is left may a
// link break these.
enum class Strictness { Rigger, MayLeaveCentre, Any };

bool Allowed(const Model& model, int16_t child, int16_t parent, double threshold,
             Strictness strictness) {
  if (strictness == Strictness::Any) return true;
  if (CrossesCentre(model, child, parent, threshold)) return false;
  return strictness == Strictness::MayLeaveCentre || !OnCentre(model, child, threshold) ||
         OnCentre(model, parent, threshold);
}

// The length of a link as a rigger weighs it: a chain goes on in the direction it came from,
// so a bone that lies back toward the root from a candidate parent (an arm beside the neck,
// level with the chest) counts as up to twice as far from it. A jaw just below and behind the
// head still hangs on the head; a shoulder beside the neck hangs on the chest it rises from.
double LinkCost(const Model& model, const std::vector<int16_t>& parent, int16_t child,
                int16_t candidate) {
  const Vec3& c = model.Bones[child].Position;
  const Vec3& q = model.Bones[candidate].Position;
  const double d = Distance(c, q);
  const int16_t up = parent[candidate];
  if (up == 0 || !std::isfinite(d) || d == 0) return d;
  const Vec3& u = model.Bones[up].Position;
  const double ix = static_cast<double>(q.x) - u.x, iy = static_cast<double>(q.y) - u.y,
               iz = static_cast<double>(q.z) - u.z;
  const double il = std::sqrt(ix * ix + iy * iy + iz * iz);
  if (il == 0) return d;
  const double cosine =
      (ix * (static_cast<double>(c.x) - q.x) + iy * (static_cast<double>(c.y) - q.y) +
       iz * (static_cast<double>(c.z) - q.z)) /
      (il * d);
  double cost = d * (1 + std::max(0.0, -cosine));
  // A bone that so far carries one chain (a femur with its shin) is not where a rigger hangs a
  // bone that leaves it sideways (the next leg's femur beside it on the body's rim): that bone
  // belongs on the body the chains start from. A bone of the centre line branching off to a side
  // (an arm off the chest) is the usual branch and pays nothing.
  int children = 0;
  double straightest = -2;
  for (size_t k = 1; k < parent.size(); ++k) {
    if (parent[k] != candidate) continue;
    ++children;
    const Vec3& o = model.Bones[k].Position;
    const double ox = static_cast<double>(o.x) - q.x, oy = static_cast<double>(o.y) - q.y,
                 oz = static_cast<double>(o.z) - q.z;
    const double ol = std::sqrt(ox * ox + oy * oy + oz * oz);
    if (ol > 0)
      straightest = std::max(straightest, (ox * (static_cast<double>(c.x) - q.x) +
                                           oy * (static_cast<double>(c.y) - q.y) +
                                           oz * (static_cast<double>(c.z) - q.z)) /
                                              (ol * d));
  }
  auto aside = [](const Vec3& p) {
    return std::abs(p.x) > 1e-3f * (std::abs(p.y) + std::abs(p.z) + 1);
  };
  if (children == 1 && straightest < kSidewaysCosine && (aside(q) || !aside(c)))
    cost *= kSidewaysCost;
  return cost;
}

// Prim's growth over the bones: each step hangs the unjoined top bone nearest to a joined
// bone on it. tops lists the bones that still need a parent; joined marks the bones on the tree.
void JoinByNearest(const Model& model, const std::vector<int16_t>& bones,
                   const std::vector<int16_t>& topOf, std::vector<char>& joined,
                   std::vector<int16_t>& parent, double threshold) {
  const size_t n = static_cast<size_t>(model.BoneCount()) + 1;
  std::vector<int16_t> tops;
  for (int16_t b : bones)
    if (topOf[b] == b && !joined[b]) tops.push_back(b);
  // best[t]: the nearest joined bone to top t so far.
  std::vector<double> bestDist(n, std::numeric_limits<double>::infinity());
  std::vector<int16_t> best(n, 0);
  Strictness strictness = Strictness::Rigger;
  auto offer = [&](int16_t joinedBone) {
    for (int16_t t : tops) {
      if (joined[t] || !Allowed(model, t, joinedBone, threshold, strictness)) continue;
      const double d = LinkCost(model, parent, t, joinedBone);
      if (best[t] == 0 || NearlyLess(d, bestDist[t]) ||
          (!NearlyLess(bestDist[t], d) && PreferParent(model, joinedBone, best[t]))) {
        bestDist[t] = d;
        best[t] = joinedBone;
      }
    }
  };
  for (int16_t b : bones)
    if (joined[b]) offer(b);
  for (;;) {
    int16_t next = 0;
    for (int16_t t : tops)
      if (!joined[t] && best[t] != 0 &&
          (next == 0 || NearlyLess(bestDist[t], bestDist[next]) ||
           (!NearlyLess(bestDist[next], bestDist[t]) && t < next)))
        next = t;
    if (next == 0) {
      if (strictness == Strictness::Any) break;
      strictness = strictness == Strictness::Rigger ? Strictness::MayLeaveCentre : Strictness::Any;
      for (int16_t b : bones)
        if (joined[b]) offer(b);
      continue;
    }
    parent[next] = best[next];
    // The whole piece under this top joins with it.
    for (int16_t b : bones)
      if (topOf[b] == next && !joined[b]) {
        joined[b] = 1;
        offer(b);
      }
  }
}

// Whether the bones carry joint numbers a tree can follow: every name ends in two digits and
// the lowest number is one bone's alone (the root).
bool NumberedFromTheRoot(const Model& model, const std::vector<int16_t>& bones) {
  int16_t lowest = std::numeric_limits<int16_t>::max();
  int32_t atLowest = 0;
  for (int16_t b : bones) {
    const std::string& name = model.Bones[b].Name;
    if (name.size() < 2 || !std::isdigit(static_cast<unsigned char>(name[name.size() - 1])) ||
        !std::isdigit(static_cast<unsigned char>(name[name.size() - 2])))
      return false;
    const int16_t j = JointNumber(name);
    if (j < lowest) lowest = j, atLowest = 0;
    atLowest += j == lowest;
  }
  return atLowest == 1;
}

// The game numbers joints from the root outward, so a bone hangs on a bone numbered below it:
// in joint-number order each bone takes the nearest (by LinkCost) of the bones before it. Its
// mirror partner is held to the same (a bone and its parent both numbered below their
// partners), so a left and a right chain numbered one after the other still mirror each
// other. The root is the lowest number.
void HangByNumber(const Model& model, const std::vector<int16_t>& bones,
                  const std::vector<int16_t>& mirror, std::vector<int16_t>& parent, int16_t& root,
                  double threshold) {
  std::vector<int16_t> order = bones;
  auto number = [&](int16_t b) { return JointNumber(model.Bones[b].Name); };
  std::stable_sort(order.begin(), order.end(),
                   [&](int16_t a, int16_t b) { return number(a) < number(b); });
  auto partner = [&](int16_t b) { return mirror[b] != 0 ? mirror[b] : b; };
  root = order.front();
  for (size_t i = 1; i < order.size(); ++i) {
    const int16_t b = order[i];
    int16_t best = 0;
    double bestCost = 0;
    for (Strictness strictness :
         {Strictness::Rigger, Strictness::MayLeaveCentre, Strictness::Any}) {
      for (size_t k = 0; k < i; ++k) {
        const int16_t q = order[k];
        if (number(q) >= number(b) && strictness != Strictness::Any) continue;
        if (number(partner(q)) >= number(partner(b)) && strictness != Strictness::Any) continue;
        if (!Allowed(model, b, q, threshold, strictness)) continue;
        const double cost = LinkCost(model, parent, b, q);
        if (best == 0 || NearlyLess(cost, bestCost) ||
            (!NearlyLess(bestCost, cost) && PreferParent(model, q, best)))
          best = q, bestCost = cost;
      }
      if (best != 0) break;
    }
    parent[b] = best;
  }
}

void FindMirrors(const Model& model, SkeletonTree& tree, double threshold) {
  bool aliasMirrors = false;
  for (int16_t b : tree.Bones) {
    const int16_t m = model.Bones[b].Mirror;
    if (tree.Contains(m)) {
      tree.Mirror[b] = m;
      aliasMirrors = true;
    }
  }
  if (aliasMirrors) return;
  for (int16_t b : tree.Bones) {
    const Vec3& p = model.Bones[b].Position;
    if (std::abs(p.x) < threshold) {
      tree.Mirror[b] = b;
      continue;
    }
    for (int16_t c : tree.Bones) {
      const Vec3& q = model.Bones[c].Position;
      if (c != b && std::abs(static_cast<double>(p.x) + q.x) < threshold &&
          std::abs(static_cast<double>(p.y) - q.y) < threshold &&
          std::abs(static_cast<double>(p.z) - q.z) < threshold) {
        tree.Mirror[b] = c;
        break;
      }
    }
  }
}

}  // namespace

SkeletonTree BuildSkeletonTree(const Model& model, const SkeletonTreeOptions& options) {
  SkeletonTree tree;
  const int32_t count = std::min(model.BoneCount(), MaxListEntries);
  const size_t n = static_cast<size_t>(model.BoneCount()) + 1;
  tree.Parent.assign(n, 0);
  tree.ParentFromAlias.assign(n, 0);
  tree.Children.assign(n, {});
  tree.Mirror.assign(n, 0);
  tree.InTree.assign(n, 0);
  for (int32_t b = 1; b <= count; ++b)
    if (model.Bones[b].IsShadow == options.Shadow && Finite(model.Bones[b].Position)) {
      tree.Bones.push_back(static_cast<int16_t>(b));
      tree.InTree[b] = 1;
    }
  if (tree.Bones.empty()) return tree;
  FindMirrors(model, tree, options.MirrorThreshold);

  // Alias parents of the same kind, leaving out any that would close a loop.
  for (int16_t b : tree.Bones) {
    const int16_t p = model.Bones[b].Parent;
    if (p == b || !tree.Contains(p)) continue;
    int16_t up = p;
    size_t steps = 0;
    while (up != 0 && up != b && steps++ < tree.Bones.size()) up = tree.Parent[up];
    if (up == b) continue;
    tree.Parent[b] = p;
    tree.ParentFromAlias[b] = 1;
  }

  // The top of each bone's piece, and the size of each piece.
  std::vector<int16_t> topOf(n, 0);
  std::vector<int32_t> pieceSize(n, 0);
  for (int16_t b : tree.Bones) {
    int16_t top = b;
    while (tree.Parent[top] != 0) top = tree.Parent[top];
    topOf[b] = top;
    ++pieceSize[top];
  }

  std::vector<char> joined(n, 0);
  int16_t start = 0;
  bool anyAlias = false;
  for (int16_t b : tree.Bones) anyAlias = anyAlias || tree.ParentFromAlias[b];
  if (!anyAlias && NumberedFromTheRoot(model, tree.Bones)) {
    HangByNumber(model, tree.Bones, tree.Mirror, tree.Parent, tree.Root, options.MirrorThreshold);
    for (int16_t b : tree.Bones)
      if (tree.Parent[b] != 0) tree.Children[tree.Parent[b]].push_back(b);
    return tree;
  }
  if (anyAlias) {
    for (int16_t b : tree.Bones)
      if (topOf[b] == b && (start == 0 || pieceSize[b] > pieceSize[start])) start = b;
  } else {
    // A first tree from any bone, only to find its centre; the real one grows from there.
    std::vector<int16_t> trial(n, 0);
    std::vector<char> trialJoined(n, 0);
    trialJoined[tree.Bones.front()] = 1;
    JoinByNearest(model, tree.Bones, topOf, trialJoined, trial, options.MirrorThreshold);
    const std::vector<double> ecc = Eccentricities(model, tree.Bones, trial);
    double least = std::numeric_limits<double>::infinity();
    for (int16_t b : tree.Bones) least = std::min(least, ecc[b]);
    for (int16_t b : tree.Bones) {
      if (ecc[b] > least * 1.15 + 1e-12) continue;
      if (start == 0) {
        start = b;
        continue;
      }
      const double jb = JointNumber(model.Bones[b].Name), js = JointNumber(model.Bones[start].Name);
      if (jb != js) {
        if (jb < js) start = b;
        continue;
      }
      if (PreferParent(model, b, start)) start = b;
    }
  }
  for (int16_t b : tree.Bones)
    if (topOf[b] == start) joined[b] = 1;
  JoinByNearest(model, tree.Bones, topOf, joined, tree.Parent, options.MirrorThreshold);
  tree.Root = start;
  for (int16_t b : tree.Bones)
    if (tree.Parent[b] != 0) tree.Children[tree.Parent[b]].push_back(b);

  return tree;
}

}  // namespace kav
