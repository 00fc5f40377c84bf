// Two hold-out creatures made and rigged unlike the biped and the quadruped (and unlike each
// other), both built from fixed numbers only and mirrored across x = 0 to the last bit: every
// left-side point is computed once and its image is its exact negation in x.
//
// The bird: body, neck and head are one welded loft without seams, the wings thin closed slabs,
// the legs hexagonal welded tubes; toes, eyes, beak and tail feathers (fans of plain triangles,
// two plates back to back) are separate pieces. Its bones were painted with envelopes: each bone
// has a rounded, elliptic volume sized round the flesh it moves; where envelopes overlap the
// child wins, otherwise the one holding the point most deeply. The separate pieces were given
// whole to one bone each.
//
// The spider: cephalothorax and abdomen are icospheres (the abdomen lumpy) with a texture seam
// of split vertices down the back, the legs five-sided tubes with a seam, the mandibles
// six-sided ones. Its bones were picked and lassoed: every piece picked whole (body with its
// eyes, abdomen, each mandible), then, with the body hidden, each leg lassoed in the top view
// with cuts square to the leg as seen from above, each a little short of its joint.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <numbers>
#include <string>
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

double Length(P3 a) { return std::sqrt(Dot(a, a)); }

// ---- Geometry shared by both ----

// One cross-section of a loft: an ellipse of half extents ra (along the ring's first axis) and
// rb (along the second), its texture coordinate v.
struct Ring {
  P3 center;
  double ra = 0, rb = 0;
  double v = 0;
};

// Cosines and sines of `around` angles whose lower half is the upper half with the sine
// negated, so that a ring whose second axis is x is its own mirror image to the last bit.
void RingAngles(int around, std::vector<double>& cosines, std::vector<double>& sines) {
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

// A loft through the rings, closed at both ends by a point. `firstAxis` gives the ring's first
// axis for a tangent (it must be perpendicular to it); the second is tangent x first. With
// `seam` each ring ends with a copy of its first vertex at u = 1 (a texture seam); without, the
// ring is welded round.
Part Loft(const std::vector<Ring>& rings, int around, const std::function<P3(P3)>& firstAxis,
          bool seam) {
  std::vector<double> cosines, sines;
  RingAngles(around, cosines, sines);
  const size_t n = rings.size();
  auto tangent = [&](size_t i) {
    return Normalized(rings[i + 1 == n ? n - 1 : i + 1].center - rings[i == 0 ? 0 : i - 1].center);
  };
  Part part;
  part.materialRef = 1;
  const int perRing = seam ? around + 1 : around;
  for (size_t i = 0; i < n; ++i) {
    const P3 t = tangent(i), a = firstAxis(t), b = Cross(t, a);
    for (int k = 0; k < perRing; ++k) {
      PartVertex pv;
      pv.pos = rings[i].center + a * (cosines[k] * rings[i].ra) + b * (sines[k] * rings[i].rb);
      if (b.y == 0 && b.z == 0 && sines[k] == 0) pv.pos.x = rings[i].center.x;
      pv.u = static_cast<double>(k) / around;
      pv.v = rings[i].v;
      part.vertices.push_back(pv);
    }
    if (seam) part.vertices.back().pos = part.vertices[part.vertices.size() - perRing].pos;
  }
  auto at = [&](size_t i, int k) {
    return static_cast<int32_t>(i * perRing + (seam ? k : k % around));
  };
  for (size_t i = 0; i + 1 < n; ++i)
    for (int k = 0; k < around; ++k) {
      part.triangles.push_back({at(i, k), at(i, k + 1), at(i + 1, k + 1)});
      part.triangles.push_back({at(i, k), at(i + 1, k + 1), at(i + 1, k)});
    }
  auto apex = [&](size_t i, double direction) {
    PartVertex pv;
    pv.pos = rings[i].center + tangent(i) * (direction * 0.5 * std::min(rings[i].ra, rings[i].rb));
    pv.u = 0.5;
    pv.v = rings[i].v;
    part.vertices.push_back(pv);
    return static_cast<int32_t>(part.vertices.size() - 1);
  };
  const int32_t first = apex(0, -1), last = apex(n - 1, 1);
  for (int k = 0; k < around; ++k) {
    part.triangles.push_back({first, at(0, k + 1), at(0, k)});
    part.triangles.push_back({at(n - 1, k), at(n - 1, k + 1), last});
  }
  return part;
}

// The first ring axis for a loft that runs in the plane x = 0: the tangent turned a quarter
// towards +z, so that the second axis is x.
P3 UpInPlane(P3 t) { return Normalized(P3{0, -t.z, t.y}); }

// The reference made perpendicular to the tangent.
std::function<P3(P3)> Towards(P3 reference) {
  return [reference](P3 t) { return Normalized(reference - t * Dot(reference, t)); };
}

// Rings along a polyline of joints, `perSegment` to a segment, radii running linearly from
// radius[j] to radius[j + 1] (round sections).
std::vector<Ring> RingsAlong(const std::vector<P3>& joints, const std::vector<double>& radius,
                             int perSegment) {
  std::vector<Ring> rings;
  for (size_t j = 0; j + 1 < joints.size(); ++j)
    for (int s = 0; s < perSegment; ++s) {
      const double t = static_cast<double>(s) / perSegment;
      const double r = radius[j] + (radius[j + 1] - radius[j]) * t;
      rings.push_back({Lerp(joints[j], joints[j + 1], t), r, r, j + t});
    }
  rings.push_back(
      {joints.back(), radius.back(), radius.back(), static_cast<double>(joints.size() - 1)});
  return rings;
}

// An icosphere of the unit sphere: the icosahedron with vertices (0, +-1, +-phi) and its
// rotations, each triangle cut into four `levels` times, the new points pushed out onto the
// sphere. The icosahedron is its own image across x = 0, and a midpoint of an image pair is
// computed from negated sums, so the whole sphere is mirrored to the last bit.
Part Icosphere(int levels) {
  const double phi = (1 + std::sqrt(5.0)) / 2;
  Part part;
  part.materialRef = 1;
  const P3 corners[12] = {{-1, phi, 0}, {1, phi, 0}, {-1, -phi, 0}, {1, -phi, 0},
                          {0, -1, phi}, {0, 1, phi}, {0, -1, -phi}, {0, 1, -phi},
                          {phi, 0, -1}, {phi, 0, 1}, {-phi, 0, -1}, {-phi, 0, 1}};
  for (const P3& c : corners) part.vertices.push_back({Normalized(c)});
  part.triangles = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                    {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                    {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                    {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  for (int level = 0; level < levels; ++level) {
    std::map<std::pair<int32_t, int32_t>, int32_t> middle;
    auto mid = [&](int32_t a, int32_t b) {
      const auto key = std::minmax(a, b);
      auto it = middle.find(key);
      if (it != middle.end()) return it->second;
      PartVertex v;
      v.pos = Normalized(part.vertices[a].pos + part.vertices[b].pos);
      part.vertices.push_back(v);
      const int32_t index = static_cast<int32_t>(part.vertices.size()) - 1;
      middle.emplace(key, index);
      return index;
    };
    std::vector<std::array<int32_t, 3>> finer;
    for (const auto& t : part.triangles) {
      const int32_t ab = mid(t[0], t[1]), bc = mid(t[1], t[2]), ca = mid(t[2], t[0]);
      finer.push_back({t[0], ab, ca});
      finer.push_back({t[1], bc, ab});
      finer.push_back({t[2], ca, bc});
      finer.push_back({ab, bc, ca});
    }
    part.triangles = std::move(finer);
  }
  for (auto& t : part.triangles) {
    const P3 a = part.vertices[t[0]].pos, b = part.vertices[t[1]].pos, c = part.vertices[t[2]].pos;
    if (Dot(Cross(b - a, c - a), a + b + c) < 0) std::swap(t[1], t[2]);
  }
  return part;
}

// Texture coordinates wrapped round the z axis of the unit sphere, with the seam on the back
// half of the centre line (x = 0, y < 0): the vertices there are split in two at the same
// position, one (u = 0) for the triangles on the right, one (u = 1) for those on the left.
void WrapWithSeam(Part& sphere) {
  const size_t original = sphere.vertices.size();
  std::vector<int32_t> leftCopy(original, -1);
  for (size_t i = 0; i < original; ++i) {
    PartVertex& v = sphere.vertices[i];
    v.u = 0.5 + std::atan2(-v.pos.x, v.pos.y) / (2 * kPi);
    v.v = 0.5 + v.pos.z / 2;
    if (v.pos.x == 0 && v.pos.y < 0) {
      v.u = 0;
      PartVertex copy = v;
      copy.u = 1;
      leftCopy[i] = static_cast<int32_t>(sphere.vertices.size());
      sphere.vertices.push_back(copy);
    }
  }
  for (auto& t : sphere.triangles) {
    const double x =
        sphere.vertices[t[0]].pos.x + sphere.vertices[t[1]].pos.x + sphere.vertices[t[2]].pos.x;
    if (x < 0)
      for (int32_t& i : t)
        if (leftCopy[static_cast<size_t>(i)] >= 0) i = leftCopy[static_cast<size_t>(i)];
  }
}

// The unit sphere's points moved by shape (which must treat x and -x alike).
Part Shaped(Part sphere, const std::function<P3(P3)>& shape) {
  for (PartVertex& v : sphere.vertices) v.pos = shape(v.pos);
  return sphere;
}

Part WhollyTo(Part part, int16_t bone) {
  for (PartVertex& v : part.vertices) v.bone = bone;
  return part;
}

std::function<int16_t(int16_t)> MirrorOf(const std::vector<BoneDef>& bones) {
  return [&bones](int16_t b) { return b ? bones[b - 1].Mirror : b; };
}

Creature Assemble(std::string title, const std::string& name, const std::string& material,
                  const std::vector<BoneDef>& bones, const std::vector<Part>& parts) {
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

// ---- The bird ----

// clang-format off
enum Bird : int16_t {
  BPelvis = 1, BChest, BNeckLow, BNeckMid, BNeckHigh, BHead, BBeak, BTail,
  LUpperWing, LForeWing, LHandWing, RUpperWing, RForeWing, RHandWing,
  LThigh, LShin, LTarsus, LToes, RThigh, RShin, RTarsus, RToes,
};
// clang-format on

// The left wing's joints and the left leg's.
const P3 kShoulder{-0.10, 0.12, 0.63}, kElbow{-0.36, 0.06, 0.66}, kWrist{-0.60, 0.10, 0.65},
    kWingTip{-0.98, 0.0, 0.60};
const P3 kHip{-0.075, -0.02, 0.50}, kKnee{-0.095, 0.07, 0.40}, kHeel{-0.10, -0.03, 0.17},
    kFoot{-0.10, 0.01, 0.035};

const std::vector<BoneDef>& BirdBones() {
  static const std::vector<BoneDef> bones = {
      {"Pelvis01", 0, BPelvis, {0, -0.08, 0.55}},
      {"Chest02", BPelvis, BChest, {0, 0.06, 0.56}},
      {"NeckLow03", BChest, BNeckLow, {0, 0.22, 0.66}},
      {"NeckMid04", BNeckLow, BNeckMid, {0, 0.29, 0.84}},
      {"NeckHigh05", BNeckMid, BNeckHigh, {0, 0.275, 0.99}},
      {"Head06", BNeckHigh, BHead, {0, 0.33, 1.15}},
      {"Beak07", BHead, BBeak, {0, 0.44, 1.165}},
      {"Tail08", BPelvis, BTail, {0, -0.26, 0.57}},
      {"LUpperWing09", BChest, RUpperWing, kShoulder},
      {"LForeWing10", LUpperWing, RForeWing, kElbow},
      {"LHandWing11", LForeWing, RHandWing, kWrist},
      {"RUpperWing12", BChest, LUpperWing, MirrorX(kShoulder)},
      {"RForeWing13", RUpperWing, LForeWing, MirrorX(kElbow)},
      {"RHandWing14", RForeWing, LHandWing, MirrorX(kWrist)},
      {"LThigh15", BPelvis, RThigh, kHip},
      {"LShin16", LThigh, RShin, kKnee},
      {"LTarsus17", LShin, RTarsus, kHeel},
      {"LToes18", LTarsus, RToes, kFoot},
      {"RThigh19", BPelvis, LThigh, MirrorX(kHip)},
      {"RShin20", RThigh, LShin, MirrorX(kKnee)},
      {"RTarsus21", RShin, LTarsus, MirrorX(kHeel)},
      {"RToes22", RTarsus, LToes, MirrorX(kFoot)},
  };
  return bones;
}

// The body, neck and head as one welded loft (16 around, no seam) along a curve in x = 0 from
// the tail stub to the base of the beak: (y, z, half width, half height) at the control points,
// a Catmull-Rom curve through them, a ring every 0.012 along it.
Part BirdTrunk() {
  struct Control {
    double y, z, w, h;
  };
  const Control controls[] = {
      {-0.38, 0.60, 0.012, 0.008}, {-0.33, 0.585, 0.045, 0.03}, {-0.22, 0.56, 0.10, 0.085},
      {-0.08, 0.55, 0.13, 0.12},   {0.05, 0.56, 0.13, 0.12},    {0.16, 0.60, 0.095, 0.095},
      {0.235, 0.68, 0.055, 0.058}, {0.28, 0.78, 0.042, 0.042},  {0.29, 0.89, 0.038, 0.038},
      {0.275, 1.00, 0.036, 0.036}, {0.29, 1.10, 0.04, 0.04},    {0.34, 1.16, 0.05, 0.048},
      {0.40, 1.175, 0.052, 0.046}, {0.44, 1.165, 0.032, 0.028}, {0.465, 1.16, 0.012, 0.01},
  };
  constexpr int n = static_cast<int>(std::size(controls));
  auto point = [&](int i) {
    const Control& c = controls[std::clamp(i, 0, n - 1)];
    return P3{0, c.y, c.z};
  };
  // Dense samples of the curve, then rings at equal steps of its length.
  std::vector<P3> dense;
  std::vector<double> along, width, height;
  for (int i = 0; i + 1 < n; ++i)
    for (int s = 0; s < 40; ++s) {
      const double t = s / 40.0, t2 = t * t, t3 = t2 * t;
      const P3 p0 = point(i - 1), p1 = point(i), p2 = point(i + 1), p3 = point(i + 2);
      const P3 p = (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
                    (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
                   0.5;
      dense.push_back({0, p.y, p.z});
      width.push_back(controls[i].w + (controls[i + 1].w - controls[i].w) * t);
      height.push_back(controls[i].h + (controls[i + 1].h - controls[i].h) * t);
    }
  dense.push_back(point(n - 1));
  width.push_back(controls[n - 1].w);
  height.push_back(controls[n - 1].h);
  along.push_back(0);
  for (size_t i = 1; i < dense.size(); ++i)
    along.push_back(along.back() + Length(dense[i] - dense[i - 1]));
  std::vector<Ring> rings;
  const int count = static_cast<int>(std::lround(along.back() / 0.012));
  size_t j = 0;
  for (int r = 0; r <= count; ++r) {
    const double s = along.back() * r / count;
    while (j + 2 < dense.size() && along[j + 1] < s) ++j;
    const double t = std::clamp((s - along[j]) / (along[j + 1] - along[j]), 0.0, 1.0);
    const P3 c = Lerp(dense[j], dense[j + 1], t);
    rings.push_back({{0, c.y, c.z},
                     height[j] + (height[j + 1] - height[j]) * t,
                     width[j] + (width[j + 1] - width[j]) * t,
                     s});
  }
  return Loft(rings, 16, UpInPlane, false);
}

// The left wing: a thin closed slab over a grid of 40 columns along the span and 10 rows across
// the chord. Top and bottom share the leading and trailing edge and the root and tip columns,
// where the slab's thickness is zero; the root column lies inside the body.
Part BirdWing() {
  constexpr int kSpan = 40, kChord = 10;
  struct Control {
    P3 leading;
    double chord;
  };
  const Control controls[] = {{{-0.06, 0.16, 0.64}, 0.22},
                              {{-0.36, 0.10, 0.665}, 0.30},
                              {{-0.60, 0.14, 0.655}, 0.26},
                              {{-0.98, 0.02, 0.60}, 0.03}};
  auto along = [&](double s, P3& leading, double& chord) {
    const double f = s * 3;
    const int i = std::min(2, static_cast<int>(f));
    const double t = f - i;
    leading = Lerp(controls[i].leading, controls[i + 1].leading, t);
    chord = controls[i].chord + (controls[i + 1].chord - controls[i].chord) * t;
  };
  Part part;
  part.materialRef = 1;
  auto surfacePoint = [&](int i, int j, double side) {
    const double s = static_cast<double>(i) / kSpan, c = static_cast<double>(j) / kChord;
    P3 leading;
    double chord;
    along(s, leading, chord);
    const double thickness = 0.034 * std::pow(std::sin(kPi * s), 0.3) * (1 - 0.6 * s);
    const double profile = 2.6 * std::sqrt(c) * (1 - c);
    PartVertex v;
    v.pos = leading + P3{0, -chord * c, -0.012 * c + side * 0.5 * thickness * profile};
    v.u = s;
    v.v = side > 0 ? c * 0.5 : 1 - c * 0.5;
    return v;
  };
  std::vector<int32_t> top((kSpan + 1) * (kChord + 1)), bottom(top.size());
  auto id = [&](int i, int j) { return static_cast<size_t>(i * (kChord + 1) + j); };
  for (int i = 0; i <= kSpan; ++i)
    for (int j = 0; j <= kChord; ++j) {
      part.vertices.push_back(surfacePoint(i, j, 1));
      top[id(i, j)] = static_cast<int32_t>(part.vertices.size()) - 1;
      const bool rim = i == 0 || i == kSpan || j == 0 || j == kChord;
      if (rim) {
        bottom[id(i, j)] = top[id(i, j)];
      } else {
        part.vertices.push_back(surfacePoint(i, j, -1));
        bottom[id(i, j)] = static_cast<int32_t>(part.vertices.size()) - 1;
      }
    }
  for (int i = 0; i < kSpan; ++i)
    for (int j = 0; j < kChord; ++j) {
      // Span runs to -x and chord to -y: (-x) x (-y) = +z, so this order faces up on top.
      const size_t a = id(i, j), b = id(i + 1, j), c = id(i + 1, j + 1), d = id(i, j + 1);
      part.triangles.push_back({top[a], top[b], top[c]});
      part.triangles.push_back({top[a], top[c], top[d]});
      part.triangles.push_back({bottom[a], bottom[c], bottom[b]});
      part.triangles.push_back({bottom[a], bottom[d], bottom[c]});
    }
  return part;
}

// The left leg as one hexagonal welded tube from inside the body down to the foot.
Part BirdLeg() {
  return Loft(RingsAlong({{-0.065, -0.05, 0.57}, kHip, kKnee, kHeel, kFoot},
                         {0.04, 0.045, 0.03, 0.014, 0.011}, 5),
              6, Towards({1, 0, 0}), false);
}

// A toe of the left foot: a four-sided tube running out from the foot along `direction` and
// down to a claw point.
Part BirdToe(P3 direction, double length) {
  const P3 d = Normalized(direction);
  std::vector<P3> joints;
  for (int s = 0; s <= 4; ++s)
    joints.push_back(kFoot + P3{0, 0, -0.02} + d * (length * s / 4) + P3{0, 0, -0.008 * s / 4});
  return Loft(RingsAlong(joints, {0.011, 0.01, 0.008, 0.006, 0.002}, 1), 4, Towards({0, 0, 1}),
              false);
}

// A tail feather: a flat plate of plain triangles fanned from its root, its outline running down
// the left edge, round the tip and back up the right edge; a second plate just below it faces
// down. `spread` turns the feather away from straight back, towards -x when negative; the
// centre feather (spread 0) is made left and right by negating x.
Part TailFeather(double spread, double length) {
  const P3 root{0, -0.30, 0.588};
  const P3 d = Normalized({std::sin(spread), -std::cos(spread), 0.14});
  const P3 across = spread == 0 ? P3{1, 0, 0} : Normalized(Cross(d, {0, 0, 1}));
  const double at[] = {0.2, 0.45, 0.7, 0.88};
  const double halfWidth[] = {0.018, 0.03, 0.028, 0.016};
  std::vector<P3> outline{root};
  for (int k = 0; k < 4; ++k)
    outline.push_back(root + d * (length * at[k]) - across * halfWidth[k]);
  outline.push_back(root + d * length);
  for (int k = 3; k >= 0; --k)
    outline.push_back(root + d * (length * at[k]) + across * halfWidth[k]);
  if (spread == 0)
    for (size_t k = 1; k <= 4; ++k) outline[outline.size() - k] = MirrorX(outline[k]);
  Part part;
  part.materialRef = 1;
  for (double layer : {0.0, -0.003}) {
    const int32_t base = static_cast<int32_t>(part.vertices.size());
    for (size_t k = 0; k < outline.size(); ++k) {
      PartVertex v;
      v.pos = outline[k] + P3{0, 0, layer};
      v.u = static_cast<double>(k) / outline.size();
      v.v = layer == 0 ? 0.25 : 0.75;
      part.vertices.push_back(v);
    }
    for (int32_t k = 1; k + 1 < static_cast<int32_t>(outline.size()); ++k) {
      std::array<int32_t, 3> t{base, base + k, base + k + 1};
      const P3 n = Cross(part.vertices[t[1]].pos - part.vertices[t[0]].pos,
                         part.vertices[t[2]].pos - part.vertices[t[0]].pos);
      if ((n.z < 0) == (layer == 0)) std::swap(t[1], t[2]);
      part.triangles.push_back(t);
    }
  }
  return part;
}

// How far a point lies inside a bone's envelope: 0 on its axis, 1 on its skin. An envelope is a
// segment with an elliptic cross-section (half extents across `up` and beside it) and ends
// rounded over `cap` along the segment.
struct Envelope {
  int16_t bone;
  P3 a, b, up;
  double rUp, rSide, cap;
};

double Reach(const Envelope& e, P3 p) {
  const P3 axis = e.b - e.a;
  const double length = Length(axis);
  const P3 w = axis * (1 / length);
  const double t = Dot(p - e.a, w);
  const double over = t < 0 ? -t : t > length ? t - length : 0;
  const P3 q = p - (e.a + w * std::clamp(t, 0.0, length));
  const P3 u = Normalized(e.up - w * Dot(e.up, w)), v = Cross(w, u);
  const double du = Dot(q, u) / e.rUp, dv = Dot(q, v) / e.rSide, dw = over / e.cap;
  return std::sqrt(du * du + dv * dv + dw * dw);
}

// The envelopes of the centre and of the left side, as a rigger sized them round the flesh each
// bone moves (not round the bone itself: the wing envelopes follow the middle of the chord).
std::vector<Envelope> BirdEnvelopes() {
  const P3 up{0, 0, 1}, forward{0, 1, 0};
  return {
      {BTail, {0, -0.41, 0.60}, {0, -0.25, 0.575}, up, 0.055, 0.075, 0.05},
      {BPelvis, {0, -0.22, 0.56}, {0, -0.03, 0.55}, up, 0.15, 0.17, 0.10},
      {BChest, {0, 0.0, 0.555}, {0, 0.17, 0.60}, up, 0.15, 0.16, 0.08},
      {BNeckLow, {0, 0.215, 0.655}, {0, 0.285, 0.82}, forward, 0.075, 0.075, 0.05},
      {BNeckMid, {0, 0.29, 0.835}, {0, 0.275, 0.975}, forward, 0.06, 0.06, 0.04},
      {BNeckHigh, {0, 0.275, 0.99}, {0, 0.31, 1.11}, forward, 0.06, 0.06, 0.04},
      {BHead, {0, 0.32, 1.14}, {0, 0.44, 1.17}, up, 0.08, 0.08, 0.05},
      {LUpperWing, {-0.14, 0.04, 0.637}, {-0.36, -0.05, 0.66}, up, 0.06, 0.20, 0.04},
      {LForeWing, {-0.36, -0.05, 0.66}, {-0.60, 0.01, 0.65}, up, 0.06, 0.19, 0.06},
      {LHandWing, {-0.60, 0.01, 0.65}, {-1.0, 0.0, 0.60}, up, 0.06, 0.16, 0.08},
      {LThigh, kHip, kKnee, {1, 0, 0}, 0.06, 0.06, 0.04},
      {LShin, kKnee, kHeel, {1, 0, 0}, 0.04, 0.04, 0.03},
      {LTarsus, kHeel, kFoot, {1, 0, 0}, 0.03, 0.03, 0.02},
      {LToes, kFoot, kFoot + P3{0, 0.05, -0.02}, {0, 0, 1}, 0.03, 0.03, 0.02},
  };
}

bool IsAncestor(const std::vector<BoneDef>& bones, int16_t ancestor, int16_t bone) {
  for (int16_t b = bones[bone - 1].Parent; b; b = bones[b - 1].Parent)
    if (b == ancestor) return true;
  return false;
}

// Envelope painting: among the envelopes that hold the point, a bone whose child (or further
// descendant) also holds it gives way to it; of the rest the one holding the point most deeply
// wins. A point no envelope holds goes to the one it is least far outside of. Points on the
// centre line consider the centre envelopes only.
int16_t EnvelopeBone(const std::vector<Envelope>& envelopes, P3 p) {
  const std::vector<BoneDef>& bones = BirdBones();
  std::vector<std::pair<double, int16_t>> holding, all;
  for (const Envelope& e : envelopes) {
    if (p.x == 0 && bones[e.bone - 1].Mirror != e.bone) continue;
    const double r = Reach(e, p);
    all.push_back({r, e.bone});
    if (r <= 1) holding.push_back({r, e.bone});
  }
  std::pair<double, int16_t> best{1e9, 0};
  for (const auto& h : holding) {
    bool givesWay = false;
    for (const auto& other : holding)
      givesWay = givesWay || IsAncestor(bones, h.second, other.second);
    if (!givesWay) best = std::min(best, h);
  }
  if (best.second == 0) best = *std::min_element(all.begin(), all.end());
  return best.second;
}

// A part that crosses the centre line painted on its left half; each right-side point takes the
// mirror partner of its image's bone.
Part PaintedAcross(Part part, const std::vector<Envelope>& envelopes) {
  const auto mirror = MirrorOf(BirdBones());
  for (PartVertex& v : part.vertices)
    v.bone = v.pos.x > 0 ? mirror(EnvelopeBone(envelopes, MirrorX(v.pos)))
                         : EnvelopeBone(envelopes, v.pos);
  return part;
}

Part Painted(Part part, const std::vector<Envelope>& envelopes) {
  for (PartVertex& v : part.vertices) v.bone = EnvelopeBone(envelopes, v.pos);
  return part;
}

// ---- The spider ----

// clang-format off
enum Spider : int16_t {
  SBody = 1, SAbdomen, LMandible, RMandible, FirstLeg,
};
// clang-format on
constexpr int kLegPairs = 4;
// Bone of segment s (0 femur, 1 tibia, 2 tarsus) of the left (side 0) or right leg of pair i.
int16_t LegBone(int pair, int side, int segment) {
  return static_cast<int16_t>(FirstLeg + pair * 6 + side * 3 + segment);
}

const P3 kBodyCentre{0, 0.05, 0.2};

struct SpiderLeg {
  P3 direction;  // in the top view, from the body out
  P3 hip, knee, ankle, tip;
};

// Leg pair i of the left side: the front pair reaches forward, the rear pair back; each rises
// from the hip to a high knee and comes down to the ground.
SpiderLeg LeftLeg(int pair) {
  const double angles[kLegPairs] = {38, 74, 108, 146};  // from +y towards -x, degrees
  const double reach[kLegPairs] = {1.15, 1.0, 0.95, 1.1};
  const double a = angles[pair] * kPi / 180;
  SpiderLeg leg;
  leg.direction = {-std::sin(a), std::cos(a), 0};
  const P3 d = leg.direction, z{0, 0, 1};
  const double k = reach[pair];
  leg.hip = kBodyCentre + P3{d.x * 0.125, d.y * 0.15, -0.01};
  leg.knee = leg.hip + d * (0.26 * k * std::cos(0.8)) + z * (0.26 * std::sin(0.8));
  leg.ankle = leg.knee + d * (0.28 * k * std::cos(1.0)) - z * (0.28 * std::sin(1.0));
  leg.tip = leg.ankle + d * (0.18 * k * std::cos(0.95)) - z * (0.18 * std::sin(0.95) * 0.9);
  return leg;
}

std::vector<BoneDef> MakeSpiderBones() {
  static const char* const kPair[kLegPairs] = {"Front", "MidFront", "MidRear", "Rear"};
  static const char* const kSegment[3] = {"Femur", "Tibia", "Tarsus"};
  // BoneDef holds the names by pointer: a deque keeps them in place as it grows.
  static std::deque<std::string> names;
  std::vector<BoneDef> bones = {
      {"Body01", 0, SBody, kBodyCentre},
      {"Abdomen02", SBody, SAbdomen, {0, -0.13, 0.23}},
      {"LMandible03", SBody, RMandible, {-0.04, 0.215, 0.17}},
      {"RMandible04", SBody, LMandible, MirrorX({-0.04, 0.215, 0.17})},
  };
  for (int pair = 0; pair < kLegPairs; ++pair) {
    const SpiderLeg leg = LeftLeg(pair);
    const P3 joints[3] = {leg.hip, leg.knee, leg.ankle};
    for (int side = 0; side < 2; ++side)
      for (int s = 0; s < 3; ++s) {
        const int16_t index = LegBone(pair, side, s);
        char name[32];
        std::snprintf(name, sizeof name, "%s%s%s%02d", side ? "R" : "L", kPair[pair], kSegment[s],
                      index);
        names.push_back(name);
        bones.push_back({names.back().c_str(), static_cast<int16_t>(s ? index - 1 : SBody),
                         LegBone(pair, 1 - side, s), side ? MirrorX(joints[s]) : joints[s]});
      }
  }
  return bones;
}

const std::vector<BoneDef>& SpiderBones() {
  static const std::vector<BoneDef> bones = MakeSpiderBones();
  return bones;
}

// A leg of the left side: a five-sided tube with a texture seam, starting deep in the body.
Part SpiderLegTube(const SpiderLeg& leg) {
  return Loft(
      RingsAlong({kBodyCentre + leg.direction * 0.05, leg.hip, leg.knee, leg.ankle, leg.tip},
                 {0.03, 0.028, 0.021, 0.015, 0.004}, 7),
      5, Towards({0, 0, 1}), true);
}

// The lasso of a left leg in the top view, drawn with the body hidden: cuts square to the leg
// as the top view shows it, the knee cut a little short of the knee (the knee cap goes with the
// tibia, which keeps its shape when the leg bends) and the ankle cut just short of the ankle.
// All of the leg piece up to the knee cut, the part inside the body too, is the femur's.
int16_t LassoedLegBone(const SpiderLeg& leg, int pair, P3 p) {
  auto out = [&](P3 q) {
    return (q.x - leg.hip.x) * leg.direction.x + (q.y - leg.hip.y) * leg.direction.y;
  };
  if (out(p) < out(leg.knee) - 0.015) return LegBone(pair, 0, 0);
  if (out(p) < out(leg.ankle) - 0.008) return LegBone(pair, 0, 1);
  return LegBone(pair, 0, 2);
}

// A mandible of the left side: a six-sided tube with a seam hanging down in front of the body,
// its fang turned inwards.
Part SpiderMandible() {
  const P3 joints[] = {{-0.04, 0.215, 0.19},
                       {-0.045, 0.25, 0.13},
                       {-0.043, 0.27, 0.08},
                       {-0.03, 0.275, 0.045},
                       {-0.012, 0.27, 0.03}};
  const double radius[] = {0.028, 0.024, 0.018, 0.01, 0.003};
  return Loft(
      RingsAlong({std::begin(joints), std::end(joints)}, {std::begin(radius), std::end(radius)}, 2),
      6, Towards({0, 1, 0}), true);
}

}  // namespace

Creature BuildBird() {
  const std::vector<BoneDef>& bones = BirdBones();
  const std::vector<Envelope> envelopes = BirdEnvelopes();
  const auto mirror = MirrorOf(bones);
  std::vector<Part> parts;
  parts.push_back(PaintedAcross(BirdTrunk(), envelopes));
  auto both = [&](const Part& left) {
    parts.push_back(left);
    parts.push_back(sample::MirroredX(left, mirror));
  };
  both(Painted(BirdWing(), envelopes));
  both(Painted(BirdLeg(), envelopes));
  // Separate pieces go whole to one bone: the toes, the eyes, the beak and the feathers.
  both(WhollyTo(BirdToe({-0.35, 1, 0}, 0.09), LToes));
  both(WhollyTo(BirdToe({0, 1, 0}, 0.1), LToes));
  both(WhollyTo(BirdToe({0.3, 1, 0}, 0.085), LToes));
  both(WhollyTo(BirdToe({0, -1, 0}, 0.05), LToes));
  both(WhollyTo(Shaped(Icosphere(1),
                       [](P3 p) {
                         return P3{-0.047, 0.39, 1.19} + p * 0.012;
                       }),
                BHead));
  parts.push_back(WhollyTo(Loft(RingsAlong({{0, 0.425, 1.165}, {0, 0.49, 1.16}, {0, 0.56, 1.14}},
                                           {0.026, 0.014, 0.002}, 3),
                                6, UpInPlane, false),
                           BBeak));
  parts.push_back(WhollyTo(TailFeather(0, 0.25), BTail));
  for (double degrees : {15.0, 30.0, 45.0})
    both(WhollyTo(TailFeather(-degrees * kPi / 180, 0.25 - degrees / 600), BTail));
  return Assemble("bird (lofts, slab wings, feather plates; envelopes; hold-out)", "Bird",
                  "Feathers", bones, parts);
}

Creature BuildSpider() {
  const std::vector<BoneDef>& bones = SpiderBones();
  const auto mirror = MirrorOf(bones);
  std::vector<Part> parts;
  // Picked whole: the cephalothorax (and its eyes) first, then the abdomen and the mandibles.
  Part body = Icosphere(3);
  WrapWithSeam(body);
  parts.push_back(
      WhollyTo(Shaped(body,
                      [](P3 p) {
                        const double lift = 1 + 0.3 * p.y;  // higher at the front
                        return kBodyCentre + P3{p.x * 0.15, p.y * 0.19, p.z * 0.075 * lift};
                      }),
               SBody));
  Part abdomen = Icosphere(3);
  WrapWithSeam(abdomen);
  parts.push_back(WhollyTo(
      Shaped(abdomen,
             [](P3 p) {
               // A lumpy hide: the bumps depend on x only through x * x.
               const double bump = 1 + 0.035 * std::sin(17 * p.y + 11 * p.z + 23 * p.x * p.x);
               return P3{0, -0.36, 0.27} + P3{p.x * 0.19, p.y * 0.25, p.z * 0.16} * bump;
             }),
      SAbdomen));
  auto both = [&](const Part& left) {
    parts.push_back(left);
    parts.push_back(sample::MirroredX(left, mirror));
  };
  both(WhollyTo(Shaped(Icosphere(1),
                       [](P3 p) {
                         return P3{-0.028, 0.215, 0.248} + p * 0.014;
                       }),
                SBody));
  both(WhollyTo(Shaped(Icosphere(0),
                       [](P3 p) {
                         return P3{-0.07, 0.19, 0.255} + p * 0.01;
                       }),
                SBody));
  both(WhollyTo(SpiderMandible(), LMandible));
  // Then each leg lassoed in the top view.
  for (int pair = 0; pair < kLegPairs; ++pair) {
    const SpiderLeg leg = LeftLeg(pair);
    Part tube = SpiderLegTube(leg);
    for (PartVertex& v : tube.vertices) v.bone = LassoedLegBone(leg, pair, v.pos);
    both(tube);
  }
  return Assemble("spider (icospheres, seamed tubes; picks and top-view lasso; hold-out)", "Spider",
                  "Chitin", bones, parts);
}

}  // namespace kav::creatures
