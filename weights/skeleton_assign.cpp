#include "weights/skeleton_assign.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nanoflann.hpp>

#include "weights/bone_heat.h"
#include "weights/edge_rings.h"
#include "weights/mesh_topology.h"
#include "weights/segment_occlusion.h"

namespace kav {
namespace {

constexpr int kCandidates = 8;
constexpr int kSmoothingPasses = 2;
constexpr int kIslandRounds = 6;
constexpr int kStretchRounds = 3;
constexpr double kPlaneSlack = 1e-7;
constexpr double kFarthestSeen = 2;
// The ring at a joint: its centre within this share of its radius of the joint's point, lying
// at most about 60 degrees off the joint's cut, and counted as beyond the joint down to this
// share of its radius before it.
constexpr double kJointRingReach = 0.5;
constexpr double kTubeTurn = 0.5;  // cos 60 degrees
// A child this much shorter than its parent's link hangs off the bone rather than continuing it.
constexpr double kHangingLink = 0.5;
constexpr int kHomeSamples = 8;  // points along each stretch asked which piece holds them
// A stub of a ring or two past a joint is where a body turns, not a tube to follow.
constexpr size_t kShortestTube = 3;
constexpr int32_t kRingShareNumerator = 2, kRingShareDenominator = 3;
constexpr double kJointRingAlignment = 0.5;
constexpr double kJointRingSlack = 0.01;
// Walking up a tree that is one: no chain is longer than the bones there can be.
constexpr int kMaxListEntriesGuard = 32768;

// How many of a set of points follow each bone, in the order the bones were met.
using BoneTally = std::vector<std::pair<int16_t, int32_t>>;

void Count(BoneTally& tally, int16_t bone) {
  auto it = std::find_if(tally.begin(), tally.end(), [&](auto& t) { return t.first == bone; });
  if (it == tally.end())
    tally.push_back({bone, 1});
  else
    ++it->second;
}

// The bone counted most, the lower bone among equals; the tally holds at least one bone.
BoneTally::const_iterator MostCounted(const BoneTally& tally) {
  auto best = tally.begin();
  for (auto it = tally.begin(); it != tally.end(); ++it)
    if (it->second > best->second || (it->second == best->second && it->first < best->first))
      best = it;
  return best;
}

Point3 Sub(const Point3& a, const Point3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point3 Add(const Point3& a, const Point3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point3 Scale(const Point3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(const Point3& a, const Point3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(const Point3& a) { return std::sqrt(Dot(a, a)); }

struct Segment {
  int16_t Bone = 0;
  Point3 A, B;
  // The planes of the joints at the ends (normals pointing away from the root), where a
  // joint is there.
  bool HasNearPlane = false, HasFarPlane = false;
  Point3 NearPlane, FarPlane;
};

// The squared distance from p to the segment, and the segment's nearest point.
//
// Around a joint the stretches of the parent and of the child both end at the joint's point,
// and every point whose nearest skeleton point is the joint is exactly as far from both. The
// joint's plane settles it, as a rigger's cut would: a point on the child's side of the plane
// counts as a hair farther from the parent's stretch, a point on the parent's side as a hair
// farther from the child's.
double SegmentDistance2(const Point3& p, const Segment& s, Point3& nearest) {
  const Point3 d = Sub(s.B, s.A);
  const double len2 = Dot(d, d);
  const double t = len2 > 0 ? Dot(Sub(p, s.A), d) / len2 : 0;
  nearest = Add(s.A, Scale(d, std::clamp(t, 0.0, 1.0)));
  const Point3 e = Sub(p, nearest);
  const double d2 = Dot(e, e);
  // A point on a plane (to within rounding of the plane's normal) lies beyond it.
  const Point3 fromB = Sub(p, s.B), fromA = Sub(p, s.A);
  const bool pastFar =
      t >= 1 && s.HasFarPlane && Dot(fromB, s.FarPlane) >= -kPlaneSlack * Length(fromB);
  const bool beforeNear =
      t <= 0 && s.HasNearPlane && Dot(fromA, s.NearPlane) < -kPlaneSlack * Length(fromA);
  return pastFar || beforeNear ? d2 * (1 + 1e-9) + 1e-300 : d2;
}

struct Candidate {
  int16_t Bone = 0;
  double Distance2 = std::numeric_limits<double>::infinity();
  Point3 Nearest;
};

// The vertex groups (seam twins) and how they touch over the surface.
struct Groups {
  int32_t Count = 0;
  std::vector<Point3> Position;
  std::vector<int32_t> First;  // the lowest vertex of each group
  std::vector<int32_t> Piece;
  std::vector<int32_t> NeighbourStart, Neighbours;
  std::vector<char> Valid;  // the position is a number
};

Groups MakeGroups(const Mesh& mesh, const MeshTopology& topology) {
  Groups g;
  g.Count = topology.GroupCount();
  g.Position.resize(static_cast<size_t>(g.Count));
  g.First.resize(static_cast<size_t>(g.Count));
  g.Piece.resize(static_cast<size_t>(g.Count));
  g.Valid.resize(static_cast<size_t>(g.Count));
  g.NeighbourStart.assign(static_cast<size_t>(g.Count) + 1, 0);
  std::vector<int32_t> seen(static_cast<size_t>(g.Count), -1);
  for (int32_t k = 0; k < g.Count; ++k) {
    const auto members = topology.GroupMembers(k);
    const int32_t first = *members.begin();
    const Vec3& p = mesh.Vertices[first];
    g.First[k] = first;
    g.Position[k] = {p.x, p.y, p.z};
    g.Valid[k] = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    g.Piece[k] = topology.Pieces()[static_cast<size_t>(first - 1)];
    seen[k] = k;
    for (int32_t v : members)
      for (int32_t n : topology.SurfaceNeighbours(v)) {
        const int32_t h = topology.TwinGroup(n);
        if (seen[h] == k) continue;
        seen[h] = k;
        g.Neighbours.push_back(h);
      }
    g.NeighbourStart[k + 1] = static_cast<int32_t>(g.Neighbours.size());
  }
  return g;
}

// For every group its mirror image across x = 0 (itself on the centre line), -1 for none.
struct GroupCloud {
  const Groups& G;
  size_t kdtree_get_point_count() const { return static_cast<size_t>(G.Count); }
  double kdtree_get_pt(size_t i, size_t d) const {
    const Point3& p = G.Position[i];
    return d == 0 ? p.x : d == 1 ? p.y : p.z;
  }
  template <class Box>
  bool kdtree_get_bbox(Box&) const {
    return false;
  }
};

std::vector<int32_t> MirrorGroups(const Groups& g, double tolerance) {
  std::vector<int32_t> mirror(static_cast<size_t>(g.Count), -1);
  if (g.Count == 0) return mirror;
  // Positions that are not numbers stay out of the tree by standing far away.
  Groups finite = g;
  for (int32_t k = 0; k < g.Count; ++k)
    if (!g.Valid[k]) finite.Position[k] = {1e300, 1e300, 1e300};
  GroupCloud cloud{finite};
  using Tree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<double, GroupCloud>,
                                                   GroupCloud, 3, size_t>;
  Tree tree(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(16));
  tree.buildIndex();
  std::vector<int32_t> nearest(static_cast<size_t>(g.Count), -1);
  for (int32_t k = 0; k < g.Count; ++k) {
    if (!g.Valid[k]) continue;
    const double q[3] = {-g.Position[k].x, g.Position[k].y, g.Position[k].z};
    size_t index = 0;
    double d2 = 0;
    if (tree.knnSearch(q, 1, &index, &d2) == 1 && d2 <= tolerance * tolerance)
      nearest[k] = static_cast<int32_t>(index);
  }
  for (int32_t k = 0; k < g.Count; ++k)
    if (nearest[k] >= 0 && nearest[static_cast<size_t>(nearest[k])] == k) mirror[k] = nearest[k];
  return mirror;
}

class Assigner {
 public:
  Assigner(const Model& model, const EditState& state, const Mesh& mesh, const SkeletonTree& tree,
           const SkeletonAssignSettings& settings)
      : mesh_(mesh),
        tree_(tree),
        settings_(settings),
        topology_(mesh),
        groups_(MakeGroups(mesh, topology_)) {
    bonePoint_.resize(static_cast<size_t>(model.BoneCount()) + 1);
    for (int16_t b : tree.Bones) {
      const Vec3& p = model.Bones[b].Position;
      const float x = (state.SkinOffset.x + p.x) * state.SkinScale;
      const float y = (state.SkinOffset.y + p.y) * state.SkinScale;
      const float z = (state.SkinOffset.z + p.z) * state.SkinScale;
      bonePoint_[b] = {x, y, z};
    }
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (int32_t k = 0; k < groups_.Count; ++k) {
      if (!groups_.Valid[k]) continue;
      const Point3& p = groups_.Position[k];
      lo[0] = std::min(lo[0], p.x), hi[0] = std::max(hi[0], p.x);
      lo[1] = std::min(lo[1], p.y), hi[1] = std::max(hi[1], p.y);
      lo[2] = std::min(lo[2], p.z), hi[2] = std::max(hi[2], p.z);
    }
    const double size = hi[0] >= lo[0] ? Length({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]}) : 0;
    mirrorTolerance_ = std::max(1e-5 * size, 1e-9);
  }

  SkeletonAssignment Run() {
    SkeletonAssignment out;
    out.Bones.assign(static_cast<size_t>(mesh_.VertexCount()), 0);
    if (tree_.Bones.empty() || groups_.Count == 0) return out;
    mirror_ = MirrorGroups(groups_, mirrorTolerance_);
    const SegmentOcclusion occlusion(mesh_);
    rings_ = FindEdgeRings(mesh_, topology_);
    MakeSegments();
    SetCuts();
    SetHomePieces(occlusion);
    // A child at home in another piece (a jaw of its own under the head) branches off rather
    // than carrying the chain on: once the homes are known, the stretches are made again.
    if (std::any_of(tree_.Bones.begin(), tree_.Bones.end(),
                    [&](int16_t b) { return BranchesIntoOtherPieces(b); })) {
      piecesKnown_ = true;
      MakeSegments();
      SetCuts();
      SetHomePieces(occlusion);
    }
    std::vector<int16_t> label(static_cast<size_t>(groups_.Count), 0);
    {
      candidates_.assign(static_cast<size_t>(groups_.Count), {});
      candidateDistance_.assign(static_cast<size_t>(groups_.Count), {});
      seen_.assign(static_cast<size_t>(groups_.Count), 0);
      for (int32_t k = 0; k < groups_.Count; ++k) {
        if (!groups_.Valid[k]) continue;
        label[k] = Decide(k, occlusion, out.Undecided);
      }
    }
    if (settings_.Heat == SkeletonHeat::Pure) {
      // Each vertex that sees its bone is bound to it; heat reaches the rest over the surface.
      std::vector<int16_t> bound(label.size(), 0);
      std::vector<double> distance(label.size(), 0);
      for (int32_t k = 0; k < groups_.Count; ++k)
        if (seen_[k]) bound[k] = label[k], distance[k] = DistanceTo(k, label[k]);
      const BoneHeatResult heat = SolveBoneHeat(mesh_, topology_, bound, distance);
      for (int32_t k = 0; k < groups_.Count; ++k)
        if (heat.Bone[k] != 0) label[k] = heat.Bone[k];
    }
    Clean(label);
    if (settings_.Heat == SkeletonHeat::OverTheResult) {
      // Every vertex is bound to the bone the rule gave it; where heat from elsewhere is
      // stronger the vertex follows it, and the joint cuts are made again.
      std::vector<double> distance(label.size(), 0);
      for (int32_t k = 0; k < groups_.Count; ++k)
        if (label[k] != 0) distance[k] = DistanceTo(k, label[k]);
      const BoneHeatResult heat = SolveBoneHeat(mesh_, topology_, label, distance);
      for (int32_t k = 0; k < groups_.Count; ++k)
        if (heat.Bone[k] != 0) label[k] = AcrossJoints(heat.Bone[k], groups_.Position[k]);
      Clean(label);
    }
    FollowRings(label);
    HoldTouchingPieces(label);
    Symmetrise(label);
    for (int32_t k = 0; k < groups_.Count; ++k)
      for (int32_t v : topology_.GroupMembers(k)) out.Bones[static_cast<size_t>(v - 1)] = label[k];
    return out;
  }

 private:
  // Symmetry, smoothing and the largest regions, in turn.
  void Clean(std::vector<int16_t>& label) const {
    Symmetrise(label);
    for (int pass = 0; pass < kSmoothingPasses; ++pass) {
      Smooth(label);
      Symmetrise(label);
    }
    for (int round = 0; round < kIslandRounds; ++round) {
      const bool changed = MergeIslands(label);
      Symmetrise(label);
      if (!changed) break;
    }
  }

  // The distance from group k to bone b: as the bone was a candidate there, else to its
  // nearest stretch.
  double DistanceTo(int32_t k, int16_t b) const {
    for (size_t i = 0; i < candidates_[k].size(); ++i)
      if (candidates_[k][i] == b) return candidateDistance_[k][i];
    double best = std::numeric_limits<double>::infinity();
    Point3 nearest;
    for (const Segment& s : segments_)
      if (s.Bone == b) best = std::min(best, SegmentDistance2(groups_.Position[k], s, nearest));
    return std::isfinite(best) ? std::sqrt(best) : 0;
  }

  bool IsCentreBone(int16_t b) const { return tree_.Mirror[b] == b || tree_.Mirror[b] == 0; }
  bool IsCentreGroup(int32_t k) const { return mirror_[k] == k; }
  bool IsLeftGroup(int32_t k) const {
    return mirror_[k] >= 0 && mirror_[k] != k && groups_.Position[k].x < 0;
  }

  // The direction a bone leaves its joint in: toward its continuing child, or along its own
  // stretch where it has one.
  Point3 Outgoing(int16_t joint, const Point3& incoming) const {
    Point3 w = incoming;
    double straightest = -2;
    auto consider = [&](const Point3& to) {
      Point3 d = Sub(to, bonePoint_[joint]);
      const double l = Length(d);
      if (l == 0) return;
      d = Scale(d, 1 / l);
      if (Dot(d, incoming) > straightest) straightest = Dot(d, incoming), w = d;
    };
    for (int16_t c : tree_.Children[joint]) consider(bonePoint_[c]);
    if (ownSegment_[joint] >= 0) consider(segments_[ownSegment_[joint]].B);
    return w;
  }

  // The plane of a joint: square to the child's own direction where the joint branches off
  // its parent's point (a leg off the hips), halving the bend where it continues a chain.
  Point3 JointPlane(int16_t joint) const {
    const int16_t parent = tree_.Parent[joint];
    Point3 u = Sub(bonePoint_[joint], bonePoint_[parent]);
    const double ul = Length(u);
    if (ul == 0) return {};
    u = Scale(u, 1 / ul);
    const Point3 w = Outgoing(joint, u);
    if (tree_.Children[parent].size() > 1) return w;
    const Point3 n = Add(u, w);
    const double nl = Length(n);
    return nl > 0 ? Scale(n, 1 / nl) : u;
  }

  void SetJointPlanes() {
    for (Segment& s : segments_) {
      s.HasNearPlane = s.HasFarPlane = false;
      if (tree_.Parent[s.Bone] != 0) {
        s.HasNearPlane = true;
        s.NearPlane = JointPlane(s.Bone);
      }
      for (int16_t c : tree_.Children[s.Bone])
        if (bonePoint_[c].x == s.B.x && bonePoint_[c].y == s.B.y && bonePoint_[c].z == s.B.z) {
          s.HasFarPlane = true;
          s.FarPlane = JointPlane(c);
        }
    }
  }

  Segment MakeSegment(int16_t bone, const Point3& to) const {
    Segment s;
    s.Bone = bone;
    s.A = bonePoint_[bone];
    s.B = to;
    return s;
  }

  Point3 Incoming(int16_t b) const {
    const Point3 d = Sub(bonePoint_[b], bonePoint_[tree_.Parent[b]]);
    const double len = Length(d);
    return len > 0 ? Scale(d, 1 / len) : Point3{};
  }

  // A bone on a chain that none of its children continues (a head whose jaw hangs down from
  // it) reaches on beyond its point like an end bone does.
  // A bone with a home whose every child is at home in another piece.
  bool BranchesIntoOtherPieces(int16_t b) const {
    if (home_.empty() || home_[b] < 0 || tree_.Children[b].empty() || tree_.Parent[b] == 0)
      return false;
    for (int16_t c : tree_.Children[b])
      if (home_[c] == home_[b] || home_[c] < 0) return false;
    return true;
  }

  bool HasOwnStretch(int16_t b) const {
    const int16_t parent = tree_.Parent[b];
    if (parent == 0) return false;
    if (tree_.Children[b].empty()) return true;
    if (piecesKnown_ && BranchesIntoOtherPieces(b)) return true;
    if (tree_.Children[parent].size() > 1) return false;
    const Point3 u = Incoming(b);
    for (int16_t c : tree_.Children[b]) {
      const Point3 link = Sub(bonePoint_[c], bonePoint_[b]);
      // A child reached by a long link carries the chain on, however sharp the bend (a
      // spider's knee); one hanging close by (a jaw under the head) leaves the bone its own.
      if (Dot(link, u) > 0 || Length(link) >= kHangingLink * ParentLength(b)) return false;
    }
    return true;
  }

  void MakeSegments() {
    segments_.clear();
    ownSegment_.assign(bonePoint_.size(), -1);
    std::vector<int16_t> ends;
    for (int16_t b : tree_.Bones) {
      for (int16_t c : tree_.Children[b]) segments_.push_back(MakeSegment(b, bonePoint_[c]));
      if (tree_.Children[b].empty() || HasOwnStretch(b)) {
        if (HasOwnStretch(b)) {
          ownSegment_[b] = static_cast<int32_t>(segments_.size());
          ends.push_back(b);
        }
        segments_.push_back(MakeSegment(b, bonePoint_[b]));
      }
    }
    SetJointPlanes();
    // Each own stretch points from the bone's point to where the vertices nearest to it beyond
    // the joint reach (their mean offset, each weighted by its length, so that the far ones
    // that show where the body goes count more than the many close to the joint), and as far
    // as they do. In each round the vertices are measured against the stretch at its longest
    // (the parent's length), so that it can grow into the body it sits in rather than stay as
    // short as it began. A few rounds let the stretch and its vertices settle on each other.
    std::vector<Point3> direction(bonePoint_.size());
    for (int16_t e : ends) direction[e] = Incoming(e);
    for (int round = 0; round < kStretchRounds && !ends.empty(); ++round) {
      for (int16_t e : ends)
        segments_[ownSegment_[e]].B = Add(bonePoint_[e], Scale(direction[e], ParentLength(e)));
      SetJointPlanes();
      std::vector<Point3> sum(bonePoint_.size());
      std::vector<char> any(bonePoint_.size(), 0);
      std::vector<int32_t> nearestSegment(static_cast<size_t>(groups_.Count), -1);
      for (int32_t k = 0; k < groups_.Count; ++k) {
        if (!groups_.Valid[k]) continue;
        double bestD2 = std::numeric_limits<double>::infinity();
        Point3 nearest;
        for (size_t i = 0; i < segments_.size(); ++i) {
          const double d2 = SegmentDistance2(groups_.Position[k], segments_[i], nearest);
          if (d2 < bestD2) bestD2 = d2, nearestSegment[k] = static_cast<int32_t>(i);
        }
        const int32_t i = nearestSegment[k];
        if (i < 0) continue;
        const int16_t e = segments_[i].Bone;
        if (ownSegment_[e] != i) continue;
        const Point3 offset = Sub(groups_.Position[k], bonePoint_[e]);
        if (Dot(offset, Incoming(e)) < 0) continue;
        sum[e] = Add(sum[e], Scale(offset, Length(offset)));
        any[e] = 1;
      }
      for (int16_t e : ends) {
        Point3 dir = Incoming(e);
        if (any[e] && Length(sum[e]) > 0) dir = Scale(sum[e], 1 / Length(sum[e]));
        double reach = 0;
        for (int32_t k = 0; k < groups_.Count; ++k)
          if (nearestSegment[k] == ownSegment_[e])
            reach = std::max(reach, Dot(Sub(groups_.Position[k], bonePoint_[e]), dir));
        const double parentLength = ParentLength(e);
        const double len = std::clamp(reach, 0.1 * parentLength, parentLength);
        segments_[ownSegment_[e]].B = Add(bonePoint_[e], Scale(dir, len));
        direction[e] = dir;
      }
      SetJointPlanes();
    }
    for (int16_t e : ends) FollowTube(e);
    SetJointPlanes();
  }

  // An own stretch that starts in a tube of edge rings (a jaw, a tail, a snout) runs along it:
  // from the ring around the bone's point, ring by ring, as long as the tube goes on within 60
  // degrees of where it went (at first: of the way from the parent), to its last ring's centre. A
  // tube that ends within three rings is a stub, and the stretch stays where its vertices put it.
  void FollowTube(int16_t e) {
    const Point3& at = bonePoint_[e];
    int32_t start = -1;
    double startDistance = 0;
    for (size_t r = 0; r < rings_.Rings.size(); ++r) {
      const double d = Length(Sub(rings_.Rings[r].Centre, at));
      if (d < rings_.Rings[r].Radius && (start < 0 || d < startDistance))
        start = static_cast<int32_t>(r), startDistance = d;
    }
    if (start < 0) return;
    auto neighbours = [&](int32_t r) {
      std::vector<int32_t> out;
      for (int32_t g : rings_.Rings[static_cast<size_t>(r)].Groups)
        for (int32_t i = groups_.NeighbourStart[g]; i < groups_.NeighbourStart[g + 1]; ++i) {
          const int32_t n = rings_.RingOfGroup[static_cast<size_t>(groups_.Neighbours[i])];
          if (n >= 0 && n != r && std::find(out.begin(), out.end(), n) == out.end())
            out.push_back(n);
        }
      return out;
    };
    Point3 heading = Incoming(e);
    std::vector<int32_t> walked{start};
    for (int32_t current = start;;) {
      int32_t best = -1;
      double straightest = kTubeTurn;
      Point3 bestStep;
      for (int32_t n : neighbours(current)) {
        if (std::find(walked.begin(), walked.end(), n) != walked.end()) continue;
        Point3 step = Sub(rings_.Rings[static_cast<size_t>(n)].Centre,
                          rings_.Rings[static_cast<size_t>(current)].Centre);
        const double l = Length(step);
        if (l == 0) continue;
        step = Scale(step, 1 / l);
        if (Dot(step, heading) > straightest)
          straightest = Dot(step, heading), best = n, bestStep = step;
      }
      if (best < 0) break;
      walked.push_back(best);
      heading = bestStep;
      current = best;
    }
    if (walked.size() <= kShortestTube) return;
    segments_[ownSegment_[e]].B = rings_.Rings[static_cast<size_t>(walked.back())].Centre;
  }

  // Each bone's home: the closed piece of the surface most of its stretches lie inside (a leg
  // bone in the leg's tube, not in the body the tube is pushed into). Inside is told by the
  // parity of the piece's faces crossed on the way out, along three directions, by majority;
  // a piece with an edge that does not close (an open sheet) is nobody's home.
  void SetHomePieces(const SegmentOcclusion& occlusion) {
    home_.assign(bonePoint_.size(), -1);
    pieceHasHome_.assign(static_cast<size_t>(topology_.PieceCount()), 0);
    if (topology_.PieceCount() < 2) return;
    std::vector<char> closed = ClosedPieces();
    double size = 0;
    for (int32_t k = 0; k < groups_.Count; ++k)
      if (groups_.Valid[k]) size = std::max(size, Length(groups_.Position[k]));
    for (const Segment& s : segments_) size = std::max({size, Length(s.A), Length(s.B)});
    const double far = 4 * size + 1;
    std::vector<double> volume(static_cast<size_t>(topology_.PieceCount()), 0);
    {
      std::vector<Point3> lo(volume.size(), {1e300, 1e300, 1e300}),
          hi(volume.size(), {-1e300, -1e300, -1e300});
      for (int32_t k = 0; k < groups_.Count; ++k) {
        if (!groups_.Valid[k]) continue;
        const Point3& p = groups_.Position[k];
        Point3& l = lo[static_cast<size_t>(groups_.Piece[k])];
        Point3& h = hi[static_cast<size_t>(groups_.Piece[k])];
        l = {std::min(l.x, p.x), std::min(l.y, p.y), std::min(l.z, p.z)};
        h = {std::max(h.x, p.x), std::max(h.y, p.y), std::max(h.z, p.z)};
      }
      for (size_t q = 0; q < volume.size(); ++q)
        if (hi[q].x >= lo[q].x)
          volume[q] = (hi[q].x - lo[q].x) * (hi[q].y - lo[q].y) * (hi[q].z - lo[q].z);
    }
    static constexpr Point3 kWays[3] = {
        {0.5477, 0.7071, 0.4472}, {-0.6325, 0.3162, 0.7071}, {0.2673, -0.5345, 0.8018}};
    std::vector<int32_t> inside(static_cast<size_t>(topology_.PieceCount()));
    std::vector<std::vector<int32_t>> tally(bonePoint_.size(),
                                            std::vector<int32_t>(inside.size(), 0));
    for (const Segment& s : segments_) {
      const Point3 d = Sub(s.B, s.A);
      for (int i = 0; i < kHomeSamples; ++i) {
        const Point3 p = Add(s.A, Scale(d, (i + 0.5) / kHomeSamples));
        std::fill(inside.begin(), inside.end(), 0);
        for (const Point3& way : kWays) {
          std::vector<int32_t> parity(inside.size(), 0);
          const std::vector<int32_t> corners = occlusion.CrossedCorners(p, Add(p, Scale(way, far)));
          if (!corners.empty() && corners.front() < 0) continue;
          for (int32_t c : corners) parity[static_cast<size_t>(topology_.Pieces()[c - 1])] ^= 1;
          for (size_t q = 0; q < inside.size(); ++q) inside[q] += parity[q];
        }
        for (size_t q = 0; q < inside.size(); ++q)
          if (closed[q] && inside[q] >= 2) ++tally[s.Bone][q];
      }
    }
    for (int16_t b : tree_.Bones) {
      int32_t best = -1;
      // Where pieces overlap (a leg's tube pushed into the body) the piece that holds most of
      // the stretches is the home, the smaller among equals.
      for (size_t q = 0; q < inside.size(); ++q)
        if (tally[b][q] > 0 && (best < 0 || tally[b][q] > tally[b][static_cast<size_t>(best)] ||
                                (tally[b][q] == tally[b][static_cast<size_t>(best)] &&
                                 volume[q] < volume[static_cast<size_t>(best)])))
          best = static_cast<int32_t>(q);
      home_[b] = best;
      if (best >= 0) pieceHasHome_[static_cast<size_t>(best)] = 1;
    }
    homeSlot_.assign(inside.size(), -1);
    allowed_.clear();
    for (int16_t b : tree_.Bones) {
      const int32_t piece = home_[b];
      if (piece < 0) continue;
      int32_t& slot = homeSlot_[static_cast<size_t>(piece)];
      if (slot < 0) {
        slot = static_cast<int32_t>(allowed_.size());
        allowed_.emplace_back(bonePoint_.size(), 0);
      }
      std::vector<char>& allowed = allowed_[static_cast<size_t>(slot)];
      allowed[static_cast<size_t>(b)] = 1;
      for (int16_t up = tree_.Parent[b]; up != 0 && !allowed[static_cast<size_t>(up)];
           up = tree_.Parent[up])
        allowed[static_cast<size_t>(up)] = 1;
    }
  }

  // A bone a piece's points may take: one at home in it, or one up the chain from such a bone
  // (where a leg's tube meets the hips, the cuts decide), never a bone of another limb.
  bool AtHome(int16_t bone, int32_t piece) const {
    const int32_t slot = homeSlot_[static_cast<size_t>(piece)];
    return slot >= 0 && allowed_[static_cast<size_t>(slot)][static_cast<size_t>(bone)];
  }

  // Pieces every edge of which two faces (or an even number) share.
  std::vector<char> ClosedPieces() const {
    std::vector<uint64_t> edges;
    for (const Face& f : mesh_.Faces) {
      int32_t g[3];
      bool ok = true;
      for (int c = 0; c < 3; ++c) {
        const int32_t v = f.VertexIndex[c];
        ok = ok && v >= 1 && v <= mesh_.VertexCount();
        if (ok) g[c] = topology_.TwinGroup(v);
      }
      if (!ok || g[0] == g[1] || g[1] == g[2] || g[0] == g[2]) continue;
      for (int c = 0; c < 3; ++c) {
        const uint32_t a = static_cast<uint32_t>(std::min(g[c], g[(c + 1) % 3]));
        const uint32_t b = static_cast<uint32_t>(std::max(g[c], g[(c + 1) % 3]));
        edges.push_back((static_cast<uint64_t>(a) << 32) | b);
      }
    }
    std::sort(edges.begin(), edges.end());
    std::vector<char> closed(static_cast<size_t>(topology_.PieceCount()), 1);
    for (size_t i = 0; i < edges.size();) {
      size_t j = i;
      while (j < edges.size() && edges[j] == edges[i]) ++j;
      if ((j - i) % 2 != 0) closed[static_cast<size_t>(groups_.Piece[edges[i] >> 32])] = 0;
      i = j;
    }
    return closed;
  }

  double ParentLength(int16_t b) const {
    return Length(Sub(bonePoint_[b], bonePoint_[tree_.Parent[b]]));
  }

  // The cuts a rigger makes at the joints: a bone owns nothing on its parent's side of its
  // own joint plane, and a bone that a single child continues owns nothing beyond that
  // child's plane. A branch (an arm off the chest) does not cut its parent, whose body goes
  // on around it.
  void SetCuts() {
    nearCut_.assign(bonePoint_.size(), {});
    farCut_.assign(bonePoint_.size(), {});
    hasNearCut_.assign(bonePoint_.size(), 0);
    farCutChild_.assign(bonePoint_.size(), 0);
    for (int16_t b : tree_.Bones) {
      if (tree_.Parent[b] != 0) {
        nearCut_[b] = JointPlane(b);
        hasNearCut_[b] = Length(nearCut_[b]) > 0;
      }
      if (tree_.Children[b].size() == 1 && !HasOwnStretch(b)) {
        const int16_t c = tree_.Children[b].front();
        farCut_[b] = JointPlane(c);
        if (Length(farCut_[b]) > 0) farCutChild_[b] = c;
      }
    }
  }

  bool WithinJoints(int16_t b, const Point3& p) const {
    if (hasNearCut_[b]) {
      const Point3 d = Sub(p, bonePoint_[b]);
      if (Dot(d, nearCut_[b]) < -kPlaneSlack * Length(d)) return false;
    }
    if (const int16_t c = farCutChild_[b]) {
      const Point3 d = Sub(p, bonePoint_[c]);
      if (Dot(d, farCut_[b]) >= -kPlaneSlack * Length(d)) return false;
    }
    return true;
  }

  // The bone whose joints hold p, walking from b across the joints p lies beyond.
  int16_t AcrossJoints(int16_t b, const Point3& p) const {
    for (size_t step = 0; step < bonePoint_.size(); ++step) {
      if (hasNearCut_[b]) {
        const Point3 d = Sub(p, bonePoint_[b]);
        if (Dot(d, nearCut_[b]) < -kPlaneSlack * Length(d)) {
          const int16_t parent = tree_.Parent[b];
          if (farCutChild_[parent] != b) return b;  // a branch: its parent goes on around it
          b = parent;
          continue;
        }
      }
      if (const int16_t c = farCutChild_[b]) {
        const Point3 d = Sub(p, bonePoint_[c]);
        if (Dot(d, farCut_[b]) >= -kPlaneSlack * Length(d)) {
          b = c;
          continue;
        }
      }
      break;
    }
    return b;
  }

  int16_t Decide(int32_t k, const SegmentOcclusion& occlusion, int32_t& undecided) {
    const Point3& p = groups_.Position[k];
    std::vector<Candidate> perBone(bonePoint_.size());
    Point3 nearest;
    for (const Segment& s : segments_) {
      const double d2 = SegmentDistance2(p, s, nearest);
      Candidate& c = perBone[s.Bone];
      if (d2 < c.Distance2) c = {s.Bone, d2, nearest};
    }
    // A bone's stretch that reaches past one of its joints hands the vertex over to the bone
    // across that joint.
    std::vector<Candidate> across(bonePoint_.size());
    for (int16_t b : tree_.Bones) {
      if (!std::isfinite(perBone[b].Distance2)) continue;
      const int16_t to = AcrossJoints(b, p);
      if (perBone[b].Distance2 < across[to].Distance2) {
        across[to] = perBone[b];
        across[to].Bone = to;
      }
    }
    std::vector<Candidate> list;
    for (int16_t b : tree_.Bones)
      if (std::isfinite(across[b].Distance2)) list.push_back(across[b]);
    // A separate piece that holds bones of its own takes only those.
    const int32_t piece = groups_.Piece[k];
    if (piece >= 0 && static_cast<size_t>(piece) < pieceHasHome_.size() && pieceHasHome_[piece] &&
        std::any_of(list.begin(), list.end(),
                    [&](const Candidate& c) { return AtHome(c.Bone, piece); }))
      list.erase(std::remove_if(list.begin(), list.end(),
                                [&](const Candidate& c) { return !AtHome(c.Bone, piece); }),
                 list.end());
    // On the centre line only bones that are their own partners can keep a result symmetric.
    if (IsCentreGroup(k)) {
      const bool anyCentre = std::any_of(list.begin(), list.end(),
                                         [&](const Candidate& c) { return IsCentreBone(c.Bone); });
      if (anyCentre)
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const Candidate& c) { return !IsCentreBone(c.Bone); }),
                   list.end());
    }
    const size_t keep = std::min<size_t>(kCandidates, list.size());
    std::partial_sort(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(keep), list.end(),
                      [](const Candidate& a, const Candidate& b) {
                        return a.Distance2 < b.Distance2 ||
                               (a.Distance2 == b.Distance2 && a.Bone < b.Bone);
                      });
    list.resize(keep);
    candidates_[k].clear();
    candidateDistance_[k].clear();
    for (const Candidate& c : list) {
      candidates_[k].push_back(c.Bone);
      candidateDistance_[k].push_back(std::sqrt(c.Distance2));
    }
    if (list.empty()) return 0;
    // Through a gap in the surface a far bone can be in plain view: one more than twice as far
    // as the nearest is never taken for being seen.
    for (const Candidate& c : list) {
      if (c.Distance2 > kFarthestSeen * kFarthestSeen * list.front().Distance2) break;
      if (!occlusion.Blocked(p, c.Nearest, groups_.First[k])) {
        seen_[k] = 1;
        return c.Bone;
      }
    }
    ++undecided;
    return list.front().Bone;
  }

  // Each edge ring moves as one. A ring that mostly follows one bone (at least two thirds of
  // its points) follows it wholly; a ring shared more evenly is where a cut crosses the tube
  // aslant, and its points keep their bones. The ring at a joint, lying across the joint's
  // cut, goes to the bone beyond the joint when its centre is on the joint or beyond it, else
  // to the bone before it, as a modeller's ring at a knee or a wrist belongs to the limb below.
  void FollowRings(std::vector<int16_t>& label) const {
    const EdgeRings& rings = rings_;
    if (rings.Rings.empty()) return;
    std::vector<int16_t> ringBone(rings.Rings.size(), 0);
    BoneTally tally;
    for (size_t r = 0; r < rings.Rings.size(); ++r) {
      tally.clear();
      int32_t total = 0;
      for (int32_t g : rings.Rings[r].Groups) {
        const int16_t b = label[static_cast<size_t>(g)];
        if (b == 0) continue;
        ++total;
        Count(tally, b);
      }
      if (tally.empty()) continue;
      const auto best = MostCounted(tally);
      if (kRingShareDenominator * best->second >= kRingShareNumerator * total)
        ringBone[r] = best->first;
    }
    for (int16_t joint : tree_.Bones) {
      const int16_t parent = tree_.Parent[joint];
      if (parent == 0) continue;
      const Point3 cut = JointPlane(joint);
      const Point3& at = bonePoint_[joint];
      int32_t nearest = -1;
      double nearestDistance = 0;
      for (size_t r = 0; r < rings.Rings.size(); ++r) {
        const EdgeRing& ring = rings.Rings[r];
        if (ringBone[r] != parent && ringBone[r] != joint) continue;
        const double d = Length(Sub(ring.Centre, at));
        if (d >= kJointRingReach * ring.Radius) continue;
        if (std::abs(Dot(ring.Normal, cut)) < kJointRingAlignment) continue;
        if (nearest < 0 || d < nearestDistance)
          nearest = static_cast<int32_t>(r), nearestDistance = d;
      }
      if (nearest < 0) continue;
      const EdgeRing& ring = rings.Rings[static_cast<size_t>(nearest)];
      // Beyond the joint is beyond the end of the parent's stretch: past the plane square to
      // the parent's bone at the joint, whatever the bend halving it makes for the other cuts.
      const double along = Dot(Sub(ring.Centre, at), Incoming(joint));
      ringBone[static_cast<size_t>(nearest)] =
          along >= -kJointRingSlack * ring.Radius ? joint : parent;
    }
    for (size_t r = 0; r < rings.Rings.size(); ++r)
      if (ringBone[r] != 0)
        for (int32_t g : rings.Rings[r].Groups)
          if (label[static_cast<size_t>(g)] != 0) label[static_cast<size_t>(g)] = ringBone[r];
  }

  // Where separate pieces of the surface touch (a limb pushed into the body, a jaw under the
  // head, a crest on the back), the points of one within the mirroring threshold of the other
  // (on every axis) take one bone: the one nearer the root of the skeleton, so that the body
  // holds what rests on it and mirroring finds one bone at every spot.
  void HoldTouchingPieces(std::vector<int16_t>& label) const {
    if (topology_.PieceCount() < 2 || !(settings_.MirrorVertexThreshold > 0)) return;
    const double reach = settings_.MirrorVertexThreshold;
    std::vector<int32_t> order;
    for (int32_t k = 0; k < groups_.Count; ++k)
      if (groups_.Valid[k] && label[k] != 0) order.push_back(k);
    std::sort(order.begin(), order.end(),
              [&](int32_t a, int32_t b) { return groups_.Position[a].x < groups_.Position[b].x; });
    std::vector<int32_t> root(static_cast<size_t>(groups_.Count));
    for (int32_t k = 0; k < groups_.Count; ++k) root[k] = k;
    auto find = [&](int32_t k) {
      while (root[k] != k) k = root[k] = root[root[k]];
      return k;
    };
    bool any = false;
    for (size_t i = 0; i < order.size(); ++i) {
      const Point3& p = groups_.Position[order[i]];
      for (size_t j = i + 1; j < order.size(); ++j) {
        const Point3& q = groups_.Position[order[j]];
        if (!(q.x - p.x < reach)) break;
        if (groups_.Piece[order[i]] == groups_.Piece[order[j]]) continue;
        if (std::abs(q.y - p.y) < reach && std::abs(q.z - p.z) < reach) {
          const int32_t a = find(order[i]), b = find(order[j]);
          if (a != b) root[std::max(a, b)] = std::min(a, b), any = true;
        }
      }
    }
    if (!any) return;
    std::vector<int> depth(tree_.Parent.size(), 0);
    for (int16_t b : tree_.Bones)
      for (int16_t up = tree_.Parent[b]; up != 0 && depth[b] < kMaxListEntriesGuard;
           up = tree_.Parent[up])
        ++depth[b];
    std::vector<int16_t> held(static_cast<size_t>(groups_.Count), 0);
    for (int32_t k : order) {
      const int32_t r = find(k);
      const int16_t b = label[k], h = held[r];
      if (h == 0 || depth[b] < depth[h] ||
          (depth[b] == depth[h] && IsCentreBone(b) && !IsCentreBone(h)) ||
          (depth[b] == depth[h] && IsCentreBone(b) == IsCentreBone(h) && b < h))
        held[r] = b;
    }
    for (int32_t k : order) label[k] = held[find(k)];
  }

  // The right half follows the left; the centre line keeps to centre bones.
  void Symmetrise(std::vector<int16_t>& label) const {
    for (int32_t k = 0; k < groups_.Count; ++k) {
      if (IsCentreGroup(k) && label[k] != 0 && !IsCentreBone(label[k])) {
        for (int16_t b : candidates_[k])
          if (IsCentreBone(b)) {
            label[k] = b;
            break;
          }
      } else if (IsLeftGroup(k) && label[k] != 0) {
        const int16_t m = tree_.Mirror[label[k]];
        if (m != 0) label[static_cast<size_t>(mirror_[k])] = m;
      }
    }
  }

  // The bone most of a group's neighbours follow, when more of them follow it than follow the
  // group's own bone (the group counting for its own).
  void Smooth(std::vector<int16_t>& label) const {
    std::vector<int16_t> next = label;
    BoneTally tally;
    for (int32_t k = 0; k < groups_.Count; ++k) {
      if (label[k] == 0) continue;
      tally.assign(1, {label[k], 1});
      for (int32_t i = groups_.NeighbourStart[k]; i < groups_.NeighbourStart[k + 1]; ++i) {
        const int16_t b = label[static_cast<size_t>(groups_.Neighbours[i])];
        if (b == 0) continue;
        Count(tally, b);
      }
      const auto best = MostCounted(tally);
      if (best->second > tally.front().second) next[k] = best->first;
    }
    label = std::move(next);
  }

  // In each piece every bone keeps its largest connected region; every other region of it
  // joins the bone that most of its border follows. True when something changed.
  bool MergeIslands(std::vector<int16_t>& label) const {
    const size_t n = static_cast<size_t>(groups_.Count);
    std::vector<int32_t> region(n, -1);
    std::vector<int32_t> regionSize;
    std::vector<int16_t> regionBone;
    std::vector<int32_t> regionPiece;
    std::vector<int32_t> stack;
    for (int32_t k = 0; k < groups_.Count; ++k) {
      if (region[k] >= 0 || label[k] == 0) continue;
      const int32_t id = static_cast<int32_t>(regionSize.size());
      regionSize.push_back(0);
      regionBone.push_back(label[k]);
      regionPiece.push_back(groups_.Piece[k]);
      region[k] = id;
      stack.assign(1, k);
      while (!stack.empty()) {
        const int32_t g = stack.back();
        stack.pop_back();
        ++regionSize[id];
        for (int32_t i = groups_.NeighbourStart[g]; i < groups_.NeighbourStart[g + 1]; ++i) {
          const int32_t h = groups_.Neighbours[i];
          if (region[h] < 0 && label[h] == label[k]) {
            region[h] = id;
            stack.push_back(h);
          }
        }
      }
    }
    // The largest region of each bone in each piece (the first found among equals).
    std::vector<std::pair<std::pair<int32_t, int16_t>, int32_t>> largest;  // (piece, bone) -> id
    for (int32_t id = 0; id < static_cast<int32_t>(regionSize.size()); ++id)
      largest.push_back({{regionPiece[id], regionBone[id]}, id});
    std::sort(largest.begin(), largest.end(), [&](const auto& a, const auto& b) {
      if (a.first != b.first) return a.first < b.first;
      if (regionSize[a.second] != regionSize[b.second])
        return regionSize[a.second] > regionSize[b.second];
      return a.second < b.second;
    });
    std::vector<char> kept(regionSize.size(), 0);
    for (size_t i = 0; i < largest.size(); ++i)
      if (i == 0 || largest[i].first != largest[i - 1].first) kept[largest[i].second] = 1;
    // Each island's border tally.
    std::vector<BoneTally> border(regionSize.size());
    for (int32_t k = 0; k < groups_.Count; ++k) {
      if (region[k] < 0 || kept[region[k]]) continue;
      auto& tally = border[region[k]];
      for (int32_t i = groups_.NeighbourStart[k]; i < groups_.NeighbourStart[k + 1]; ++i) {
        const int16_t b = label[static_cast<size_t>(groups_.Neighbours[i])];
        if (b == 0 || b == label[k]) continue;
        Count(tally, b);
      }
    }
    std::vector<int16_t> to(regionSize.size(), 0);
    for (size_t id = 0; id < regionSize.size(); ++id) {
      if (kept[id] || border[id].empty()) continue;
      const auto best = MostCounted(border[id]);
      to[id] = best->first;
    }
    bool changed = false;
    for (int32_t k = 0; k < groups_.Count; ++k)
      if (region[k] >= 0 && to[region[k]] != 0) {
        label[k] = to[region[k]];
        changed = true;
      }
    return changed;
  }

  const Mesh& mesh_;
  const SkeletonTree& tree_;
  const SkeletonAssignSettings settings_;
  MeshTopology topology_;
  Groups groups_;
  std::vector<Point3> bonePoint_;
  EdgeRings rings_;
  std::vector<Segment> segments_;
  std::vector<int32_t> ownSegment_;
  std::vector<Point3> nearCut_, farCut_;
  std::vector<char> hasNearCut_;
  std::vector<int16_t> farCutChild_;  // per bone, its own stretch's segment or -1
  std::vector<int32_t> home_;         // per bone, the closed piece its stretches lie in, or -1
  std::vector<char> pieceHasHome_;
  bool piecesKnown_ = false;  // the segments were made knowing each bone's home
  // For each piece that is a home (homeSlot_, else -1), the bones its points may take.
  std::vector<int32_t> homeSlot_;
  std::vector<std::vector<char>> allowed_;
  std::vector<int32_t> mirror_;
  std::vector<std::vector<int16_t>> candidates_;
  std::vector<std::vector<double>> candidateDistance_;
  std::vector<char> seen_;
  double mirrorTolerance_ = 0;
};

}  // namespace

bool UsesShadowSkeleton(const Model& model, int32_t mesh) {
  const Mesh* m = model.Meshes.At(mesh);
  if (!m || m->Name.find('$') == std::string::npos) return false;
  for (int32_t b = 1; b <= std::min(model.BoneCount(), MaxListEntries); ++b)
    if (model.Bones[b].IsShadow) return true;
  return false;
}

SkeletonAssignment AssignAlongSkeleton(const Model& model, const EditState& state, int32_t mesh,
                                       const SkeletonAssignSettings& settings) {
  const Mesh* m = model.Meshes.At(mesh);
  if (!m) return {};
  SkeletonTreeOptions treeOptions;
  treeOptions.Shadow = UsesShadowSkeleton(model, mesh);
  treeOptions.MirrorThreshold = settings.MirrorThreshold;
  const SkeletonTree tree = BuildSkeletonTree(model, treeOptions);
  Assigner assigner(model, state, *m, tree, settings);
  SkeletonAssignment result = assigner.Run();
  result.ShadowSkeleton = treeOptions.Shadow;
  return result;
}

}  // namespace kav
