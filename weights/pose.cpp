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

void PoseMesh(const Mesh& mesh, const List1<BoneFrame>& frames, List1<Vec3>& vertices,
              List1<Vec3>& normals) {
  auto boneOf = [&](int32_t vertex) -> int32_t {
    const int16_t* b = mesh.VertexBones.At(vertex);
    return b && frames.IsValid(*b) ? *b : 0;
  };
  vertices.Resize(mesh.VertexCount());
  for (int32_t v = 1; v <= mesh.VertexCount(); ++v) {
    const int32_t b = boneOf(v);
    vertices[v] = b ? ToVec(Apply(frames[b], ToPoint(mesh.Vertices[v]))) : mesh.Vertices[v];
  }

  struct Use {
    int32_t First = -1;  // the bone of the first corner; -1 while no corner uses the normal
    bool Mixed = false;
    Point3 Sum;
  };
  std::vector<Use> uses(static_cast<size_t>(mesh.NormalCount()) + 1);
  auto linear = [&](int32_t bone) -> const Rotation& {
    return bone ? frames[bone].Linear : kIdentity;
  };
  for (const Face& face : mesh.Faces)
    for (int k = 0; k < 3; ++k) {
      const int32_t n = face.NormalIndex[k];
      if (!mesh.Normals.IsValid(n) || !mesh.Vertices.IsValid(face.VertexIndex[k])) continue;
      const int32_t b = boneOf(face.VertexIndex[k]);
      Use& u = uses[static_cast<size_t>(n)];
      if (u.First < 0)
        u.First = b;
      else if (b != u.First)
        u.Mixed = true;
      u.Sum = Plus(u.Sum, Turned(linear(b), ToPoint(mesh.Normals[n])));
    }
  normals.Resize(mesh.NormalCount());
  for (int32_t n = 1; n <= mesh.NormalCount(); ++n) {
    const Use& u = uses[static_cast<size_t>(n)];
    const Point3 bind = ToPoint(mesh.Normals[n]);
    if (u.First < 0) {
      normals[n] = mesh.Normals[n];
      continue;
    }
    const Point3 first = Turned(linear(u.First), bind);
    const double sum = Length(u.Sum), own = Length(bind);
    if (!u.Mixed || !(sum > 1e-9 * own)) {
      normals[n] = ToVec(first);
      continue;
    }
    const double scale = own / sum;
    normals[n] = ToVec({u.Sum.x * scale, u.Sum.y * scale, u.Sum.z * scale});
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
