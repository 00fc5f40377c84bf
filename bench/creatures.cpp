/*
 * Builds skinned test models in which the right bone of each vertex is known. A builder makes a
 * surface, cuts it into bones with planes at the joints, and puts mesh, bone table and alias text
 * into one Creature. The biped is a field of blended capsules traced on a grid; the quadruped is a
 * set of overlapping tubes. The planes rig just the left half, x <= 0, and the right half takes
 * its bones through the table's Mirror numbers. Enum, table and joint constants must change
 * together.
 */
#include "bench/creatures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_map>

#include "bench/creature_kit.h"
#include "samples/loft.h"

namespace kav::creatures {

// Parent and Mirror count bones from 1. A Parent of 0 leaves its field empty, while Mirror must
// name a bone. Spine02 gives "Spine02;Spine02;Hips01;Spine02;0".
std::string AliasText(const std::vector<BoneDef>& bones) {
  std::string out;
  for (const BoneDef& b : bones)
    out += std::string(b.Name) + ";" + b.Name + ";" + (b.Parent ? bones[b.Parent - 1].Name : "") +
           ";" + bones[b.Mirror - 1].Name + ";0\r\n";
  return out;
}

void AddBonesAndInstance(Model& model, const std::vector<BoneDef>& bones,
                         const std::string& meshName) {
  for (const BoneDef& def : bones) {
    Bone& b = model.Bones.Append();
    b.Name = def.Name;
    b.Position = sample::Held(def.Position);
  }
  Instance& inst = model.Instances.Append();
  inst.Name = inst.MeshName = meshName;
  inst.Scale = 1;
  // The mesh is not here yet: the builders append it afterwards as the first, which makes it
  // number 1.
  model.SkinMesh = 1;
}

namespace {

using sample::Cross;
using sample::Dot;
using sample::Held;
using sample::Normalized;
using sample::P3;
using sample::Part;
using sample::PartVertex;
using sample::Station;

// A joint plane: the points on its far side (along the normal) lie beyond the joint.
bool Beyond(P3 p, P3 joint, P3 normal) { return Dot(p - joint, normal) >= 0; }
P3 Direction(P3 from, P3 to) { return Normalized(to - from); }
// The plane at a bent joint halves the angle between the two bones that meet there.
P3 Bisector(P3 before, P3 joint, P3 after) {
  // Both directions have length 1, so their sum leans to neither bone: arriving along (0, 0, -1)
  // and leaving along (1, 0, 0) gives about (0.71, 0, -0.71).
  return Normalized(Direction(before, joint) + Direction(joint, after));
}

// ---- The biped ----

// clang-format off
enum Biped : int16_t {
  // The values are one-based positions in BipedBones, so both must keep the same order.
  Hips = 1, Spine, Chest, Neck, Head,
  LUpperArm, LForearm, LHand, RUpperArm, RForearm, RHand,
  LThigh, LShin, LFoot, RThigh, RShin, RFoot,
};
// clang-format on

const P3 kShoulder{-0.19, 0, 1.46}, kElbow{-0.36, 0, 1.20}, kWrist{-0.50, 0.04, 0.98},
    kFingers{-0.56, 0.07, 0.86};
const P3 kHip{-0.10, 0, 0.94}, kKnee{-0.12, 0.02, 0.52}, kAnkle{-0.13, -0.01, 0.09},
    kToes{-0.13, 0.16, 0.03};

std::vector<BoneDef> BipedBones() {
  return {
      {"Hips01", 0, Hips, {0, 0, 0.98}},
      {"Spine02", Hips, Spine, {0, 0, 1.14}},
      {"Chest03", Spine, Chest, {0, 0, 1.32}},
      {"Neck04", Chest, Neck, {0, 0, 1.52}},
      {"Head05", Neck, Head, {0, 0.01, 1.64}},
      {"LUpperArm06", Chest, RUpperArm, kShoulder},
      {"LForearm07", LUpperArm, RForearm, kElbow},
      {"LHand08", LForearm, RHand, kWrist},
      {"RUpperArm09", Chest, LUpperArm, MirrorX(kShoulder)},
      {"RForearm10", RUpperArm, LForearm, MirrorX(kElbow)},
      {"RHand11", RForearm, LHand, MirrorX(kWrist)},
      {"LThigh12", Hips, RThigh, kHip},
      {"LShin13", LThigh, RShin, kKnee},
      {"LFoot14", LShin, RFoot, kAnkle},
      {"RThigh15", Hips, LThigh, MirrorX(kHip)},
      {"RShin16", RThigh, LShin, MirrorX(kKnee)},
      {"RFoot17", RShin, LFoot, MirrorX(kAnkle)},
  };
}

enum class BodyPart { Trunk, Arm, Leg };

struct Capsule {
  P3 a, b;
  double ra, rb;
  double squashY;  // depth of the body relative to its width
  BodyPart part;
};

std::vector<Capsule> BipedCapsules() {
  std::vector<Capsule> left = {
      {{-0.09, 0, 0.96}, {0.09, 0, 0.96}, 0.13, 0.13, 1.3, BodyPart::Trunk},
      {{0, 0, 1.0}, {0, 0, 1.36}, 0.15, 0.17, 1.45, BodyPart::Trunk},
      {{-0.15, 0, 1.43}, {0.15, 0, 1.43}, 0.075, 0.075, 1.2, BodyPart::Trunk},
      {{0, 0, 1.42}, {0, 0.01, 1.6}, 0.055, 0.05, 1.0, BodyPart::Trunk},
      {{0, 0.01, 1.68}, {0, 0.03, 1.77}, 0.095, 0.09, 1.0, BodyPart::Trunk},
      {kShoulder, kElbow, 0.055, 0.045, 1.0, BodyPart::Arm},
      {kElbow, kWrist, 0.045, 0.035, 1.0, BodyPart::Arm},
      {kWrist, kFingers, 0.035, 0.022, 1.6, BodyPart::Arm},
      {kHip, kKnee, 0.085, 0.058, 1.0, BodyPart::Leg},
      {kKnee, kAnkle, 0.055, 0.04, 1.0, BodyPart::Leg},
      {kAnkle, kToes, 0.042, 0.03, 1.0, BodyPart::Leg},
  };
  std::vector<Capsule> all = left;
  // Trunk capsules already span both sides. Doubling them would fatten the trunk, as SmoothMin of
  // two equal distances is lower than either.
  for (const Capsule& c : left)
    if (c.part != BodyPart::Trunk) {
      Capsule m = c;
      m.a = MirrorX(c.a);
      m.b = MirrorX(c.b);
      all.push_back(m);
    }
  return all;
}

// A tapered capsule's distance (not exact off its axis, but smooth and zero on its surface).
double CapsuleDistance(const Capsule& c, P3 p) {
  // Stretching y before measuring thins the shape from front to back: a radius of 0.13 with
  // squashY 1.3 reaches 0.1 in y.
  auto squash = [&](P3 q) { return P3{q.x, q.y * c.squashY, q.z}; };
  const P3 a = squash(c.a), b = squash(c.b), q = squash(p);
  const P3 ab = b - a;
  const double len2 = Dot(ab, ab);
  const double t = len2 > 0 ? std::clamp(Dot(q - a, ab) / len2, 0.0, 1.0) : 0;
  const P3 d = q - (a + ab * t);
  return std::sqrt(Dot(d, d)) - (c.ra + (c.rb - c.ra) * t);
}

// Blends two distances over a width k, which must be above 0. Distances k or more apart give the
// plain minimum. With 0.01, 0.01 and k = 0.06 the result is -0.005, so a point just outside both
// capsules falls inside the body and the crease fills.
double SmoothMin(double a, double b, double k) {
  const double h = std::max(k - std::abs(a - b), 0.0) / k;
  return std::min(a, b) - h * h * k * 0.25;
}

// Negative inside the body, positive outside. The start value is so large that the first capsule's
// distance passes unchanged.
double BipedField(const std::vector<Capsule>& capsules, P3 p) {
  double d = 1e9;
  for (const Capsule& c : capsules) d = SmoothMin(d, CapsuleDistance(c, p), 0.06);
  return d;
}

// The cuts are level planes at the joint heights of BipedBones, tested from the top down, so a
// height of 1.4 stops at Chest.
int16_t TrunkBone(P3 p) {
  if (p.z >= 1.64) return Head;
  if (p.z >= 1.52) return Neck;
  if (p.z >= 1.32) return Chest;
  if (p.z >= 1.14) return Spine;
  return Hips;
}

// The rigger's cut of a left-half point: the limb it is part of, then the joint planes along it.
int16_t BipedBone(const std::vector<Capsule>& capsules, P3 p) {
  const Capsule* nearest = &capsules.front();
  double best = 1e9;
  for (const Capsule& c : capsules) {
    if (c.a.x > 0 || c.b.x > 0) continue;  // the right limbs
    // The blend shifts the traced surface off the single capsules, so nearness counts on either
    // side of a capsule's surface.
    const double d = std::abs(CapsuleDistance(c, p));
    if (d < best) best = d, nearest = &c;
  }
  // The centre line belongs to the trunk: a point there is shared by both halves.
  if (nearest->part == BodyPart::Trunk || p.x == 0) return TrunkBone(p);
  if (nearest->part == BodyPart::Arm) {
    // Tested from the body outwards, the first plane the point has not passed names the bone. The
    // middle of the upper arm, (-0.275, 0, 1.33), is past the shoulder plane but not the elbow's,
    // so it is LUpperArm.
    if (!Beyond(p, kShoulder, Direction(kShoulder, kElbow))) return TrunkBone(p);
    if (!Beyond(p, kElbow, Bisector(kShoulder, kElbow, kWrist))) return LUpperArm;
    if (!Beyond(p, kWrist, Bisector(kElbow, kWrist, kFingers))) return LForearm;
    return LHand;
  }
  if (!Beyond(p, kHip, Direction(kHip, kKnee))) return TrunkBone(p);
  if (!Beyond(p, kKnee, Bisector(kHip, kKnee, kAnkle))) return LThigh;
  if (!Beyond(p, kAnkle, Bisector(kKnee, kAnkle, kToes))) return LShin;
  return LFoot;
}

int16_t BipedMirror(int16_t bone) {
  static const std::vector<BoneDef> bones = BipedBones();
  return bones[bone - 1].Mirror;
}

// Marching tetrahedra over the left half (x <= 0) of a grid; every cube is cut into the six
// tetrahedra around its main diagonal, which match across faces, and the plane x = 0 is a grid
// plane, so mirroring the half gives a closed surface that meets itself exactly there.
Part TraceLeftHalf(const std::function<double(P3)>& field, P3 lo, P3 hi, double h) {
  const int nx = static_cast<int>(std::lround((hi.x - lo.x) / h));
  const int ny = static_cast<int>(std::lround((hi.y - lo.y) / h));
  const int nz = static_cast<int>(std::lround((hi.z - lo.z) / h));
  // The last column is put at hi.x itself to keep the mirror plane exact. The biped's 0.66 / 0.026
  // rounds to 25 cells, which would end at -0.01, so its last cell is 0.036 wide.
  auto at = [&](int i, int j, int k) {
    return P3{i == nx ? hi.x : lo.x + h * i, lo.y + h * j, lo.z + h * k};
  };
  auto id = [&](int i, int j, int k) {
    return static_cast<int64_t>(i) + (nx + 1) * (static_cast<int64_t>(j) + (ny + 1) * k);
  };
  std::vector<double> value(static_cast<size_t>((nx + 1) * (ny + 1) * (nz + 1)));
  for (int k = 0; k <= nz; ++k)
    for (int j = 0; j <= ny; ++j)
      for (int i = 0; i <= nx; ++i) {
        double v = field(at(i, j, k));
        if (std::abs(v) < 1e-9) v = 1e-9;  // never a vertex on a grid point
        value[static_cast<size_t>(id(i, j, k))] = v;
      }
  Part part;
  part.materialRef = 1;
  // One vertex for each crossed grid edge, shared by the tetrahedra around that edge; this welds
  // the triangles into one surface.
  std::unordered_map<int64_t, int32_t> edgeVertex;
  const int64_t points = static_cast<int64_t>(nx + 1) * (ny + 1) * (nz + 1);
  auto vertexOn = [&](int64_t a, P3 pa, int64_t b, P3 pb) {
    // The lower grid number goes first, so an edge met from either end gives the same key. As b is
    // below points, two edges cannot share a key.
    if (a > b) std::swap(a, b), std::swap(pa, pb);
    const int64_t key = a * points + b;
    auto it = edgeVertex.find(key);
    if (it != edgeVertex.end()) return it->second;
    const double va = value[static_cast<size_t>(a)], vb = value[static_cast<size_t>(b)];
    // One end is inside and the other outside, and no stored value is 0, so neither is the
    // divisor. Values of -0.01 and 0.03 give t = 0.25.
    const double t = va / (va - vb);
    PartVertex v;
    v.pos = pa + (pb - pa) * t;
    // WithMirrorHalf finds the shared vertices by x == 0, so an edge in the mirror plane must give
    // exactly that.
    if (pa.x == 0 && pb.x == 0) v.pos.x = 0;
    part.vertices.push_back(v);
    const int32_t index = static_cast<int32_t>(part.vertices.size()) - 1;
    edgeVertex.emplace(key, index);
    return index;
  };
  // Each row is an order of steps along the three axes from a cube's low corner to its high one.
  // {0, 2, 1} passes (0,0,0), (1,0,0), (1,0,1) and (1,1,1), the corners of one tetrahedron.
  static const int kPaths[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2},
                                   {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (int k = 0; k < nz; ++k)
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i)
        for (const auto& path : kPaths) {
          int c[3] = {0, 0, 0};
          std::array<int64_t, 4> ids;
          std::array<P3, 4> pos;
          for (int s = 0; s < 4; ++s) {
            if (s > 0) c[path[s - 1]] = 1;
            ids[s] = id(i + c[0], j + c[1], k + c[2]);
            pos[s] = at(i + c[0], j + c[1], k + c[2]);
          }
          std::vector<int> inside, outside;
          for (int s = 0; s < 4; ++s)
            (value[static_cast<size_t>(ids[s])] < 0 ? inside : outside).push_back(s);
          if (inside.empty() || outside.empty()) continue;
          // The means of the inside and of the outside corners give the outward direction, by
          // which emit turns triangles that face inwards.
          P3 in{}, out{};
          for (int s : inside) in = in + pos[s] * (1.0 / inside.size());
          for (int s : outside) out = out + pos[s] * (1.0 / outside.size());
          auto emit = [&](int32_t a, int32_t b, int32_t cc) {
            const P3 n = Cross(part.vertices[b].pos - part.vertices[a].pos,
                               part.vertices[cc].pos - part.vertices[a].pos);
            if (Dot(n, out - in) < 0) std::swap(b, cc);
            if (a != b && b != cc && a != cc) part.triangles.push_back({a, b, cc});
          };
          auto v = [&](int s, int t) { return vertexOn(ids[s], pos[s], ids[t], pos[t]); };
          if (inside.size() == 1 || outside.size() == 1) {
            const bool oneIn = inside.size() == 1;
            const int lone = oneIn ? inside[0] : outside[0];
            const std::vector<int>& rest = oneIn ? outside : inside;
            emit(v(lone, rest[0]), v(lone, rest[1]), v(lone, rest[2]));
          } else {
            const int a = inside[0], b = inside[1], p = outside[0], q = outside[1];
            // Around the four-cornered cut the vertices run ap, aq, bq, bp, so the two triangles
            // share the diagonal from ap to bq and do not overlap.
            const int32_t ap = v(a, p), aq = v(a, q), bp = v(b, p), bq = v(b, q);
            emit(ap, aq, bq);
            emit(ap, bq, bp);
          }
        }
  return part;
}

// The half and its mirror image as one welded surface: vertices on x = 0 are shared.
Part WithMirrorHalf(const Part& half, const std::function<int16_t(int16_t)>& mirrorBone) {
  Part whole = half;
  // For each vertex of the half, the index of its mirror image in whole; a vertex on the centre
  // line is its own image.
  std::vector<int32_t> image(half.vertices.size());
  for (size_t i = 0; i < half.vertices.size(); ++i) {
    if (half.vertices[i].pos.x == 0) {
      image[i] = static_cast<int32_t>(i);
      continue;
    }
    PartVertex v = half.vertices[i];
    v.pos.x = -v.pos.x;
    v.bone = mirrorBone(v.bone);
    image[i] = static_cast<int32_t>(whole.vertices.size());
    whole.vertices.push_back(v);
  }
  // Mirroring turns a triangle inside out, so two corners change places. With 5 vertices in the
  // half and number 1 on the centre line, (0, 1, 2) becomes (5, 6, 1).
  for (const auto& t : half.triangles)
    whole.triangles.push_back({image[t[0]], image[t[2]], image[t[1]]});
  return whole;
}

// ---- The quadruped ----

// clang-format off
enum Quadruped : int16_t {
  // One-based positions in QuadrupedBones. A leg's three bones must follow each other from the top
  // down, because QuadrupedLegBone counts on from the upper one.
  QHips = 1, QSpine, QChest, QNeck, QHead, QTail1, QTail2,
  LUpperFront, LLowerFront, LFootFront, RUpperFront, RLowerFront, RFootFront,
  LUpperHind, LLowerHind, LFootHind, RUpperHind, RLowerHind, RFootHind,
};
// clang-format on

const P3 kFrontTop{-0.13, 0.32, 0.62}, kFrontKnee{-0.14, 0.35, 0.33},
    kFrontAnkle{-0.14, 0.32, 0.06}, kFrontToe{-0.14, 0.40, 0.02};
const P3 kHindTop{-0.13, -0.32, 0.62}, kHindKnee{-0.14, -0.40, 0.34},
    kHindAnkle{-0.14, -0.33, 0.06}, kHindToe{-0.14, -0.25, 0.02};
// The trunk's chain from the tail tip to the head.
const P3 kTailTip{0, -1.05, 0.6};
const P3 kTrunk[] = {{0, -0.78, 0.68}, {0, -0.48, 0.73}, {0, -0.3, 0.73}, {0, 0.0, 0.74},
                     {0, 0.3, 0.75},   {0, 0.48, 0.86},  {0, 0.6, 1.04}};
const int16_t kTrunkBones[] = {QTail2, QTail1, QHips, QSpine, QChest, QNeck, QHead};

std::vector<BoneDef> QuadrupedBones() {
  return {
      {"Hips01", 0, QHips, kTrunk[2]},
      {"Spine02", QHips, QSpine, kTrunk[3]},
      {"Chest03", QSpine, QChest, kTrunk[4]},
      {"Neck04", QChest, QNeck, kTrunk[5]},
      {"Head05", QNeck, QHead, kTrunk[6]},
      {"Tail06", QHips, QTail1, kTrunk[1]},
      {"Tail07", QTail1, QTail2, kTrunk[0]},
      {"LUpperFront08", QChest, RUpperFront, kFrontTop},
      {"LLowerFront09", LUpperFront, RLowerFront, kFrontKnee},
      {"LFootFront10", LLowerFront, RFootFront, kFrontAnkle},
      {"RUpperFront11", QChest, LUpperFront, MirrorX(kFrontTop)},
      {"RLowerFront12", RUpperFront, LLowerFront, MirrorX(kFrontKnee)},
      {"RFootFront13", RLowerFront, LFootFront, MirrorX(kFrontAnkle)},
      {"LUpperHind14", QHips, RUpperHind, kHindTop},
      {"LLowerHind15", LUpperHind, RLowerHind, kHindKnee},
      {"LFootHind16", LLowerHind, RFootHind, kHindAnkle},
      {"RUpperHind17", QHips, LUpperHind, MirrorX(kHindTop)},
      {"RLowerHind18", RUpperHind, LLowerHind, MirrorX(kHindKnee)},
      {"RFootHind19", RLowerHind, LFootHind, MirrorX(kHindAnkle)},
  };
}

// Along the trunk the joints are cut square to the chain; the Hips own the stretch from the
// first tail joint to the spine joint, each other bone the stretch from its joint away from
// the hips.
int16_t QuadrupedTrunkBone(P3 p) {
  constexpr int n = static_cast<int>(std::size(kTrunk));
  // The normals point towards the head. The first joint takes the tail tip as its neighbour, and
  // the last continues its own line, since no joint follows.
  auto normal = [&](int i) {
    const P3 before = i == 0 ? kTailTip : kTrunk[i - 1];
    const P3 after = i + 1 < n ? kTrunk[i + 1] : kTrunk[i] + (kTrunk[i] - kTrunk[i - 1]);
    return Bisector(before, kTrunk[i], after);
  };
  if (!Beyond(p, kTrunk[0], normal(0))) return QTail2;
  if (!Beyond(p, kTrunk[1], normal(1))) return QTail1;
  if (!Beyond(p, kTrunk[3], normal(3))) return QHips;
  // From the head back, the farthest joint passed wins: (0, 0.1, 0.74) gives QSpine. Plane 3 was
  // passed above, so the loop returns at i = 3 at the latest.
  for (int i = n - 1; i >= 3; --i)
    if (Beyond(p, kTrunk[i], normal(i))) return kTrunkBones[i];
  return QHips;
}

// upper is the number of the leg's first bone: with LUpperHind, 14, the lower leg is 15 and the
// foot 16.
int16_t QuadrupedLegBone(P3 p, P3 top, P3 knee, P3 ankle, P3 toe, int16_t upper) {
  if (!Beyond(p, top, Direction(top, knee))) return QuadrupedTrunkBone(p);
  if (!Beyond(p, knee, Bisector(top, knee, ankle))) return upper;
  if (!Beyond(p, ankle, Bisector(knee, ankle, toe))) return static_cast<int16_t>(upper + 1);
  return static_cast<int16_t>(upper + 2);
}

int16_t QuadrupedMirror(int16_t bone) {
  static const std::vector<BoneDef> bones = QuadrupedBones();
  return bones[bone - 1].Mirror;
}

std::vector<Station> Stations(const std::vector<P3>& points, const std::vector<double>& ra,
                              const std::vector<double>& rb) {
  std::vector<Station> out;
  for (size_t i = 0; i < points.size(); ++i) {
    Station s;
    s.center = points[i];
    s.ra = ra[i];
    s.rb = rb[i];
    s.v = static_cast<double>(i) / 4;
    out.push_back(s);
  }
  return out;
}

// The stations of a leg: three to a bone, starting inside the body.
std::vector<Station> LegStations(P3 top, P3 knee, P3 ankle, P3 toe) {
  std::vector<P3> points;
  std::vector<double> radius;
  const P3 joints[] = {top + P3{0, 0, 0.1}, top, knee, ankle, toe};
  const double radii[] = {0.07, 0.065, 0.045, 0.035, 0.02};
  // A span leaves out its end, which the next one starts with. From top to knee the radii are
  // 0.065, 0.058 and 0.052; with the toe there are 13 stations.
  for (int j = 0; j + 1 < 5; ++j)
    for (int s = 0; s < 3; ++s) {
      const double t = s / 3.0;
      points.push_back(joints[j] + (joints[j + 1] - joints[j]) * t);
      radius.push_back(radii[j] + (radii[j + 1] - radii[j]) * t);
    }
  points.push_back(toe);
  radius.push_back(0.015);
  return Stations(points, radius, radius);
}

// The bone rules cover just the left half. Vertices with x > 0 get 0 until BuildQuadruped fills
// them from their mirror twins.
Part Rigged(Part part, const std::function<int16_t(P3)>& bone) {
  for (PartVertex& v : part.vertices) v.bone = v.pos.x > 0 ? 0 : bone(v.pos);
  return part;
}

}  // namespace

Creature BuildBiped() {
  const std::vector<Capsule> capsules = BipedCapsules();
  Part half = TraceLeftHalf([&](P3 p) { return BipedField(capsules, p); }, {-0.66, -0.24, -0.04},
                            {0, 0.26, 1.9}, 0.026);
  for (PartVertex& v : half.vertices) v.bone = BipedBone(capsules, v.pos);
  const Part whole = WithMirrorHalf(half, BipedMirror);
  sample::MeshAssembly assembly(0);
  assembly.Add(whole);
  Creature c;
  c.Title = "biped (welded surface, joint planes)";
  c.TheModel.Materials.Append().Name = "Skin";
  AddBonesAndInstance(c.TheModel, BipedBones(), "Biped");
  c.TheModel.Meshes.Append(assembly.Finish("Biped", {"Skin"}));
  c.Alias = AliasText(BipedBones());
  return c;
}

Creature BuildQuadruped() {
  const P3 kDown{0, 0, -1}, kInwards{1, 0, 0};
  std::vector<Part> parts;
  {
    std::vector<P3> points;
    std::vector<double> ra, rb;
    for (int i = 0; i <= 9; ++i) {
      const double y = -0.5 + i * 0.1;
      points.push_back({0, y, 0.73 + 0.01 * i / 9});
      // Full width at y = 0 and a quarter less at y = -0.5, where ra is 0.16 * 0.75 = 0.12.
      const double taper = 1 - 0.25 * std::abs(y) / 0.5;
      ra.push_back(0.16 * taper);
      rb.push_back(0.14 * taper);
    }
    parts.push_back(Tube(Stations(points, ra, rb), 10, kDown, 1));
  }
  parts.push_back(
      Tube(Stations({{0, 0.36, 0.78},
                     {0, 0.46, 0.86},
                     {0, 0.54, 0.96},
                     {0, 0.6, 1.04},
                     {0, 0.7, 1.05},
                     {0, 0.82, 1.0}},
                    {0.08, 0.07, 0.06, 0.075, 0.06, 0.03}, {0.07, 0.06, 0.05, 0.065, 0.05, 0.025}),
           8, kDown, 1));
  // The tail starts at y = -0.42, inside the trunk tube that ends at -0.5: the parts overlap and
  // are not welded.
  parts.push_back(Tube(
      Stations(
          {{0, -0.42, 0.74}, {0, -0.55, 0.72}, {0, -0.7, 0.69}, {0, -0.85, 0.65}, {0, -1.05, 0.6}},
          {0.05, 0.04, 0.03, 0.02, 0.008}, {0.05, 0.04, 0.03, 0.02, 0.008}),
      6, kDown, 1));
  auto trunk = [](P3 p) { return QuadrupedTrunkBone(p); };
  for (Part& p : parts) p = Rigged(p, trunk);
  auto addLeg = [&](P3 top, P3 knee, P3 ankle, P3 toe, int16_t upper) {
    Part leg = Rigged(Tube(LegStations(top, knee, ankle, toe), 8, kInwards, 1),
                      [=](P3 p) { return QuadrupedLegBone(p, top, knee, ankle, toe, upper); });
    parts.push_back(leg);
    parts.push_back(sample::MirroredX(leg, QuadrupedMirror));
  };
  addLeg(kFrontTop, kFrontKnee, kFrontAnkle, kFrontToe, LUpperFront);
  addLeg(kHindTop, kHindKnee, kHindAnkle, kHindToe, LUpperHind);
  // The centre tubes were rigged on their left half; their right half mirrors it.
  for (size_t i = 0; i < 3; ++i) {
    // The centre tubes are the first three parts because they are added before the legs.
    Part& p = parts[i];
    // Left vertices are stored under their mirrored position: the bone at (-0.1, 0.2, 0.7) is
    // found under (0.1, 0.2, 0.7). Keys compare exactly and left.at throws without a match, so the
    // tubes must be exactly symmetric in x.
    std::map<std::tuple<double, double, double>, int16_t> left;
    for (const PartVertex& v : p.vertices)
      if (v.pos.x <= 0) left[{-v.pos.x, v.pos.y, v.pos.z}] = v.bone;
    for (PartVertex& v : p.vertices)
      if (v.pos.x > 0) v.bone = QuadrupedMirror(left.at({v.pos.x, v.pos.y, v.pos.z}));
  }
  sample::MeshAssembly assembly(0);
  assembly.AddAll(parts);
  Creature c;
  c.Title = "quadruped (coarse tubes, joint planes; hold-out)";
  c.TheModel.Materials.Append().Name = "Hide";
  AddBonesAndInstance(c.TheModel, QuadrupedBones(), "Quadruped");
  c.TheModel.Meshes.Append(assembly.Finish("Quadruped", {"Hide"}));
  c.Alias = AliasText(QuadrupedBones());
  return c;
}

}  // namespace kav::creatures
