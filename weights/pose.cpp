#include "weights/pose.h"

#include <cmath>
#include <string>

namespace kav {
namespace {

const Rotation kIdentity{};

Point3 ToPoint(const Vec3& v) { return {v.x, v.y, v.z}; }

Vec3 ToVec(const Point3& p) {
  return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

Point3 Plus(const Point3& a, const Point3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point3 Minus(const Point3& a, const Point3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Length(const Point3& p) { return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z); }

// The file's axes as held: a file triple (X, Y, Z) is held as (X, Z, -Y).
constexpr Point3 FileX{1, 0, 0}, FileY{0, 0, -1}, FileZ{0, 1, 0};

// Exact values at whole quarter turns, so that a half turn lands on its mirror image and four
// quarter turns come back to the bind pose bit for bit.
void SinCos(double degrees, double& s, double& c) {
  const double quarters = degrees / 90.0;
  if (quarters == std::nearbyint(quarters)) {
    static constexpr double sines[4] = {0, 1, 0, -1}, cosines[4] = {1, 0, -1, 0};
    const long q = static_cast<long>(std::fmod(quarters, 4.0) + 4.0) % 4;
    s = sines[q];
    c = cosines[q];
    return;
  }
  const double radians = degrees * (3.14159265358979323846 / 180.0);
  s = std::sin(radians);
  c = std::cos(radians);
}

// The name with its first "$J$" (any letter case) taken out, and whether there was one.
std::string WithoutShadowMark(const std::string& name, bool& had) {
  for (size_t i = 0; i + 3 <= name.size(); ++i)
    if (name[i] == '$' && (name[i + 1] == 'j' || name[i + 1] == 'J') && name[i + 2] == '$') {
      had = true;
      return name.substr(0, i) + name.substr(i + 3);
    }
  had = false;
  return name;
}

}  // namespace

bool Rotation::IsIdentity() const { return *this == kIdentity; }

Rotation operator*(const Rotation& a, const Rotation& b) {
  Rotation r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r.M[i * 3 + j] =
          a.M[i * 3] * b.M[j] + a.M[i * 3 + 1] * b.M[3 + j] + a.M[i * 3 + 2] * b.M[6 + j];
  return r;
}

Rotation Transposed(const Rotation& r) {
  Rotation t;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t.M[i * 3 + j] = r.M[j * 3 + i];
  return t;
}

Point3 Turned(const Rotation& r, const Point3& p) {
  const auto& m = r.M;
  return {m[0] * p.x + m[1] * p.y + m[2] * p.z, m[3] * p.x + m[4] * p.y + m[5] * p.z,
          m[6] * p.x + m[7] * p.y + m[8] * p.z};
}

Rotation AxisRotation(const Point3& axis, double degrees) {
  const double length = Length(axis);
  if (!(length > 0) || !std::isfinite(length)) return {};
  const double x = axis.x / length, y = axis.y / length, z = axis.z / length;
  double s, c;
  SinCos(degrees, s, c);
  const double k = 1 - c;
  // Rodrigues: c I + s [u]x + (1 - c) u u^T.
  return {{c + k * x * x, k * x * y - s * z, k * x * z + s * y,  //
           k * y * x + s * z, c + k * y * y, k * y * z - s * x,  //
           k * z * x - s * y, k * z * y + s * x, c + k * z * z}};
}

Rotation FileAxesRotation(double x, double y, double z) {
  return AxisRotation(FileZ, z) * AxisRotation(FileY, y) * AxisRotation(FileX, x);
}

bool Pose::IsBind() const {
  for (const Rotation& r : turns_)
    if (!r.IsIdentity()) return false;
  return true;
}

const Rotation& Pose::TurnOf(int32_t bone) const {
  if (bone < 1 || static_cast<size_t>(bone) > turns_.size()) return kIdentity;
  return turns_[static_cast<size_t>(bone - 1)];
}

void Pose::SetTurn(int32_t bone, const Rotation& turn) {
  if (bone < 1) return;
  if (static_cast<size_t>(bone) > turns_.size()) {
    if (turn.IsIdentity()) return;
    turns_.resize(static_cast<size_t>(bone));
  }
  turns_[static_cast<size_t>(bone - 1)] = turn;
}

Point3 BonePoint(const Bone& bone, const EditState& edit) {
  const float x = (edit.SkinOffset.x + bone.Position.x) * edit.SkinScale;
  const float y = (edit.SkinOffset.y + bone.Position.y) * edit.SkinScale;
  const float z = (edit.SkinOffset.z + bone.Position.z) * edit.SkinScale;
  return {x, y, z};
}

Point3 Apply(const BoneFrame& frame, const Point3& p) {
  return Plus(Turned(frame.Linear, p), frame.Offset);
}

List1<BoneFrame> PoseFrames(const Model& model, const EditState& edit, const Pose& pose) {
  const int32_t count = model.BoneCount();
  List1<BoneFrame> frames;
  frames.Resize(count);
  if (pose.IsBind()) return frames;
  enum : uint8_t { Waiting, OnTheWay, Done };
  std::vector<uint8_t> state(static_cast<size_t>(count) + 1, Waiting);
  std::vector<int32_t> chain;
  for (int32_t b = 1; b <= count; ++b) {
    // Up the parents to the first bone whose frame is known (or the root), then down again, so
    // that a long chain needs no deep recursion.
    chain.clear();
    for (int32_t c = b; model.IsValidBone(c) && state[static_cast<size_t>(c)] == Waiting;) {
      state[static_cast<size_t>(c)] = OnTheWay;
      chain.push_back(c);
      const int32_t parent = model.Bones[c].Parent;
      if (parent == c) break;
      c = parent;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      const int32_t c = *it;
      const Bone& bone = model.Bones[c];
      const int32_t parent = bone.Parent;
      // A parent still on the way is the bone that closes a loop: that link counts as none.
      const bool moved =
          parent != c && model.IsValidBone(parent) && state[static_cast<size_t>(parent)] == Done;
      const BoneFrame up = moved ? frames[parent] : BoneFrame{};
      const Rotation& turn = pose.TurnOf(c);
      const Point3 q = BonePoint(bone, edit);
      BoneFrame& f = frames[c];
      f.Linear = up.Linear * turn;
      // x -> up(turn (x - q) + q)
      f.Offset = Plus(Turned(up.Linear, Minus(q, Turned(turn, q))), up.Offset);
      state[static_cast<size_t>(c)] = Done;
    }
  }
  return frames;
}

namespace {

// A bone's frame in single precision, laid out for the loops over every vertex and normal.
struct FastFrame {
  float m[9];
  float t[3];
};

FastFrame Fast(const BoneFrame& f) {
  FastFrame out;
  for (int i = 0; i < 9; ++i) out.m[i] = static_cast<float>(f.Linear.M[i]);
  out.t[0] = static_cast<float>(f.Offset.x);
  out.t[1] = static_cast<float>(f.Offset.y);
  out.t[2] = static_cast<float>(f.Offset.z);
  return out;
}

inline Vec3 Linear(const FastFrame& f, const Vec3& p) {
  return {f.m[0] * p.x + f.m[1] * p.y + f.m[2] * p.z, f.m[3] * p.x + f.m[4] * p.y + f.m[5] * p.z,
          f.m[6] * p.x + f.m[7] * p.y + f.m[8] * p.z};
}

inline Vec3 Affine(const FastFrame& f, const Vec3& p) {
  const Vec3 l = Linear(f, p);
  return {l.x + f.t[0], l.y + f.t[1], l.z + f.t[2]};
}

}  // namespace

void PoseMesh(const Mesh& mesh, const List1<BoneFrame>& frames, List1<Vec3>& vertices,
              List1<Vec3>& normals) {
  // Frame 0 stands for "not moved": unassigned vertices, and entries that name no bone.
  std::vector<FastFrame> fast(static_cast<size_t>(frames.Count()) + 1, Fast(BoneFrame{}));
  for (int32_t b = 1; b <= frames.Count(); ++b) fast[static_cast<size_t>(b)] = Fast(frames[b]);
  const int32_t vertexCount = mesh.VertexCount();
  // The frame of every vertex, kept between calls: a motion poses the same mesh on every tick.
  static thread_local std::vector<int32_t> frameOf;
  frameOf.assign(static_cast<size_t>(vertexCount) + 1, 0);
  for (int32_t v = 1; v <= vertexCount; ++v) {
    const int16_t* b = mesh.VertexBones.At(v);
    if (b && frames.IsValid(*b)) frameOf[static_cast<size_t>(v)] = *b;
  }
  vertices.Resize(vertexCount);
  for (int32_t v = 1; v <= vertexCount; ++v) {
    const int32_t f = frameOf[static_cast<size_t>(v)];
    vertices[v] = f ? Affine(fast[static_cast<size_t>(f)], mesh.Vertices[v]) : mesh.Vertices[v];
  }

  // Which frame each normal turns with: that of its corners' vertices, Unused when no corner
  // uses it, Mixed when its corners lie on different bones.
  constexpr int32_t Unused = -1, Mixed = -2;
  const int32_t normalCount = mesh.NormalCount();
  static thread_local std::vector<int32_t> owner;
  owner.assign(static_cast<size_t>(normalCount) + 1, Unused);
  bool anyMixed = false;
  for (const Face& face : mesh.Faces)
    for (int k = 0; k < 3; ++k) {
      const int32_t n = face.NormalIndex[k], v = face.VertexIndex[k];
      if (n < 1 || n > normalCount || v < 1 || v > vertexCount) continue;
      const int32_t f = frameOf[static_cast<size_t>(v)];
      int32_t& o = owner[static_cast<size_t>(n)];
      if (o == Unused) {
        o = f;
      } else if (o != f && o != Mixed) {
        o = Mixed;
        anyMixed = true;
      }
    }
  normals.Resize(normalCount);
  for (int32_t n = 1; n <= normalCount; ++n) {
    const int32_t o = owner[static_cast<size_t>(n)];
    normals[n] = o > 0 ? Linear(fast[static_cast<size_t>(o)], mesh.Normals[n]) : mesh.Normals[n];
  }
  if (!anyMixed) return;
  // The shared normals: the mean of their corners' turned directions at their own length, or the
  // first corner's turn where the directions cancel out.
  std::vector<Point3> sums(static_cast<size_t>(normalCount) + 1);
  std::vector<int32_t> first(static_cast<size_t>(normalCount) + 1, Unused);
  for (const Face& face : mesh.Faces)
    for (int k = 0; k < 3; ++k) {
      const int32_t n = face.NormalIndex[k], v = face.VertexIndex[k];
      if (n < 1 || n > normalCount || v < 1 || v > vertexCount) continue;
      if (owner[static_cast<size_t>(n)] != Mixed) continue;
      const int32_t f = frameOf[static_cast<size_t>(v)];
      if (first[static_cast<size_t>(n)] == Unused) first[static_cast<size_t>(n)] = f;
      const Point3 turned = Turned(f ? frames[f].Linear : kIdentity, ToPoint(mesh.Normals[n]));
      sums[static_cast<size_t>(n)] = Plus(sums[static_cast<size_t>(n)], turned);
    }
  for (int32_t n = 1; n <= normalCount; ++n) {
    if (owner[static_cast<size_t>(n)] != Mixed) continue;
    const Point3& sum = sums[static_cast<size_t>(n)];
    const double length = Length(sum), own = Length(ToPoint(mesh.Normals[n]));
    if (length > 1e-9 * own) {
      const double scale = own / length;
      normals[n] = ToVec({sum.x * scale, sum.y * scale, sum.z * scale});
    } else {
      const int32_t f = first[static_cast<size_t>(n)];
      normals[n] = f ? Linear(fast[static_cast<size_t>(f)], mesh.Normals[n]) : mesh.Normals[n];
    }
  }
}

void PoseModel(const Model& model, const EditState& edit, const Pose& pose, Model& out) {
  out = model;
  if (pose.IsBind()) return;
  const List1<BoneFrame> frames = PoseFrames(model, edit, pose);
  auto poseMesh = [&](int32_t m) {
    if (model.IsValidMesh(m) && model.Meshes[m].IsSkin)
      PoseMesh(model.Meshes[m], frames, out.Meshes[m].Vertices, out.Meshes[m].Normals);
  };
  poseMesh(model.SkinMesh);
  if (model.ShadowMesh != model.SkinMesh) poseMesh(model.ShadowMesh);
  const float s = edit.SkinScale;
  const bool mappable = s != 0 && std::isfinite(s);
  for (int32_t b = 1; b <= model.BoneCount(); ++b) {
    const BoneFrame& f = frames[b];
    if (!mappable ||
        (f.Linear.IsIdentity() && f.Offset.x == 0 && f.Offset.y == 0 && f.Offset.z == 0))
      continue;
    const Point3 p = Apply(f, BonePoint(model.Bones[b], edit));
    out.Bones[b].Position = {static_cast<float>(p.x / s - edit.SkinOffset.x),
                             static_cast<float>(p.y / s - edit.SkinOffset.y),
                             static_cast<float>(p.z / s - edit.SkinOffset.z)};
  }
}

int16_t TwinBone(const Model& model, int32_t bone) {
  const Bone* b = model.Bones.At(bone);
  if (!b) return 0;
  bool marked = false;
  const std::string plain = WithoutShadowMark(b->Name, marked);
  if (marked != b->IsShadow) return 0;  // the mark is what makes a shadow bone
  for (int32_t c = 1; c <= model.BoneCount(); ++c) {
    const Bone& other = model.Bones[c];
    if (other.IsShadow == b->IsShadow) continue;
    bool otherMarked = false;
    const std::string otherPlain = WithoutShadowMark(other.Name, otherMarked);
    if (otherMarked == other.IsShadow && otherPlain == plain) return static_cast<int16_t>(c);
  }
  return 0;
}

void TurnBone(const Model& model, Pose& pose, int32_t bone, const Rotation& turn) {
  pose.SetTurn(bone, turn);
  if (const int16_t twin = TwinBone(model, bone)) pose.SetTurn(twin, turn);
}

}  // namespace kav
