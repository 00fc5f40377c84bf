// The final hold-outs: two creatures kept apart from every other test creature, made and rigged
// unlike them (and unlike each other), to measure automatic assignment once, at the end. Both
// are built from fixed numbers only and mirrored across x = 0 to the last bit.
//
// The warden: a humanoid box-modelled the way game characters are. A coarse cage of polygons
// (an octagonal torso loft running up into the neck and head, hexagonal arms extruded from two
// faces of each flank, hexagonal legs from the two halves of the crotch) is smoothed by two
// steps of Catmull-Clark subdivision into one welded surface. Props and clothes are separate
// pieces: an open coat skirt (a single sheet, open at the front), a belt, a helmet shell,
// three two-jointed fingers per hand, a sword in each hand and a braid down the back.
// Its bones were given by edge loops: the rigger selects whole loops of the subdivided surface
// along each limb and the trunk (every cage ring and the three loops between two rings), the
// loop at a joint going to the bone beyond it (at the shoulder and the hip the first loops stay
// with the trunk, as the deltoid and the buttock); coat columns are selected as strips, and
// each prop is picked whole and given to the bone that carries it.
//
// The salamander: one long tube from the snout to the tail tip whose rings have fewer points
// towards the tail (20, 16, 12, 8 round), joined across each change by a zipper of plain
// triangles, with quads split along diagonals chosen ring by ring, a texture seam of split
// vertices down the belly and a second one (a split ring) at the neck; the jaw and the four
// legs are separate seamed tubes. Its bones were painted with a brush and then cleaned: the
// painter's strokes meet at slanted, wavy borders (each bone's stroke reaches further towards
// the pelvis on the belly than on the back)
// and leave stray dabs of one bone inside the next; cleaning keeps, on every piece, each bone's
// largest connected region and gives every smaller island to the bone that surrounds it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <numbers>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "bench/creature_kit.h"
#include "bench/creatures.h"
#include "samples/loft.h"

namespace kav::creatures {
namespace {

using sample::Cross;
using sample::Dot;
using sample::Lerp;
using sample::Normalized;
using sample::P3;
using sample::Part;
using sample::PartVertex;

constexpr double kPi = std::numbers::pi;

// Cosines and sines of `around` equal angles, the second half the first with the sine negated,
// so that points k and around - k are mirror images to the last bit.
void Angles(int around, std::vector<double>& cosines, std::vector<double>& sines) {
  cosines.assign(static_cast<size_t>(around) + 1, 0);
  sines.assign(static_cast<size_t>(around) + 1, 0);
  for (int k = 0; 2 * k <= around; ++k) {
    const double angle = 2 * kPi * k / around;
    cosines[k] = cosines[around - k] = std::cos(angle);
    sines[k] = std::sin(angle);
    sines[around - k] = -sines[k];
  }
  sines[0] = sines[around] = 0;
  if (around % 2 == 0) cosines[around / 2] = -1, sines[around / 2] = 0;
}

// The triangle turned, if need be, to face away from `inside`.
std::array<int32_t, 3> Facing(const Part& part, std::array<int32_t, 3> t, P3 inside) {
  const P3 a = part.vertices[t[0]].pos, b = part.vertices[t[1]].pos, c = part.vertices[t[2]].pos;
  if (Dot(Cross(b - a, c - a), (a + b + c) * (1.0 / 3) - inside) < 0) std::swap(t[1], t[2]);
  return t;
}

struct LoftRing {
  P3 center;
  double ra = 0, rb = 0;
};

// A closed tube through the rings (each closed by a point at both ends), `around` points a
// ring with a seam copy of the first at u = 1. The ring's first axis is `reference` made
// perpendicular to the tangent, the second tangent x first.
Part Loft(const std::vector<LoftRing>& rings, int around, P3 reference) {
  std::vector<double> cosines, sines;
  Angles(around, cosines, sines);
  const size_t n = rings.size();
  auto tangent = [&](size_t i) {
    return Normalized(rings[i + 1 == n ? n - 1 : i + 1].center - rings[i == 0 ? 0 : i - 1].center);
  };
  Part part;
  part.materialRef = 1;
  const int perRing = around + 1;
  for (size_t i = 0; i < n; ++i) {
    const P3 t = tangent(i), a = Normalized(reference - t * Dot(reference, t)), b = Cross(t, a);
    for (int k = 0; k < perRing; ++k) {
      PartVertex pv;
      pv.pos = rings[i].center + a * (cosines[k] * rings[i].ra) + b * (sines[k] * rings[i].rb);
      if (rings[i].center.x == 0 && a.x == 0 && b.y == 0 && b.z == 0 && sines[k] == 0) pv.pos.x = 0;
      pv.u = static_cast<double>(k) / around;
      pv.v = static_cast<double>(i) / (n - 1);
      part.vertices.push_back(pv);
    }
    part.vertices.back().pos = part.vertices[part.vertices.size() - perRing].pos;
  }
  auto at = [&](size_t i, int k) { return static_cast<int32_t>(i * perRing + k); };
  for (size_t i = 0; i + 1 < n; ++i)
    for (int k = 0; k < around; ++k) {
      const P3 inside = Lerp(rings[i].center, rings[i + 1].center, 0.5);
      part.triangles.push_back(Facing(part, {at(i, k), at(i, k + 1), at(i + 1, k + 1)}, inside));
      part.triangles.push_back(Facing(part, {at(i, k), at(i + 1, k + 1), at(i + 1, k)}, inside));
    }
  for (size_t end : {size_t{0}, n - 1}) {
    PartVertex pv;
    const double direction = end == 0 ? -1 : 1;
    pv.pos = rings[end].center +
             tangent(end) * (direction * 0.5 * std::min(rings[end].ra, rings[end].rb));
    pv.u = 0.5;
    pv.v = end == 0 ? 0 : 1;
    part.vertices.push_back(pv);
    const int32_t apex = static_cast<int32_t>(part.vertices.size()) - 1;
    for (int k = 0; k < around; ++k)
      part.triangles.push_back(Facing(part, {at(end, k), at(end, k + 1), apex}, rings[end].center));
  }
  return part;
}

std::vector<LoftRing> RingsAlong(const std::vector<P3>& joints, const std::vector<double>& radius,
                                 int perSegment, double flatten = 1) {
  std::vector<LoftRing> rings;
  for (size_t j = 0; j + 1 < joints.size(); ++j)
    for (int s = 0; s < perSegment; ++s) {
      const double t = static_cast<double>(s) / perSegment;
      const double r = radius[j] + (radius[j + 1] - radius[j]) * t;
      rings.push_back({Lerp(joints[j], joints[j + 1], t), r, r * flatten});
    }
  rings.push_back({joints.back(), radius.back(), radius.back() * flatten});
  return rings;
}

Part WhollyTo(Part part, int16_t bone) {
  for (PartVertex& v : part.vertices) v.bone = bone;
  return part;
}

std::function<int16_t(int16_t)> MirrorOf(const std::vector<BoneDef>& bones) {
  return [&bones](int16_t b) { return b ? bones[b - 1].Mirror : b; };
}

// Every point has its image at exactly the mirrored position with the mirrored bone; a
// creature that fails this is never measured.
void RequireMirrored(const std::vector<BoneDef>& bones, const std::vector<Part>& parts) {
  std::map<std::tuple<double, double, double>, std::vector<int16_t>> at;
  for (const Part& part : parts)
    for (const PartVertex& v : part.vertices) at[{v.pos.x, v.pos.y, v.pos.z}].push_back(v.bone);
  for (const auto& [p, list] : at) {
    auto image = at.find({-std::get<0>(p), std::get<1>(p), std::get<2>(p)});
    if (image == at.end()) throw std::logic_error("a final hold-out point has no mirror image");
    for (int16_t b : list)
      if (std::find(image->second.begin(), image->second.end(), bones[b - 1].Mirror) ==
          image->second.end())
        throw std::logic_error("a final hold-out bone is not mirrored");
  }
}

Creature Assemble(std::string title, const std::string& name, const std::string& material,
                  const std::vector<BoneDef>& bones, const std::vector<Part>& parts) {
  RequireMirrored(bones, parts);
  sample::MeshAssembly assembly(0);
  assembly.AddAll(parts);
  Creature c;
  c.Title = std::move(title);
  c.TheModel.Materials.Append().Name = material;
  AddBonesAndInstance(c.TheModel, bones, name);
  c.TheModel.Meshes.Append(assembly.Finish(name, {material}));
  c.Alias = AliasText(bones);
  return c;
}

// Every vertex's mirror partner in the part (itself on the centre line); throws when one is
// missing, so that a creature that is not symmetric is never measured.
std::vector<int32_t> MirrorPartners(const Part& part, double tolerance) {
  std::vector<int32_t> right;
  for (size_t i = 0; i < part.vertices.size(); ++i)
    if (part.vertices[i].pos.x > tolerance) right.push_back(static_cast<int32_t>(i));
  auto y = [&](int32_t i) { return part.vertices[static_cast<size_t>(i)].pos.y; };
  std::sort(right.begin(), right.end(), [&](int32_t a, int32_t b) { return y(a) < y(b); });
  std::vector<int32_t> partner(part.vertices.size(), -1);
  for (size_t i = 0; i < part.vertices.size(); ++i) {
    const P3 p = part.vertices[i].pos;
    if (std::abs(p.x) <= tolerance) {
      partner[i] = static_cast<int32_t>(i);
      continue;
    }
    if (p.x > 0) continue;
    auto it = std::lower_bound(right.begin(), right.end(), p.y - tolerance,
                               [&](int32_t a, double v) { return y(a) < v; });
    for (; it != right.end() && y(*it) <= p.y + tolerance; ++it) {
      const P3 q = part.vertices[static_cast<size_t>(*it)].pos;
      if (std::abs(q.x + p.x) <= tolerance && std::abs(q.z - p.z) <= tolerance) {
        partner[i] = *it;
        partner[static_cast<size_t>(*it)] = static_cast<int32_t>(i);
        break;
      }
    }
  }
  for (int32_t p : partner)
    if (p < 0) throw std::logic_error("a final hold-out is not mirror-symmetric");
  return partner;
}

// ---- The warden ----

// clang-format off
enum Warden : int16_t {
  WPelvis = 1, WSpine, WChest, WNeck, WHead, WBraid1, WBraid2, WBraid3,
  WCoatBack, LCoat, RCoat,
  LUpperArm, LForearm, LHand, LIndexA, LIndexB, LMiddleA, LMiddleB, LThumbA, LThumbB,
  RUpperArm, RForearm, RHand, RIndexA, RIndexB, RMiddleA, RMiddleB, RThumbA, RThumbB,
  LThigh, LShin, LFoot, RThigh, RShin, RFoot,
};
// clang-format on
constexpr int16_t kRightArmOffset = RUpperArm - LUpperArm;

// The trunk's cage rings from the crotch to the crown: height, half width, half depth, centre y.
struct TrunkRing {
  double z, w, d, y;
};
const TrunkRing kTrunkRings[] = {
    {0.86, 0.150, 0.100, 0.0},   {0.98, 0.170, 0.110, -0.005}, {1.10, 0.145, 0.095, 0.0},
    {1.22, 0.150, 0.100, 0.005}, {1.33, 0.170, 0.115, 0.01},   {1.42, 0.190, 0.110, 0.0},
    {1.52, 0.180, 0.090, -0.01}, {1.58, 0.070, 0.060, -0.005}, {1.64, 0.055, 0.050, 0.0},
    {1.70, 0.080, 0.090, 0.015}, {1.80, 0.090, 0.100, 0.005},  {1.88, 0.075, 0.085, -0.005},
};
constexpr int kTrunkCount = static_cast<int>(std::size(kTrunkRings));
constexpr int kShoulderRing = 5;  // the arm is extruded from the flank between rings 5 and 6

// The left arm's cage rings: centre, half extents across (forward) and up.
struct LimbRing {
  P3 center;
  double across, up;
};
const LimbRing kArmRings[] = {
    {{-0.235, 0.0, 1.465}, 0.065, 0.062},  {{-0.305, 0.0, 1.35}, 0.055, 0.052},
    {{-0.38, 0.005, 1.225}, 0.047, 0.044}, {{-0.45, 0.018, 1.11}, 0.042, 0.038},
    {{-0.515, 0.03, 1.0}, 0.032, 0.028},   {{-0.545, 0.04, 0.955}, 0.045, 0.022},
    {{-0.575, 0.05, 0.905}, 0.040, 0.018},
};
// The left leg's cage rings: centre, half extents in x and y (horizontal hexagons).
struct LegRing {
  P3 center;
  double rx, ry;
};
const LegRing kLegRings[] = {
    {{-0.095, 0.0, 0.78}, 0.085, 0.085},  {{-0.105, 0.005, 0.66}, 0.072, 0.072},
    {{-0.11, 0.02, 0.50}, 0.056, 0.056},  {{-0.115, 0.0, 0.32}, 0.050, 0.052},
    {{-0.12, -0.01, 0.11}, 0.040, 0.045}, {{-0.12, 0.07, 0.035}, 0.050, 0.120},
};

// What the rigger's loops are counted by: the trunk ring a point lies on (or between), and for
// limb points the limb and the ring along it (0 is the loop where the limb leaves the trunk).
struct LoopLabel {
  int limb = -1;  // 0 left arm, 1 right arm, 2 left leg, 3 right leg
  double limbS = 0;
  double trunkS = NAN;
};

LoopLabel Combine(const std::vector<const LoopLabel*>& labels) {
  LoopLabel out;
  bool sameLimb = labels.front()->limb >= 0;
  for (const LoopLabel* l : labels) sameLimb = sameLimb && l->limb == labels.front()->limb;
  double trunk = 0, limb = 0;
  int trunkCount = 0;
  for (const LoopLabel* l : labels) {
    limb += l->limbS;
    if (!std::isnan(l->trunkS)) trunk += l->trunkS, ++trunkCount;
  }
  if (sameLimb) {
    out.limb = labels.front()->limb;
    out.limbS = limb / labels.size();
    out.trunkS = trunkCount == static_cast<int>(labels.size()) ? trunk / trunkCount : NAN;
  } else {
    out.trunkS = trunk / std::max(1, trunkCount);
  }
  return out;
}

struct Cage {
  std::vector<P3> points;
  std::vector<LoopLabel> labels;
  std::vector<std::vector<int32_t>> faces;

  int32_t Add(P3 p, LoopLabel label) {
    points.push_back(p);
    labels.push_back(label);
    return static_cast<int32_t>(points.size()) - 1;
  }
  // The face, its corners turned if need be to run counter-clockwise seen from outside.
  void Face(std::vector<int32_t> corners, P3 inside) {
    P3 normal, centre;
    for (size_t i = 0; i < corners.size(); ++i) {
      const P3 a = points[corners[i]], b = points[corners[(i + 1) % corners.size()]];
      normal = normal +
               P3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
      centre = centre + a * (1.0 / corners.size());
    }
    if (Dot(normal, centre - inside) < 0) std::reverse(corners.begin(), corners.end());
    faces.push_back(std::move(corners));
  }
  // A tube of rings grown out of the loop of existing points, capped by one face.
  void Extrude(std::vector<int32_t> loop, const std::vector<std::vector<P3>>& rings,
               const std::function<LoopLabel(int)>& label) {
    for (size_t r = 0; r < rings.size(); ++r) {
      std::vector<int32_t> next;
      for (const P3& p : rings[r]) next.push_back(Add(p, label(static_cast<int>(r) + 1)));
      P3 inside;
      for (size_t m = 0; m < loop.size(); ++m)
        inside = inside + (points[loop[m]] + points[next[m]]) * (0.5 / loop.size());
      for (size_t m = 0; m < loop.size(); ++m) {
        const size_t m1 = (m + 1) % loop.size();
        Face({loop[m], loop[m1], next[m1], next[m]}, inside);
      }
      loop = next;
    }
    P3 last, before;
    for (size_t m = 0; m < loop.size(); ++m) last = last + points[loop[m]] * (1.0 / loop.size());
    for (const P3& p : rings[rings.size() - 2]) before = before + p * (1.0 / loop.size());
    Face(loop, Lerp(last, before, 0.5));
  }
};

// One step of Catmull-Clark subdivision of a closed cage; every face becomes quads.
Cage Subdivide(const Cage& cage) {
  Cage out;
  const size_t nv = cage.points.size();
  std::map<std::pair<int32_t, int32_t>, std::vector<size_t>> edgeFaces;
  std::vector<P3> facePoint;
  for (size_t f = 0; f < cage.faces.size(); ++f) {
    const auto& c = cage.faces[f];
    P3 centre;
    for (int32_t v : c) centre = centre + cage.points[v] * (1.0 / c.size());
    facePoint.push_back(centre);
    for (size_t i = 0; i < c.size(); ++i)
      edgeFaces[std::minmax(c[i], c[(i + 1) % c.size()])].push_back(f);
  }
  std::vector<P3> faceSum(nv), edgeSum(nv);
  std::vector<int> valence(nv, 0), faceCount(nv, 0);
  for (size_t f = 0; f < cage.faces.size(); ++f)
    for (int32_t v : cage.faces[f]) faceSum[v] = faceSum[v] + facePoint[f], ++faceCount[v];
  for (const auto& [e, faces] : edgeFaces) {
    if (faces.size() != 2) throw std::logic_error("the warden's cage is not closed");
    const P3 mid = Lerp(cage.points[e.first], cage.points[e.second], 0.5);
    for (int32_t v : {e.first, e.second}) edgeSum[v] = edgeSum[v] + mid, ++valence[v];
  }
  for (size_t v = 0; v < nv; ++v) {
    const double n = valence[v];
    const P3 q = faceSum[v] * (1.0 / faceCount[v]), r = edgeSum[v] * (1.0 / n);
    out.Add((q + r * 2 + cage.points[v] * (n - 3)) * (1 / n), cage.labels[v]);
  }
  std::map<std::pair<int32_t, int32_t>, int32_t> edgePoint;
  for (const auto& [e, faces] : edgeFaces) {
    const P3 p =
        (cage.points[e.first] + cage.points[e.second] + facePoint[faces[0]] + facePoint[faces[1]]) *
        0.25;
    edgePoint[e] = out.Add(p, Combine({&cage.labels[e.first], &cage.labels[e.second]}));
  }
  for (size_t f = 0; f < cage.faces.size(); ++f) {
    const auto& c = cage.faces[f];
    std::vector<const LoopLabel*> labels;
    for (int32_t v : c) labels.push_back(&cage.labels[v]);
    const int32_t centre = out.Add(facePoint[f], Combine(labels));
    for (size_t i = 0; i < c.size(); ++i) {
      const int32_t prev = c[(i + c.size() - 1) % c.size()], next = c[(i + 1) % c.size()];
      out.faces.push_back({c[i], edgePoint.at(std::minmax(c[i], next)), centre,
                           edgePoint.at(std::minmax(prev, c[i]))});
    }
  }
  return out;
}

Cage WardenCage() {
  Cage cage;
  // A trunk ring's eight points: front centre, then round the left side to the back centre and
  // round the right side back to the front.
  std::vector<std::array<int32_t, 8>> ring(kTrunkCount);
  for (int r = 0; r < kTrunkCount; ++r) {
    const TrunkRing& t = kTrunkRings[r];
    const double cornerX = 0.78 * t.w, cornerY = 0.92 * t.d;
    const P3 left[5] = {{0, t.y + t.d, t.z},
                        {-cornerX, t.y + cornerY, t.z},
                        {-t.w, t.y, t.z},
                        {-cornerX, t.y - cornerY, t.z},
                        {0, t.y - t.d, t.z}};
    LoopLabel label;
    label.trunkS = r;
    for (int k = 0; k < 5; ++k) ring[r][k] = cage.Add(left[k], label);
    for (int k = 5; k < 8; ++k) ring[r][k] = cage.Add(MirrorX(left[8 - k]), label);
  }
  auto isArmFace = [](int r, int k) {
    return r == kShoulderRing && (k == 1 || k == 2 || k == 5 || k == 6);
  };
  for (int r = 0; r + 1 < kTrunkCount; ++r)
    for (int k = 0; k < 8; ++k)
      if (!isArmFace(r, k)) {
        const TrunkRing &a = kTrunkRings[r], &b = kTrunkRings[r + 1];
        cage.Face({ring[r][k], ring[r][(k + 1) % 8], ring[r + 1][(k + 1) % 8], ring[r + 1][k]},
                  {0, (a.y + b.y) / 2, (a.z + b.z) / 2});
      }
  {
    const TrunkRing& top = kTrunkRings[kTrunkCount - 1];
    LoopLabel label;
    label.trunkS = kTrunkCount;
    const int32_t crown = cage.Add({0, top.y, top.z + 0.04}, label);
    for (int k = 0; k < 8; ++k)
      cage.Face({ring[kTrunkCount - 1][k], ring[kTrunkCount - 1][(k + 1) % 8], crown},
                {0, top.y, top.z});
  }
  // The arms: the loop round the two flank faces between the shoulder rings, the lower ring's
  // points from the front to the back, then the upper ring's back to the front.
  for (int side = 0; side < 2; ++side) {
    const int k0 = side ? 7 : 1, k1 = side ? 6 : 2, k2 = side ? 5 : 3;
    const int r0 = kShoulderRing, r1 = kShoulderRing + 1;
    const std::vector<int32_t> loop = {ring[r0][k0], ring[r0][k1], ring[r0][k2],
                                       ring[r1][k2], ring[r1][k1], ring[r1][k0]};
    for (int32_t v : loop) cage.labels[v].limb = side, cage.labels[v].limbS = 0;
    std::vector<std::vector<P3>> rings;
    constexpr int n = static_cast<int>(std::size(kArmRings));
    for (int j = 0; j < n; ++j) {
      const LimbRing& a = kArmRings[j];
      const P3 t = Normalized(kArmRings[std::min(j + 1, n - 1)].center -
                              kArmRings[std::max(j - 1, 0)].center);
      const P3 z{0, 0, 1};
      const P3 up = Normalized(z - t * Dot(z, t)), across = Cross(t, up);
      std::vector<P3> points;
      for (double degrees : {330.0, 270.0, 210.0, 150.0, 90.0, 30.0}) {
        const double angle = degrees * kPi / 180;
        const P3 p =
            a.center + across * (std::cos(angle) * a.across) + up * (std::sin(angle) * a.up);
        points.push_back(side ? MirrorX(p) : p);
      }
      rings.push_back(points);
    }
    cage.Extrude(loop, rings, [side](int s) {
      LoopLabel l;
      l.limb = side;
      l.limbS = s;
      return l;
    });
  }
  // The legs: the loop round each half of the crotch, from the front centre round the outside
  // to the back centre and back through the crotch point.
  {
    LoopLabel label;
    label.trunkS = -0.5;
    const int32_t crotch = cage.Add({0, 0, kTrunkRings[0].z - 0.03}, label);
    for (int side = 0; side < 2; ++side) {
      const int k1 = side ? 7 : 1, k2 = side ? 6 : 2, k3 = side ? 5 : 3;
      const std::vector<int32_t> loop = {ring[0][0],  ring[0][k1], ring[0][k2],
                                         ring[0][k3], ring[0][4],  crotch};
      for (int k : {k1, k2, k3})
        cage.labels[ring[0][k]].limb = 2 + side, cage.labels[ring[0][k]].limbS = 0;
      std::vector<std::vector<P3>> rings;
      for (const LegRing& g : kLegRings) {
        const double offsets[6][2] = {{0.5, 0.87},   {-0.5, 0.87}, {-1, 0},
                                      {-0.5, -0.87}, {0.5, -0.87}, {1, 0}};
        std::vector<P3> points;
        for (const auto& o : offsets) {
          const P3 p = g.center + P3{o[0] * g.rx, o[1] * g.ry, 0};
          points.push_back(side ? MirrorX(p) : p);
        }
        rings.push_back(points);
      }
      cage.Extrude(loop, rings, [side](int s) {
        LoopLabel l;
        l.limb = 2 + side;
        l.limbS = s;
        return l;
      });
    }
  }
  return cage;
}

// The rigger's loop selections on the smoothed surface. Loops lie a quarter of a cage ring
// apart; each bone takes a run of whole loops.
int16_t LoopBone(const LoopLabel& l) {
  if (l.limb < 0) {
    const double s = l.trunkS;
    if (s < 1.625) return WPelvis;
    if (s < 3.125) return WSpine;
    if (s < 6.875) return WChest;
    if (s < 8.625) return WNeck;
    return WHead;
  }
  const int side = l.limb % 2;
  if (l.limb < 2) {
    if (l.limbS < 0.375) return WChest;  // the deltoid's first loops stay with the chest
    const int16_t base = side ? RUpperArm : LUpperArm;
    if (l.limbS < 2.875) return base;                            // the elbow loop: the forearm's
    if (l.limbS < 4.875) return static_cast<int16_t>(base + 1);  // the wrist loop: the hand's
    return static_cast<int16_t>(base + 2);
  }
  if (l.limbS < 0.625) return WPelvis;  // and the buttock's with the pelvis
  const int16_t base = side ? RThigh : LThigh;
  if (l.limbS < 2.875) return base;
  if (l.limbS < 4.875) return static_cast<int16_t>(base + 1);
  return static_cast<int16_t>(base + 2);
}

P3 ArmFrameAcross(int j) {
  constexpr int n = static_cast<int>(std::size(kArmRings));
  const P3 t =
      Normalized(kArmRings[std::min(j + 1, n - 1)].center - kArmRings[std::max(j - 1, 0)].center);
  const P3 z{0, 0, 1};
  return Cross(t, Normalized(z - t * Dot(z, t)));
}

const P3 kLShoulder{-0.215, 0.0, 1.47};
const P3 kLElbow = kArmRings[2].center, kLWrist = kArmRings[4].center;
const P3 kLHip{-0.095, 0.0, 0.84};
const P3 kLKnee = kLegRings[2].center, kLAnkle = kLegRings[4].center;

// A finger of the left hand: from inside the mitten out along `direction`, knuckle halfway.
struct Finger {
  P3 base, knuckle, tip;
};
Finger LeftFinger(int which) {
  constexpr int n = static_cast<int>(std::size(kArmRings));
  const P3 end = kArmRings[n - 1].center, before = kArmRings[n - 2].center;
  const P3 t = Normalized(end - before), across = ArmFrameAcross(n - 1);
  Finger f;
  if (which < 2) {
    const P3 base = end + across * (which == 0 ? 0.02 : -0.006) - t * 0.015;
    f = {base, base + t * 0.045, base + t * 0.08};
  } else {
    const P3 base = Lerp(before, end, 0.3) + across * 0.032;
    const P3 d = Normalized(t + across * 1.1);
    f = {base, base + d * 0.035, base + d * 0.065};
  }
  return f;
}

const std::vector<BoneDef>& WardenBones() {
  static std::deque<std::string> names;
  static const std::vector<BoneDef> bones = [] {
    std::vector<BoneDef> b = {
        {"Pelvis01", 0, WPelvis, {0, 0, 0.95}},
        {"Spine02", WPelvis, WSpine, {0, 0, 1.16}},
        {"Chest03", WSpine, WChest, {0, 0.005, 1.30}},
        {"Neck04", WChest, WNeck, {0, -0.005, 1.58}},
        {"Head05", WNeck, WHead, {0, 0.005, 1.68}},
        {"Braid06", WHead, WBraid1, {0, -0.09, 1.775}},
        {"Braid07", WBraid1, WBraid2, {0, -0.145, 1.65}},
        {"Braid08", WBraid2, WBraid3, {0, -0.164, 1.49}},
        {"CoatBack09", WPelvis, WCoatBack, {0, -0.13, 1.02}},
        {"LCoat10", WPelvis, RCoat, {-0.17, 0.03, 1.0}},
        {"RCoat11", WPelvis, LCoat, MirrorX({-0.17, 0.03, 1.0})},
    };
    const char* const fingerNames[3] = {"Index", "Middle", "Thumb"};
    for (int side = 0; side < 2; ++side) {
      auto place = [&](P3 p) { return side ? MirrorX(p) : p; };
      const char* s = side ? "R" : "L";
      const int16_t arm = static_cast<int16_t>(LUpperArm + side * kRightArmOffset);
      const int16_t mirrorArm = static_cast<int16_t>(LUpperArm + (1 - side) * kRightArmOffset);
      auto name = [&](const std::string& n, int16_t index) {
        char text[40];
        std::snprintf(text, sizeof text, "%s%s%02d", s, n.c_str(), index);
        names.push_back(text);
        return names.back().c_str();
      };
      b.push_back({name("UpperArm", arm), WChest, mirrorArm, place(kLShoulder)});
      b.push_back(
          {name("Forearm", arm + 1), arm, static_cast<int16_t>(mirrorArm + 1), place(kLElbow)});
      b.push_back({name("Hand", arm + 2), static_cast<int16_t>(arm + 1),
                   static_cast<int16_t>(mirrorArm + 2), place(kLWrist)});
      for (int f = 0; f < 3; ++f) {
        const Finger finger = LeftFinger(f);
        const int16_t a = static_cast<int16_t>(arm + 3 + 2 * f);
        const int16_t ma = static_cast<int16_t>(mirrorArm + 3 + 2 * f);
        b.push_back({name(std::string(fingerNames[f]) + "A", a), static_cast<int16_t>(arm + 2), ma,
                     place(Lerp(finger.base, finger.knuckle, 0.35))});
        b.push_back({name(std::string(fingerNames[f]) + "B", a + 1), a,
                     static_cast<int16_t>(ma + 1), place(finger.knuckle)});
      }
    }
    for (int side = 0; side < 2; ++side) {
      auto place = [&](P3 p) { return side ? MirrorX(p) : p; };
      const int16_t leg = side ? RThigh : LThigh, mirrorLeg = side ? LThigh : RThigh;
      const char* s = side ? "R" : "L";
      auto name = [&](const char* n, int16_t index) {
        char text[40];
        std::snprintf(text, sizeof text, "%s%s%02d", s, n, index);
        names.push_back(text);
        return names.back().c_str();
      };
      b.push_back({name("Thigh", leg), WPelvis, mirrorLeg, place(kLHip)});
      b.push_back({name("Shin", leg + 1), leg, static_cast<int16_t>(mirrorLeg + 1), place(kLKnee)});
      b.push_back({name("Foot", leg + 2), static_cast<int16_t>(leg + 1),
                   static_cast<int16_t>(mirrorLeg + 2), place(kLAnkle)});
    }
    return b;
  }();
  return bones;
}

// The smoothed body: two steps of subdivision, made exactly symmetric (the sums of the steps
// run in a different order on the two sides), its loops selected.
Part WardenBody() {
  Cage cage = Subdivide(Subdivide(WardenCage()));
  Part part;
  part.materialRef = 1;
  for (size_t i = 0; i < cage.points.size(); ++i) {
    PartVertex v;
    v.pos = cage.points[i];
    v.u = 0.5 + v.pos.x;
    v.v = v.pos.z / 2;
    part.vertices.push_back(v);
  }
  for (const auto& f : cage.faces) {
    // Every face is (corner, edge point, face point, edge point): split on the corner to face
    // point diagonal, the same on both sides.
    part.triangles.push_back({f[0], f[1], f[2]});
    part.triangles.push_back({f[0], f[2], f[3]});
  }
  const std::vector<int32_t> partner = MirrorPartners(part, 1e-9);
  const auto mirror = MirrorOf(WardenBones());
  for (size_t i = 0; i < part.vertices.size(); ++i) {
    PartVertex& v = part.vertices[i];
    if (partner[i] == static_cast<int32_t>(i)) {
      v.pos.x = 0;
      v.bone = LoopBone(cage.labels[i]);
    } else if (v.pos.x < 0) {
      v.bone = LoopBone(cage.labels[i]);
      PartVertex& image = part.vertices[static_cast<size_t>(partner[i])];
      image.pos = MirrorX(v.pos);
      image.bone = mirror(v.bone);
    }
  }
  return part;
}

// The coat skirt: one open sheet from under the belt to the knees, wrapped from the front left
// round the back to the front right, 25 columns and 13 rows; the columns are selected as
// strips: the back panel, the left and right flaps, its top two rows with the pelvis.
Part WardenCoat() {
  constexpr int kHalfColumns = 12, kRows = 12;
  const double reach = 150 * kPi / 180;
  Part part;
  part.materialRef = 1;
  std::vector<std::vector<int32_t>> id(kRows + 1, std::vector<int32_t>(2 * kHalfColumns + 1));
  for (int row = 0; row <= kRows; ++row) {
    const double t = static_cast<double>(row) / kRows;
    const double z = 1.12 - 0.57 * t, rx = 0.168 + 0.11 * t, ry = 0.118 + 0.085 * t;
    for (int k = 0; k <= kHalfColumns; ++k) {
      const double alpha = reach * k / kHalfColumns;
      PartVertex v;
      v.pos = {k == 0 ? 0.0 : -std::sin(alpha) * rx, -std::cos(alpha) * ry, z};
      v.u = 0.5 + 0.5 * k / kHalfColumns;
      v.v = t;
      v.bone = row <= 1 ? WPelvis : k <= 4 ? WCoatBack : LCoat;
      part.vertices.push_back(v);
      id[row][kHalfColumns + k] = static_cast<int32_t>(part.vertices.size()) - 1;
      if (k > 0) {
        PartVertex m = v;
        m.pos = MirrorX(v.pos);
        m.u = 1 - v.u;
        m.bone = v.bone == LCoat ? static_cast<int16_t>(RCoat) : v.bone;
        part.vertices.push_back(m);
        id[row][kHalfColumns - k] = static_cast<int32_t>(part.vertices.size()) - 1;
      }
    }
  }
  for (int row = 0; row < kRows; ++row)
    for (int c = 0; c < 2 * kHalfColumns; ++c) {
      const double z = part.vertices[id[row][c]].pos.z;
      const P3 inside{0, 0, z};
      // Split so that the two halves are mirror images: towards the back centre on each side.
      const int32_t a = id[row][c], b = id[row][c + 1], d = id[row + 1][c], e = id[row + 1][c + 1];
      if (c < kHalfColumns) {
        part.triangles.push_back(Facing(part, {a, b, e}, inside));
        part.triangles.push_back(Facing(part, {a, e, d}, inside));
      } else {
        part.triangles.push_back(Facing(part, {a, b, d}, inside));
        part.triangles.push_back(Facing(part, {b, e, d}, inside));
      }
    }
  return part;
}

// The belt: a torus round the waist over the top of the coat.
Part WardenBelt() {
  constexpr int kAround = 32, kTube = 6;
  std::vector<double> cb, sb, ct, st;
  Angles(kAround, cb, sb);
  Angles(kTube, ct, st);
  Part part;
  part.materialRef = 1;
  const double rx = 0.172, ry = 0.124, r = 0.016, z = 1.10;
  for (int i = 0; i < kAround; ++i)
    for (int j = 0; j < kTube; ++j) {
      PartVertex v;
      const double x = sb[i] == 0 ? 0.0 : -sb[i] * (rx + ct[j] * r);
      v.pos = {x, -cb[i] * (ry + ct[j] * r), z + st[j] * r * 1.4};
      v.u = static_cast<double>(i) / kAround;
      v.v = static_cast<double>(j) / kTube;
      part.vertices.push_back(v);
    }
  auto at = [&](int i, int j) { return static_cast<int32_t>((i % kAround) * kTube + j % kTube); };
  for (int i = 0; i < kAround; ++i)
    for (int j = 0; j < kTube; ++j) {
      const double angle = 2 * kPi * (i + 0.5) / kAround;
      const P3 inside{-std::sin(angle) * rx, -std::cos(angle) * ry, z};
      part.triangles.push_back(Facing(part, {at(i, j), at(i + 1, j), at(i + 1, j + 1)}, inside));
      part.triangles.push_back(Facing(part, {at(i, j), at(i + 1, j + 1), at(i, j + 1)}, inside));
    }
  return WhollyTo(part, WPelvis);
}

// The helmet: a closed shell of revolution, the outer dome down to a rolled rim and the inner
// one back up, 20 round.
Part WardenHelmet() {
  constexpr int kAround = 20;
  std::vector<double> cs, sn;
  Angles(kAround, cs, sn);
  struct Profile {
    double z, r;
    bool outer;
  };
  const P3 centre{0, 0.005, 1.775};
  std::vector<Profile> profile;
  for (int i = 1; i <= 6; ++i) {
    const double a = 0.5 * kPi * i / 6.4;
    profile.push_back({centre.z + 0.125 * std::cos(a), 0.112 * std::sin(a), true});
  }
  profile.push_back({centre.z + 0.004, 0.128, true});
  profile.push_back({centre.z - 0.006, 0.122, false});
  for (int i = 6; i >= 1; --i) {
    const double a = 0.5 * kPi * i / 6.4;
    profile.push_back({centre.z + 0.11 * std::cos(a), 0.1 * std::sin(a), false});
  }
  Part part;
  part.materialRef = 1;
  for (const Profile& p : profile)
    for (int k = 0; k < kAround; ++k) {
      PartVertex v;
      v.pos = {sn[k] == 0 ? 0.0 : -sn[k] * p.r, centre.y + cs[k] * p.r * 1.08, p.z};
      v.u = static_cast<double>(k) / kAround;
      v.v = p.z;
      part.vertices.push_back(v);
    }
  auto at = [&](size_t i, int k) { return static_cast<int32_t>(i * kAround + k % kAround); };
  // Outer faces look away from the axis, inner ones towards it.
  auto face = [&](std::array<int32_t, 3> t, bool outer, double z) {
    t = Facing(part, t, {0, centre.y, z});
    if (!outer) std::swap(t[1], t[2]);
    part.triangles.push_back(t);
  };
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    const bool outer = profile[i].outer && profile[i + 1].outer;
    const double z = (profile[i].z + profile[i + 1].z) / 2;
    for (int k = 0; k < kAround; ++k) {
      // The rim's step from outside to inside faces down and out: away from a point above it.
      if (profile[i].outer != profile[i + 1].outer) {
        const P3 above{0, centre.y, centre.z + 0.2};
        part.triangles.push_back(Facing(part, {at(i, k), at(i, k + 1), at(i + 1, k + 1)}, above));
        part.triangles.push_back(Facing(part, {at(i, k), at(i + 1, k + 1), at(i + 1, k)}, above));
        continue;
      }
      face({at(i, k), at(i, k + 1), at(i + 1, k + 1)}, outer, z);
      face({at(i, k), at(i + 1, k + 1), at(i + 1, k)}, outer, z);
    }
  }
  for (bool outer : {true, false}) {
    PartVertex v;
    v.pos = {0, centre.y, centre.z + (outer ? 0.125 : 0.11)};
    part.vertices.push_back(v);
    const int32_t apex = static_cast<int32_t>(part.vertices.size()) - 1;
    const size_t ring = outer ? 0 : profile.size() - 1;
    for (int k = 0; k < kAround; ++k) {
      std::array<int32_t, 3> t{at(ring, k), at(ring, k + 1), apex};
      const P3 below{0, centre.y, centre.z};
      t = Facing(part, t, below);
      if (!outer) std::swap(t[1], t[2]);
      part.triangles.push_back(t);
    }
  }
  return WhollyTo(part, WHead);
}

// The braid: a loft down the back of the head on the centre line, its loops selected in three
// runs; the two loops hidden in the head stay with the head.
Part WardenBraid() {
  const std::vector<P3> joints = {{0, -0.06, 1.80}, {0, -0.10, 1.77},  {0, -0.14, 1.68},
                                  {0, -0.16, 1.57}, {0, -0.165, 1.46}, {0, -0.155, 1.37}};
  const std::vector<double> radius = {0.02, 0.022, 0.02, 0.018, 0.015, 0.006};
  const std::vector<LoftRing> rings = RingsAlong(joints, radius, 4);
  Part part = Loft(rings, 8, {0, 1, 0});
  const int perRing = 9;
  for (size_t i = 0; i < part.vertices.size(); ++i) {
    const int ring = i < rings.size() * perRing
                         ? static_cast<int>(i) / perRing
                         : (i == rings.size() * perRing ? 0 : static_cast<int>(rings.size()) - 1);
    part.vertices[i].bone = ring < 3 ? WHead : ring < 9 ? WBraid1 : ring < 15 ? WBraid2 : WBraid3;
  }
  return part;
}

// A finger of the left hand, its loops selected: up to the knuckle loop the first bone, from it
// on the second.
Part WardenFinger(int which, int16_t first) {
  const Finger f = LeftFinger(which);
  const std::vector<LoftRing> rings =
      RingsAlong({f.base, f.knuckle, f.tip}, {0.0105, 0.0095, 0.006}, 3, 0.85);
  Part part = Loft(rings, 6, {0, 0, 1});
  const int perRing = 7;
  for (size_t i = 0; i < part.vertices.size(); ++i) {
    const size_t ring = i < rings.size() * perRing
                            ? i / perRing
                            : (i == rings.size() * perRing ? 0 : rings.size() - 1);
    part.vertices[i].bone = static_cast<int16_t>(ring < 3 ? first : first + 1);
  }
  return part;
}

// The left hand's sword: pommel and grip through the fist, a cross guard and a flat blade
// pointing forward, all picked whole and given to the hand.
std::vector<Part> WardenSword() {
  constexpr int n = static_cast<int>(std::size(kArmRings));
  const P3 fist = Lerp(kArmRings[n - 2].center, kArmRings[n - 1].center, 0.5);
  const P3 t = Normalized(kArmRings[n - 1].center - kArmRings[n - 2].center);
  const P3 forward = Normalized(P3{0, 1, 0} - t * t.y);  // the blade straight ahead
  std::vector<Part> parts;
  parts.push_back(
      Loft(RingsAlong({fist - forward * 0.07, fist + forward * 0.06}, {0.014, 0.012}, 4), 6, t));
  parts.push_back(
      Loft(RingsAlong({fist + forward * 0.065 - t * 0.06, fist + forward * 0.065 + t * 0.06},
                      {0.01, 0.01}, 3),
           4, forward));
  std::vector<LoftRing> blade;
  for (int i = 0; i <= 8; ++i) {
    const double s = i / 8.0;
    blade.push_back({fist + forward * (0.075 + 0.62 * s), 0.026 * (1 - 0.55 * s * s), 0.0045});
  }
  parts.push_back(Loft(blade, 4, t));
  for (Part& p : parts) p = WhollyTo(p, LHand);
  return parts;
}

// ---- The salamander ----

// clang-format off
enum Salamander : int16_t {
  SPelvis = 1, SSpine1, SSpine2, SSpine3, SSpine4, SNeck1, SNeck2, SHead, SJaw,
  STail1, STail2, STail3, STail4, STail5, STail6, STail7, STail8, STail9,
  LUpperFore, LLowerFore, RUpperFore, RLowerFore, LUpperHind, LLowerHind, RUpperHind, RLowerHind,
};
// clang-format on

// The joints along the body as their y (the body runs along y, nose at +y); each bone owns the
// stretch from its joint away from the pelvis.
struct SpineJoint {
  int16_t bone;
  double y;
};
const SpineJoint kForward[] = {{SSpine1, -0.22}, {SSpine2, -0.10}, {SSpine3, 0.02}, {SSpine4, 0.12},
                               {SNeck1, 0.22},   {SNeck2, 0.29},   {SHead, 0.36}};
const double kTailJoints[] = {-0.45, -0.56, -0.67, -0.78, -0.89, -1.0, -1.11, -1.22, -1.33};

// The body's centre line and its section at y: centre height, half width, half height.
struct Section {
  double z, rx, rz;
};
Section BodySection(double y) {
  struct Key {
    double y, z, rx, rz;
  };
  static const Key keys[] = {
      {-1.50, 0.045, 0.004, 0.004}, {-1.30, 0.05, 0.016, 0.015},  {-0.95, 0.06, 0.03, 0.028},
      {-0.55, 0.075, 0.047, 0.043}, {-0.38, 0.085, 0.072, 0.055}, {-0.25, 0.09, 0.082, 0.058},
      {-0.05, 0.092, 0.092, 0.062}, {0.12, 0.09, 0.08, 0.056},    {0.25, 0.095, 0.05, 0.044},
      {0.33, 0.105, 0.058, 0.042},  {0.42, 0.11, 0.064, 0.04},    {0.50, 0.105, 0.05, 0.032},
      {0.57, 0.10, 0.02, 0.014},    {0.59, 0.10, 0.006, 0.005},
  };
  for (size_t i = 0; i + 1 < std::size(keys); ++i)
    if (y <= keys[i + 1].y) {
      const double t = std::clamp((y - keys[i].y) / (keys[i + 1].y - keys[i].y), 0.0, 1.0);
      const double s = t * t * (3 - 2 * t);
      return {keys[i].z + (keys[i + 1].z - keys[i].z) * s,
              keys[i].rx + (keys[i + 1].rx - keys[i].rx) * s,
              keys[i].rz + (keys[i + 1].rz - keys[i].rz) * s};
    }
  return {keys[std::size(keys) - 1].z, 0.006, 0.005};
}

// Points round the ring at y; fewer towards the tail.
int RingPoints(double y) { return y > -0.5 ? 20 : y > -0.85 ? 16 : y > -1.15 ? 12 : 8; }

const P3 kForeShoulder{-0.075, 0.10, 0.075}, kForeElbow{-0.15, 0.125, 0.055},
    kForeWrist{-0.185, 0.165, 0.012}, kForeToe{-0.2, 0.205, 0.006};
const P3 kHindHip{-0.07, -0.33, 0.075}, kHindKnee{-0.15, -0.30, 0.058},
    kHindAnkle{-0.19, -0.34, 0.012}, kHindToe{-0.205, -0.295, 0.006};

const std::vector<BoneDef>& SalamanderBones() {
  static std::deque<std::string> names;
  static const std::vector<BoneDef> bones = [] {
    auto centre = [](double y) { return P3{0, y, BodySection(y).z}; };
    std::vector<BoneDef> b = {
        {"Pelvis01", 0, SPelvis, centre(-0.34)},      {"Spine02", SPelvis, SSpine1, centre(-0.22)},
        {"Spine03", SSpine1, SSpine2, centre(-0.10)}, {"Spine04", SSpine2, SSpine3, centre(0.02)},
        {"Spine05", SSpine3, SSpine4, centre(0.12)},  {"Neck06", SSpine4, SNeck1, centre(0.22)},
        {"Neck07", SNeck1, SNeck2, centre(0.29)},     {"Head08", SNeck2, SHead, centre(0.36)},
        {"Jaw09", SHead, SJaw, {0, 0.39, 0.085}},
    };
    for (int i = 0; i < 9; ++i) {
      names.push_back("Tail" + std::to_string(10 + i));
      b.push_back({names.back().c_str(), static_cast<int16_t>(i == 0 ? SPelvis : STail1 + i - 1),
                   static_cast<int16_t>(STail1 + i), centre(kTailJoints[i])});
    }
    b.push_back({"LUpperFore19", SSpine4, RUpperFore, kForeShoulder});
    b.push_back({"LLowerFore20", LUpperFore, RLowerFore, kForeElbow});
    b.push_back({"RUpperFore21", SSpine4, LUpperFore, MirrorX(kForeShoulder)});
    b.push_back({"RLowerFore22", RUpperFore, LLowerFore, MirrorX(kForeElbow)});
    b.push_back({"LUpperHind23", SPelvis, RUpperHind, kHindHip});
    b.push_back({"LLowerHind24", LUpperHind, RLowerHind, kHindKnee});
    b.push_back({"RUpperHind25", SPelvis, LUpperHind, MirrorX(kHindHip)});
    b.push_back({"RLowerHind26", RUpperHind, LLowerHind, MirrorX(kHindKnee)});
    return b;
  }();
  return bones;
}

// A small deterministic hash, the same for a point and its mirror image.
uint32_t Hash(int a, int b) {
  uint32_t h = static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

// The painter's stroke border at a joint ahead of the pelvis: slanted (on the belly, angle 0, it
// lies further back than on the back) and a little wavy, by the same amounts on both sides.
double Border(double jointY, double spacing, double cosAngle, double cos3) {
  return jointY - spacing * (0.22 * cosAngle + 0.07 * cos3);
}

// The painted bone of a body point: ring parameter y, the cosine of its angle from the belly.
int16_t PaintedBodyBone(double y, double c, double c3) {
  auto beyond = [&](double joint, double spacing) { return y >= Border(joint, spacing, c, c3); };
  for (int i = static_cast<int>(std::size(kForward)) - 1; i >= 0; --i)
    if (beyond(kForward[i].y, 0.1)) return kForward[i].bone;
  for (int i = 0; i < 9; ++i) {
    const double spacing = 0.11;
    // Along the tail the slant is turned: each tail bone's stroke reaches further towards the
    // pelvis on the belly.
    if (y >= kTailJoints[i] + spacing * (0.22 * c + 0.07 * c3))
      return i == 0 ? static_cast<int16_t>(SPelvis) : static_cast<int16_t>(STail1 + i - 1);
  }
  return STail9;
}

// Cleaning: on one part, each bone keeps its largest connected region (vertices at the same
// position count as joined); every other island goes to the bone it borders most.
void CleanPainting(Part& part) {
  const size_t n = part.vertices.size();
  std::map<std::tuple<double, double, double>, int32_t> weld;
  std::vector<int32_t> canon(n);
  for (size_t i = 0; i < n; ++i) {
    const P3 p = part.vertices[i].pos;
    canon[i] = weld.emplace(std::make_tuple(p.x, p.y, p.z), static_cast<int32_t>(i)).first->second;
  }
  std::vector<std::vector<int32_t>> next(n);
  for (const auto& t : part.triangles)
    for (int e = 0; e < 3; ++e) {
      const int32_t a = canon[t[e]], b = canon[t[(e + 1) % 3]];
      next[a].push_back(b);
      next[b].push_back(a);
    }
  for (int pass = 0; pass < 3; ++pass) {
    std::vector<int32_t> component(n, -1);
    std::vector<std::vector<int32_t>> members;
    for (size_t i = 0; i < n; ++i) {
      if (canon[i] != static_cast<int32_t>(i) || component[i] >= 0) continue;
      const int16_t bone = part.vertices[i].bone;
      std::vector<int32_t> stack{static_cast<int32_t>(i)}, list;
      component[i] = static_cast<int32_t>(members.size());
      while (!stack.empty()) {
        const int32_t v = stack.back();
        stack.pop_back();
        list.push_back(v);
        for (int32_t w : next[v])
          if (component[w] < 0 && part.vertices[w].bone == bone) {
            component[w] = component[i];
            stack.push_back(w);
          }
      }
      members.push_back(std::move(list));
    }
    std::map<int16_t, size_t> largest;
    for (size_t c = 0; c < members.size(); ++c) {
      const int16_t bone = part.vertices[members[c].front()].bone;
      auto it = largest.find(bone);
      if (it == largest.end() || members[c].size() > members[it->second].size()) largest[bone] = c;
    }
    bool changed = false;
    for (size_t c = 0; c < members.size(); ++c) {
      const int16_t bone = part.vertices[members[c].front()].bone;
      if (largest[bone] == c) continue;
      std::map<int16_t, int> border;
      for (int32_t v : members[c])
        for (int32_t w : next[v])
          if (part.vertices[w].bone != bone) ++border[part.vertices[w].bone];
      int16_t best = bone;
      int most = 0;
      for (const auto& [b, count] : border)
        if (count > most) best = b, most = count;
      for (int32_t v : members[c]) part.vertices[v].bone = best;
      changed = true;
    }
    if (!changed) break;
  }
  for (size_t i = 0; i < n; ++i) part.vertices[i].bone = part.vertices[canon[i]].bone;
}

// The body tube. Ring i has RingPoints(y) points and a seam copy of the first (angle 0, the
// belly centre) at u = 1; the left half of each band (angles 0 to pi) is joined by merging the
// two rings' angles, and the right half is its mirror image. At the neck one ring is split:
// the head has a texture island of its own.
Part SalamanderBody() {
  Part part;
  part.materialRef = 1;
  struct BodyRing {
    double y;
    int around;
    int32_t first;  // index of point 0; point around is the seam copy
  };
  std::vector<BodyRing> rings;
  const double tail = -1.49, nose = 0.585, step = 0.016;
  const int count = static_cast<int>(std::lround((nose - tail) / step));
  const double neckSplitY = 0.255;
  int neckRing = -1;
  auto addRing = [&](double y, double v) {
    const int around = RingPoints(y);
    const Section s = BodySection(y);
    std::vector<double> cs, sn;
    Angles(around, cs, sn);
    BodyRing r{y, around, static_cast<int32_t>(part.vertices.size())};
    for (int k = 0; k <= around; ++k) {
      PartVertex pv;
      pv.pos = {sn[k] == 0 ? 0.0 : -sn[k] * s.rx, y, s.z - cs[k] * s.rz};
      pv.u = static_cast<double>(k) / around;
      pv.v = v;
      part.vertices.push_back(pv);
    }
    rings.push_back(r);
  };
  for (int i = 0; i <= count; ++i) {
    const double y = tail + (nose - tail) * i / count;
    addRing(y, (y - tail) / (neckSplitY - tail));
    if (neckRing < 0 && y >= neckSplitY) {
      neckRing = static_cast<int>(rings.size()) - 1;
      addRing(y, 0);  // the same ring again, starting the head's island
    }
  }
  auto angleOf = [](int k, int around) { return 2 * kPi * k / around; };
  auto band = [&](const BodyRing& a, const BodyRing& b, int bandIndex) {
    std::vector<std::array<int32_t, 3>> left;
    int i = 0, j = 0;
    const P3 inside{0, (a.y + b.y) / 2, BodySection((a.y + b.y) / 2).z};
    while (i < a.around / 2 || j < b.around / 2) {
      const double na = i < a.around / 2 ? angleOf(i + 1, a.around) : 1e9;
      const double nb = j < b.around / 2 ? angleOf(j + 1, b.around) : 1e9;
      if (std::abs(na - nb) < 1e-12) {
        // A quad: its diagonal chosen band by band and quad by quad.
        const int32_t p = a.first + i, q = a.first + i + 1, r = b.first + j + 1, s = b.first + j;
        if (Hash(bandIndex, i) % 3 == 0) {
          left.push_back({p, q, s});
          left.push_back({q, r, s});
        } else {
          left.push_back({p, q, r});
          left.push_back({p, r, s});
        }
        ++i, ++j;
      } else if (na < nb) {
        left.push_back({a.first + i, a.first + i + 1, b.first + j});
        ++i;
      } else {
        left.push_back({a.first + i, b.first + j + 1, b.first + j});
        ++j;
      }
    }
    auto mirrored = [&](int32_t v) {
      const BodyRing& r = v >= b.first && v <= b.first + b.around ? b : a;
      return r.first + r.around - (v - r.first);
    };
    for (const auto& t : left) {
      part.triangles.push_back(Facing(part, t, inside));
      part.triangles.push_back(
          Facing(part, {mirrored(t[0]), mirrored(t[1]), mirrored(t[2])}, inside));
    }
  };
  for (size_t r = 0; r + 1 < rings.size(); ++r) {
    if (static_cast<int>(r) == neckRing) continue;  // the split ring: the two copies
    band(rings[r], rings[r + 1], static_cast<int>(r));
  }
  for (bool front : {false, true}) {
    const BodyRing& r = front ? rings.back() : rings.front();
    const Section s = BodySection(r.y);
    PartVertex pv;
    pv.pos = {0, r.y + (front ? 0.012 : -0.008), s.z};
    pv.u = 0.5;
    pv.v = front ? 1 : 0;
    part.vertices.push_back(pv);
    const int32_t apex = static_cast<int32_t>(part.vertices.size()) - 1;
    const P3 inside{0, r.y, s.z};
    for (int k = 0; k < r.around / 2; ++k) {
      part.triangles.push_back(Facing(part, {r.first + k, r.first + k + 1, apex}, inside));
      part.triangles.push_back(
          Facing(part, {r.first + r.around - k, r.first + r.around - k - 1, apex}, inside));
    }
  }
  // Painting: by the ring's y and the angle round it, with stray dabs where the brush of the
  // next stroke touched a point; then the cleaning.
  std::vector<std::pair<int, int>> ringOf(part.vertices.size(), {-1, 0});
  for (size_t r = 0; r < rings.size(); ++r)
    for (int k = 0; k <= rings[r].around; ++k)
      ringOf[static_cast<size_t>(rings[r].first + k)] = {static_cast<int>(r), k};
  auto paint = [&](double y, int k, int around) {
    const double angle = angleOf(k, around);
    return PaintedBodyBone(y, std::cos(angle), std::cos(3 * angle));
  };
  for (size_t i = 0; i < part.vertices.size(); ++i) {
    PartVertex& v = part.vertices[i];
    const auto [r, k] = ringOf[i];
    if (r < 0) {
      v.bone = v.pos.y > 0 ? SHead : STail9;
      continue;
    }
    const BodyRing& ring = rings[static_cast<size_t>(r)];
    const int half = std::min(k, ring.around - k);
    v.bone = paint(ring.y, half, ring.around);
    // A dab: the brush of the stroke behind (or ahead) touched this point.
    if (half > 1 && half < ring.around / 2 - 1 && Hash(r, half) % 41 == 0) {
      const int16_t behind = paint(ring.y - 0.06, half, ring.around);
      v.bone = behind != v.bone ? behind : paint(ring.y + 0.06, half, ring.around);
    }
  }
  CleanPainting(part);
  return part;
}

// The lower jaw, a flattened seamed tube under the head, painted whole.
Part SalamanderJaw() {
  std::vector<LoftRing> rings;
  for (int i = 0; i <= 10; ++i) {
    const double t = i / 10.0;
    const double w = 0.05 * std::sin(kPi * (0.15 + 0.8 * t)) + 0.004;
    rings.push_back({{0, 0.33 + 0.24 * t, 0.085 - 0.008 * t}, 0.014 * (1 - 0.6 * t) + 0.003, w});
  }
  return WhollyTo(Loft(rings, 10, {0, 0, 1}), SJaw);
}

// A left leg: a seamed hexagonal tube from inside the body out to the toes, painted upper and
// lower with a wavy border at the elbow or knee, then cleaned.
Part SalamanderLeg(P3 top, P3 mid, P3 low, P3 toe, int16_t upper) {
  const P3 root = Lerp(top, {0, top.y, top.z}, 0.6);
  Part part =
      Loft(RingsAlong({root, top, mid, low, toe}, {0.024, 0.022, 0.016, 0.012, 0.008}, 4, 0.85), 6,
           {0, 0, 1});
  const P3 axis = Normalized(low - top);
  for (PartVertex& v : part.vertices) {
    const double along = Dot(v.pos - mid, Normalized(mid - top) + Normalized(low - mid));
    const double wobble = 0.006 * std::cos(17 * v.pos.z + 9 * Dot(v.pos, axis));
    v.bone = along + wobble < 0 ? upper : static_cast<int16_t>(upper + 1);
  }
  CleanPainting(part);
  return part;
}

}  // namespace

Creature BuildWarden() {
  const std::vector<BoneDef>& bones = WardenBones();
  const auto mirror = MirrorOf(bones);
  std::vector<Part> parts;
  parts.push_back(WardenBody());
  parts.push_back(WardenCoat());
  parts.push_back(WardenBelt());
  parts.push_back(WardenHelmet());
  parts.push_back(WardenBraid());
  auto both = [&](const Part& left) {
    parts.push_back(left);
    parts.push_back(sample::MirroredX(left, mirror));
  };
  for (int f = 0; f < 3; ++f) both(WardenFinger(f, static_cast<int16_t>(LIndexA + 2 * f)));
  for (const Part& p : WardenSword()) both(p);
  return Assemble("warden (subdivided cage, coat, props; edge loops; final hold-out)", "Warden",
                  "Cloth", bones, parts);
}

Creature BuildSalamander() {
  const std::vector<BoneDef>& bones = SalamanderBones();
  const auto mirror = MirrorOf(bones);
  std::vector<Part> parts;
  parts.push_back(SalamanderBody());
  parts.push_back(SalamanderJaw());
  auto both = [&](const Part& left) {
    parts.push_back(left);
    parts.push_back(sample::MirroredX(left, mirror));
  };
  both(SalamanderLeg(kForeShoulder, kForeElbow, kForeWrist, kForeToe, LUpperFore));
  both(SalamanderLeg(kHindHip, kHindKnee, kHindAnkle, kHindToe, LUpperHind));
  return Assemble(
      "salamander (zippered tube, seams, separate jaw and legs; painted and cleaned; "
      "final hold-out)",
      "Salamander", "Scales", bones, parts);
}

}  // namespace kav::creatures
