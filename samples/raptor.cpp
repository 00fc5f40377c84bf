#include "samples/raptor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "model/vhm_writer.h"
#include "samples/loft.h"
#include "samples/textures.h"

namespace kav::sample {
namespace {

// Positions are metres in the file frame: x to the creature's right, y forward, z up. The
// creature stands on z = 0 and faces +y, so seen from behind (the view mirroring assumes) its
// left side has x < 0.
constexpr double kGrid = 10000;  // committed files keep positions to a tenth of a millimetre
// The creature is shaped at its natural size and written at half of it, lowered so that its
// middle is near the origin: the whole of it stands in the view the program opens with (its
// perspective camera looks at the origin from a distance of 2). Both keep every mirror image
// exact.
constexpr double kSize = 0.5;
constexpr double kLower = 0.2;

// clang-format off
enum BoneId : int16_t {
  Pelvis = 1, Spine, Chest, Neck, Head, Jaw,
  LThigh, LShin, LFoot, LToes, RThigh, RShin, RFoot, RToes,
  LArm, LHand, RArm, RHand,
  Tail1, Tail2, Tail3, Tail4,
};
// clang-format on

struct BoneDef {
  const char* Name;
  const char* Alias;
  int16_t Parent;  // 0 for the root
  P3 Position;
};

// Right-hand bones are not listed with positions of their own: they are the left ones mirrored.
const std::array<BoneDef, kSkinBones> kBones = {{
    {"Pelvis01", "Pelvis", 0, {0, 0.00, 1.02}},
    {"Spine02", "Spine", Pelvis, {0, 0.28, 1.03}},
    {"Chest03", "Chest", Spine, {0, 0.52, 1.03}},
    {"Neck04", "Neck", Chest, {0, 0.72, 1.12}},
    {"Head05", "Head", Neck, {0, 0.93, 1.42}},
    {"Jaw06", "Jaw", Head, {0, 0.95, 1.37}},
    {"LThigh07", "Left Thigh", Pelvis, {-0.15, 0.02, 0.94}},
    {"LShin08", "Left Shin", LThigh, {-0.19, 0.16, 0.56}},
    {"LFoot09", "Left Foot", LShin, {-0.17, -0.10, 0.20}},
    {"LToes10", "Left Toes", LFoot, {-0.16, 0.03, 0.05}},
    {"RThigh11", "Right Thigh", Pelvis, {}},
    {"RShin12", "Right Shin", RThigh, {}},
    {"RFoot13", "Right Foot", RShin, {}},
    {"RToes14", "Right Toes", RFoot, {}},
    {"LArm15", "Left Arm", Chest, {-0.11, 0.62, 0.97}},
    {"LHand16", "Left Hand", LArm, {-0.125, 0.80, 0.84}},
    {"RArm17", "Right Arm", Chest, {}},
    {"RHand18", "Right Hand", RArm, {}},
    {"Tail19", "Tail Base", Pelvis, {0, -0.28, 0.99}},
    {"Tail20", "Tail Middle", Tail1, {0, -0.62, 0.95}},
    {"Tail21", "Tail End", Tail2, {0, -0.98, 0.89}},
    {"Tail22", "Tail Tip", Tail3, {0, -1.36, 0.83}},
}};

// The shadow joints sit 2 cm above the skin joints. Mirroring by bone position
// pairs each right bone with the first left bone at its mirror image; with the two skeletons
// at the same places a shadow bone would be taken for a skin bone's partner.
constexpr double kShadowLift = 0.02;  // in the written size

// The left bones and their right partners; every other bone is its own partner.
constexpr std::pair<int16_t, int16_t> kSides[] = {{LThigh, RThigh}, {LShin, RShin}, {LFoot, RFoot},
                                                  {LToes, RToes},   {LArm, RArm},   {LHand, RHand}};

int16_t SkinPartner(int16_t bone) {
  for (auto [left, right] : kSides) {
    if (bone == left) return right;
    if (bone == right) return left;
  }
  return bone;
}

P3 BonePosition(int16_t bone) {
  for (auto [left, right] : kSides)
    if (bone == right) {
      const P3 p = kBones[left - 1].Position;
      return {-p.x, p.y, p.z};
    }
  return kBones[bone - 1].Position;
}

int16_t Shadow(int16_t bone) { return static_cast<int16_t>(bone + kSkinBones); }

// ---- The body: one tube from the tail tip to the snout ----

struct Control {
  double y, z, halfWidth, halfHeight;
};
const Control kBodyControls[] = {
    {-1.75, 0.78, 0.006, 0.006}, {-1.20, 0.85, 0.035, 0.045}, {-0.60, 0.94, 0.075, 0.095},
    {-0.20, 1.00, 0.125, 0.155}, {0.00, 1.02, 0.155, 0.195},  {0.30, 1.03, 0.165, 0.215},
    {0.55, 1.03, 0.145, 0.190},  {0.72, 1.10, 0.085, 0.095},  {0.82, 1.27, 0.058, 0.068},
    {0.93, 1.42, 0.072, 0.082},  {1.10, 1.42, 0.058, 0.062},  {1.32, 1.37, 0.014, 0.018},
};

struct PathPoint {
  P3 center;
  double halfWidth = 0, halfHeight = 0, arc = 0;
};

// The body's centre line, a Catmull-Rom curve through the controls in the plane x = 0,
// sampled densely and measured along its length.
class BodyPath {
 public:
  BodyPath() {
    constexpr int kPerSpan = 200;
    const int n = static_cast<int>(std::size(kBodyControls));
    auto control = [&](int i) { return kBodyControls[std::clamp(i, 0, n - 1)]; };
    for (int i = 0; i + 1 < n; ++i)
      for (int j = 0; j < kPerSpan || (i + 2 == n && j == kPerSpan); ++j) {
        const double t = static_cast<double>(j) / kPerSpan;
        auto spline = [&](double Control::*f) {
          const double p0 = control(i - 1).*f, p1 = control(i).*f, p2 = control(i + 1).*f,
                       p3 = control(i + 2).*f;
          return 0.5 * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                        (3 * p1 - p0 - 3 * p2 + p3) * t * t * t);
        };
        PathPoint p;
        p.center = {0, spline(&Control::y), spline(&Control::z)};
        p.halfWidth = std::max(0.004, spline(&Control::halfWidth));
        p.halfHeight = std::max(0.004, spline(&Control::halfHeight));
        if (!points_.empty()) {
          P3 d = p.center - points_.back().center;
          p.arc = points_.back().arc + std::sqrt(Dot(d, d));
        }
        points_.push_back(p);
      }
  }

  double Length() const { return points_.back().arc; }

  PathPoint At(double arc) const {
    auto it = std::lower_bound(points_.begin(), points_.end(), arc,
                               [](const PathPoint& p, double a) { return p.arc < a; });
    if (it == points_.begin()) return points_.front();
    if (it == points_.end()) return points_.back();
    const PathPoint& b = *it;
    const PathPoint& a = *(it - 1);
    const double t = (arc - a.arc) / (b.arc - a.arc);
    PathPoint p;
    p.center = Lerp(a.center, b.center, t);
    p.halfWidth = a.halfWidth + (b.halfWidth - a.halfWidth) * t;
    p.halfHeight = a.halfHeight + (b.halfHeight - a.halfHeight) * t;
    p.arc = arc;
    return p;
  }

  // The arc length at which the centre line first reaches the given y.
  double ArcAtY(double y) const {
    for (const PathPoint& p : points_)
      if (p.center.y >= y) return p.arc;
    return Length();
  }

 private:
  std::vector<PathPoint> points_;
};

// The bone that moves a cross-section of the body whose centre lies at y: each bone holds the
// stretch from its own joint away from the pelvis up to the next joint.
int16_t BodyBone(double y) {
  int16_t bone = Pelvis;
  if (y >= BonePosition(Pelvis).y) {
    for (int16_t b : {Spine, Chest, Neck, Head})
      if (y >= BonePosition(b).y) bone = b;
  } else {
    for (int16_t b : {Tail1, Tail2, Tail3, Tail4})
      if (y <= BonePosition(b).y) bone = b;
  }
  return bone;
}

constexpr P3 kDown{0, 0, -1};

// The ring axis A points down, so a tube's texture seam runs along its underside.
std::vector<Station> BodyStations(const BodyPath& path, int count, bool shadow) {
  std::vector<Station> out;
  for (int i = 0; i < count; ++i) {
    const PathPoint p = path.At(path.Length() * i / (count - 1));
    Station s;
    s.center = p.center;
    s.ra = p.halfHeight;
    s.rb = p.halfWidth;
    s.v = p.arc / 0.4;
    s.bone = BodyBone(p.center.y);
    if (shadow) s.bone = Shadow(s.bone);
    out.push_back(s);
  }
  return out;
}

// A feathered crest along the top of the back and the neck: a thin closed fin.
std::vector<Station> CrestStations(const BodyPath& path, int count) {
  const double from = path.ArcAtY(0.30), to = path.ArcAtY(0.90);
  std::vector<Station> out;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / (count - 1);
    const PathPoint p = path.At(from + (to - from) * t);
    Station s;
    s.ra = 0.012 + 0.032 * 4 * t * (1 - t);
    s.rb = 0.0055;
    s.center = p.center + P3{0, 0, p.halfHeight + 0.6 * s.ra};
    s.v = (p.arc - from) / 0.3;
    s.bone = BodyBone(p.center.y);
    out.push_back(s);
  }
  return out;
}

std::vector<Station> JawStations(int count) {
  const P3 hinge{0, 0.91, 1.375}, chin{0, 1.25, 1.315};
  std::vector<Station> out;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / (count - 1);
    Station s;
    s.center = Lerp(hinge, chin, t);
    s.ra = 0.026 + (0.010 - 0.026) * t;
    s.rb = 0.052 + (0.012 - 0.052) * t;
    s.v = t * 0.34 / 0.4;
    s.bone = Jaw;
    out.push_back(s);
  }
  return out;
}

// ---- Limbs: tubes along a chain of joints, built on the left and mirrored ----

struct LimbJoint {
  P3 position;
  double ra, rb;  // half extents across (A, towards the body) and along (B) the limb
  int stations;   // stations from this joint to the next
  int16_t bone;   // the bone of the stretch from this joint to the next
};

double Smooth(double t) { return t * t * (3 - 2 * t); }

P3 CatmullRom(P3 p0, P3 p1, P3 p2, P3 p3, double t) {
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * (t * t) +
          (p1 * 3 - p0 - p2 * 3 + p3) * (t * t * t)) *
         0.5;
}

// The limb's centre line is a smooth curve through its joints, so that the rings do not fold
// into each other on the inside of a bent knee or ankle.
std::vector<Station> LimbStations(const std::vector<LimbJoint>& joints, int scale) {
  std::vector<Station> out;
  double arc = 0;
  const int last = static_cast<int>(joints.size()) - 1;
  auto joint = [&](int j) { return joints[std::clamp(j, 0, last)].position; };
  for (int j = 0; j < last; ++j) {
    const LimbJoint &a = joints[j], &b = joints[j + 1];
    const int n = std::max(1, a.stations / scale);
    for (int i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / n;
      Station s;
      s.center = CatmullRom(joint(j - 1), joint(j), joint(j + 1), joint(j + 2), t);
      s.ra = a.ra + (b.ra - a.ra) * Smooth(t);
      s.rb = a.rb + (b.rb - a.rb) * Smooth(t);
      if (!out.empty()) {
        P3 d = s.center - out.back().center;
        arc += std::sqrt(Dot(d, d));
      }
      s.v = arc / 0.25;
      s.bone = a.bone;
      out.push_back(s);
    }
  }
  Station end;
  end.center = joints.back().position;
  end.ra = joints.back().ra;
  end.rb = joints.back().rb;
  P3 d = end.center - out.back().center;
  end.v = (arc + std::sqrt(Dot(d, d))) / 0.25;
  end.bone = out.back().bone;
  out.push_back(end);
  return out;
}

std::vector<LimbJoint> LeftLeg() {
  return {
      {BonePosition(LThigh), 0.100, 0.150, 8, LThigh},
      {BonePosition(LShin), 0.055, 0.068, 7, LShin},
      {BonePosition(LFoot), 0.032, 0.035, 6, LFoot},
      {BonePosition(LToes), 0.036, 0.024, 4, LToes},
      {{-0.16, 0.22, 0.035}, 0.012, 0.008, 0, LToes},
  };
}

std::vector<LimbJoint> LeftArm() {
  return {
      {BonePosition(LArm), 0.030, 0.035, 4, LArm},
      {{-0.145, 0.68, 0.85}, 0.022, 0.024, 4, LArm},
      {BonePosition(LHand), 0.017, 0.020, 3, LHand},
      {{-0.11, 0.89, 0.79}, 0.006, 0.008, 0, LHand},
  };
}

constexpr P3 kInwards{1, 0, 0};  // for a left limb: its seam faces the other limb

Part WithBones(Part part, bool shadow) {
  if (shadow)
    for (PartVertex& v : part.vertices) v.bone = Shadow(v.bone);
  return part;
}

void AddLimbPair(std::vector<Part>& parts, const std::vector<LimbJoint>& joints, int around,
                 int scale, bool shadow, int16_t materialRef) {
  Part left = WithBones(Tube(LimbStations(joints, scale), around, kInwards, materialRef), shadow);
  parts.push_back(left);
  parts.push_back(MirroredX(left, MirrorBone));
}

// A point of the creature as shaped, at its written size and place.
P3 Placed(P3 p) { return p * kSize - P3{0, 0, kLower}; }

// The parts at the written size and place.
std::vector<Part> Sized(std::vector<Part> parts) {
  for (Part& part : parts)
    for (PartVertex& v : part.vertices) v.pos = Placed(v.pos);
  return parts;
}

// Tubes that run into each other (a thigh into the pelvis, an arm into the chest, the jaw under
// the head, the crest on the back) bring vertices of different bones within the mirroring
// threshold of one another, and mirroring would give such a vertex the partner of whichever
// of them comes last. Each group of vertices that lie that close follows the bone of its first
// vertex, so the creature mirrors onto itself unchanged. The groups are mirror images of each
// other and the first vertex of a group that reaches x = 0 lies on the body, whose bones are
// their own partners, so the two halves stay alike.
void OneBonePerCloseGroup(Mesh& mesh) {
  constexpr double kReach = 0.0102;  // the default threshold of 0.01 and a margin for rounding
  const int32_t n = mesh.VertexCount();
  std::vector<int32_t> group(static_cast<size_t>(n) + 1);
  for (int32_t v = 1; v <= n; ++v) group[v] = v;
  auto root = [&](int32_t v) {
    while (group[v] != v) v = group[v] = group[group[v]];
    return v;
  };
  auto close = [&](const Vec3& a, const Vec3& b) {
    return std::abs(static_cast<double>(a.x) - b.x) < kReach &&
           std::abs(static_cast<double>(a.y) - b.y) < kReach &&
           std::abs(static_cast<double>(a.z) - b.z) < kReach;
  };
  for (int32_t v = 1; v <= n; ++v)
    for (int32_t w = v + 1; w <= n; ++w)
      if (close(mesh.Vertices[v], mesh.Vertices[w])) {
        const int32_t a = root(v), b = root(w);
        group[std::max(a, b)] = std::min(a, b);  // the root stays the group's first vertex
      }
  for (int32_t v = 1; v <= n; ++v) mesh.VertexBones[v] = mesh.VertexBones[root(v)];
}

enum MaterialRefId : int16_t { BodyMaterial = 1, LimbMaterial = 2, CrestMaterial = 3 };

Mesh SkinMesh(const BodyPath& path) {
  std::vector<Part> parts;
  parts.push_back(Tube(BodyStations(path, 90, false), 24, kDown, BodyMaterial));
  parts.push_back(Tube(JawStations(14), 10, kDown, BodyMaterial));
  parts.push_back(Tube(CrestStations(path, 20), 8, kDown, CrestMaterial));
  AddLimbPair(parts, LeftLeg(), 12, 1, false, LimbMaterial);
  AddLimbPair(parts, LeftArm(), 8, 1, false, LimbMaterial);
  MeshAssembly mesh(kGrid);
  mesh.AddAll(Sized(parts));
  Mesh skin = mesh.Finish("Raptor", {"RaptorBody", "RaptorLimbs", "RaptorCrest"});
  OneBonePerCloseGroup(skin);
  return skin;
}

Mesh ShadowMesh(const BodyPath& path) {
  std::vector<Part> parts;
  parts.push_back(Tube(BodyStations(path, 30, true), 8, kDown, 1));
  AddLimbPair(parts, LeftLeg(), 6, 4, true, 1);
  MeshAssembly mesh(kGrid);
  mesh.AddAll(Sized(parts));
  Mesh shadowMesh = mesh.Finish("$Raptor", {"RaptorBody"});
  OneBonePerCloseGroup(shadowMesh);
  return shadowMesh;
}

void AddSkeleton(Model& model) {
  for (bool shadow : {false, true})
    for (int16_t b = 1; b <= kSkinBones; ++b) {
      Bone& bone = model.Bones.Append();
      bone.Name = std::string(shadow ? "$J$" : "") + kBones[b - 1].Name;
      P3 p = Placed(BonePosition(b));
      if (shadow) p.z += kShadowLift;
      bone.Position = Held({RoundTo(p.x, kGrid), RoundTo(p.y, kGrid), RoundTo(p.z, kGrid)});
    }
}

void AddInstance(Model& model, const std::string& meshName) {
  Instance& inst = model.Instances.Append();
  inst.Name = inst.MeshName = meshName;
  inst.Scale = 1;
}

Material MakeMaterial(std::string name, std::string colorMap, std::string opacityMap = {}) {
  Material m;
  m.Name = std::move(name);
  m.ColorMap = std::move(colorMap);
  m.OpacityMap = std::move(opacityMap);
  return m;
}

// ---- The largest legal model ----

// The body tube cut into 2730 plates of 3 x 2 quads that each carry their own 12 vertices
// (every plate border is a seam), plus an open nose plate of 7 vertices and 7 triangles: 32767
// of each. A closed surface of shared vertices has nearly twice as many faces as vertices, and
// an even number of them.
Mesh MaxSkinMesh(const BodyPath& path) {
  constexpr int kAround = 90, kAlong = 182;  // quads; 30 x 91 plates
  const std::vector<Station> rings = BodyStations(path, kAlong + 1, false);
  Part tube = Tube(rings, kAround, kDown, 1);
  const int ring = kAround + 1;
  Part plates;
  plates.materialRef = 1;
  for (int i0 = 0; i0 < kAlong; i0 += 2)
    for (int k0 = 0; k0 < kAround; k0 += 3) {
      const int32_t base = static_cast<int32_t>(plates.vertices.size());
      for (int i = 0; i <= 2; ++i)
        for (int k = 0; k <= 3; ++k) {
          PartVertex v = tube.vertices[(i0 + i) * ring + k0 + k];
          v.u *= 4;
          v.v *= 4;
          plates.vertices.push_back(v);
        }
      auto at = [&](int i, int k) { return base + i * 4 + k; };
      for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 3; ++k) {
          plates.triangles.push_back({at(i, k), at(i, k + 1), at(i + 1, k + 1)});
          plates.triangles.push_back({at(i, k), at(i + 1, k + 1), at(i + 1, k)});
        }
    }

  // The nose plate: a pentagon around the snout end with two points inside.
  const Station& end = rings.back();
  const P3 t = Normalized(end.center - rings[rings.size() - 2].center);
  const P3 a = Normalized(kDown - t * Dot(kDown, t)), b = Cross(t, a);
  Part nose;
  nose.materialRef = 1;
  auto point = [&](double ca, double cb, double ct) {
    PartVertex v;
    v.pos = end.center + a * (ca * end.ra) + b * (cb * end.rb) + t * (ct * end.ra);
    v.u = 0.5 + 0.5 * ca;
    v.v = 0.5 + 0.5 * cb;
    v.bone = Head;
    nose.vertices.push_back(v);
  };
  const double c72 = std::cos(0.4 * std::numbers::pi), s72 = std::sin(0.4 * std::numbers::pi);
  const double c144 = std::cos(0.8 * std::numbers::pi), s144 = std::sin(0.8 * std::numbers::pi);
  point(1, 0, 0);
  point(c72, s72, 0);
  point(c144, s144, 0);
  point(c144, -s144, 0);
  point(c72, -s72, 0);
  point(0.25, 0.3, 0.3);
  point(-0.3, -0.1, 0.3);
  nose.triangles = {{0, 1, 5}, {1, 2, 5}, {2, 6, 5}, {2, 3, 6}, {3, 4, 6}, {4, 0, 6}, {0, 5, 6}};

  MeshAssembly mesh(0);
  for (const Part& part : Sized({plates, nose})) mesh.Add(part);
  return mesh.Finish("Raptor", {"RaptorBody"});
}

}  // namespace

int16_t MirrorBone(int16_t bone) {
  if (bone > kSkinBones) return Shadow(SkinPartner(static_cast<int16_t>(bone - kSkinBones)));
  return SkinPartner(bone);
}

Model BuildRaptor() {
  const BodyPath path;
  Model model;
  model.Materials.Append(MakeMaterial("RaptorBody", "textures\\raptor_body.bmp"));
  model.Materials.Append(MakeMaterial("RaptorLimbs", "raptor_limbs.bmp"));
  model.Materials.Append(MakeMaterial("RaptorCrest", "textures\\raptor_crest.bmp",
                                      "textures\\raptor_crest_alpha.bmp"));
  AddSkeleton(model);
  model.Meshes.Append(SkinMesh(path));
  model.Meshes.Append(ShadowMesh(path));
  model.SkinMesh = 1;
  model.ShadowMesh = 2;
  AddInstance(model, "Raptor");
  AddInstance(model, "$Raptor");
  return model;
}

Model BuildMaxModel() {
  const BodyPath path;
  Model model;
  model.Materials.Append(MakeMaterial("RaptorBody", ""));
  AddSkeleton(model);
  model.Meshes.Append(MaxSkinMesh(path));
  model.SkinMesh = 1;
  AddInstance(model, "Raptor");
  return model;
}

std::string KeepBlocks(std::string_view text, const std::vector<std::string_view>& keywords) {
  // The writer ends every block with "}", CR LF and an empty line, and no kept line of a block
  // holds a "}", so that sequence marks the end of each block.
  constexpr std::string_view kEnd = "}\r\n\r\n";
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find(kEnd, pos);
    if (end == std::string_view::npos) throw std::invalid_argument("not a text the writer made");
    end += kEnd.size();
    std::string_view block = text.substr(pos, end - pos);
    std::string_view keyword = block.substr(0, block.find_first_of(" \r"));
    if (std::find(keywords.begin(), keywords.end(), keyword) != keywords.end()) out.append(block);
    pos = end;
  }
  return out;
}

namespace {

// One line per bone: name;alias;parent;mirror;value. The centre bones are their own mirror
// partners, so mirroring by alias maps a spine vertex onto the spine; the value is not used by
// any operation and is written as 0.
std::string AliasFile(bool shadow) {
  std::string out;
  for (int16_t b = 1; b <= kSkinBones; ++b) {
    auto name = [&](int16_t bone) {
      return std::string(shadow ? "$J$" : "") + kBones[bone - 1].Name;
    };
    const BoneDef& def = kBones[b - 1];
    out += name(b) + ";" + def.Alias + (shadow ? " (shadow)" : "") + ";" +
           (def.Parent ? name(def.Parent) : "") + ";" + name(MirrorBone(b)) + ";0\r\n";
  }
  return out;
}

}  // namespace

std::vector<SampleFile> SampleFiles() {
  const std::string model = VhmText(BuildRaptor());
  return {
      {"samples/raptor.vhm", model},
      {"samples/raptor_skin.vhm", KeepBlocks(model, {"fileinfo", "material", "skin", "mesh"})},
      {"samples/raptor_body.bmp", BodyColorMap()},
      {"samples/raptor_limbs.bmp", LimbColorMap()},
      {"samples/raptor_crest.bmp", CrestColorMap()},
      {"samples/raptor_crest_alpha.bmp", CrestOpacityMap()},
      {"resources/presets/raptor.preset", KeepBlocks(model, {"fileinfo", "bone", "instance"})},
      {"resources/alias/Raptor.alias", AliasFile(false)},
      {"resources/alias/$Raptor.alias", AliasFile(true)},
  };
}

}  // namespace kav::sample
