#include "model/vhm_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "model/strings.h"
#include "platform/whole_file.h"

namespace kav {
namespace {

// The text is written straight into a buffer sized for the longest text the model can give
// (every number at its longest), line by line through a pointer: no appends, no growing.
// Each number may overwrite up to NumberRoom bytes past its end, so the bound keeps that much
// room at the end.
constexpr size_t kMaxInt = 6;  // "-32768"

class TextOut {
 public:
  explicit TextOut(char* at) : p_(at) {}
  char* End() const { return p_; }

  template <size_t N>
  void Put(const char (&literal)[N]) {
    std::memcpy(p_, literal, N - 1);
    p_ += N - 1;
  }
  void Put(std::string_view text) {
    std::memcpy(p_, text.data(), text.size());
    p_ += text.size();
  }
  void Char(char c) { *p_++ = c; }
  void Number(float value) { p_ = WriteNumber(p_, value); }

  // A whole number within 16 bits.
  void Int(int32_t value) {
    if (value < 0) {
      *p_++ = '-';
      value = -value;
    }
    const auto u = static_cast<uint32_t>(value);
    if (u < 10) {
      *p_++ = static_cast<char>('0' + u);
    } else if (u < 100) {
      TwoDigits(u);
    } else if (u < 1000) {
      *p_++ = static_cast<char>('0' + u / 100);
      TwoDigits(u % 100);
    } else if (u < 10000) {
      TwoDigits(u / 100);
      TwoDigits(u % 100);
    } else {
      *p_++ = static_cast<char>('0' + u / 10000);
      TwoDigits(u / 100 % 100);
      TwoDigits(u % 100);
    }
  }

  // Writes a held vector in the file frame: (x, -z, y).
  void Triple(const Vec3& v) {
    Char('(');
    Number(v.x);
    Char(',');
    Number(-v.z);
    Char(',');
    Number(v.y);
    Char(')');
  }
  void IndexTriple(const std::array<int16_t, 3>& t) {
    Char('(');
    Int(t[0]);
    Char(',');
    Int(t[1]);
    Char(',');
    Int(t[2]);
    Char(')');
  }

  void Header(std::string_view keyword, std::string_view name) {
    Put(keyword);
    Put(" \"");
    Put(name);
    Put("\"\r\n{\r\n");
  }
  void EndBlock() { Put("}\r\n\r\n"); }
  void QuotedKey(std::string_view key, std::string_view value) {
    Char(' ');
    Put(key);
    Put(" = \"");
    Put(value);
    Put("\"\r\n");
  }
  void TripleKey(std::string_view key, const Vec3& v) {
    Char(' ');
    Put(key);
    Put(" = ");
    Triple(v);
    Put("\r\n");
  }

 private:
  void TwoDigits(uint32_t value) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    std::memcpy(p_, kPairs + 2 * value, 2);
    p_ += 2;
  }

  char* p_;
};

// The longest lines of each kind, every number at its longest.
constexpr size_t kHeaderExtra = 16;                                       // keyword, quotes, "{"
constexpr size_t kTripleLine = 16 + 3 * MaxNumberText + 2 + 2 + kMaxInt;  // with a joint
constexpr size_t kPairLine = 12 + 2 * MaxNumberText;
constexpr size_t kFaceLine = 16 + 10 * kMaxInt + 12;

// Infinity and NaN have no number text that reads back as themselves ("inf" reads as 0), so a
// model holding one is refused whole rather than written changed. `what` names the value.
template <typename Describe>
void CheckFinite(float value, Describe what) {
  if (!std::isfinite(value))
    throw FormatError{what() + " is not a finite number; the file was not written"};
}

template <typename Describe>
void CheckFinite(const Vec3& v, Describe what) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) CheckFinite(NAN, what);
}

std::string Named(std::string_view kind, std::string_view name) {
  return std::string(kind) + " \"" + std::string(name) + "\"";
}

template <typename T>
void CheckLength(const List1<T>& list, const char* what) {
  if (list.Count() > MaxListEntries)
    throw FormatError{std::string("too many ") + what + " to write (at most 32767)"};
}

// The most bytes the model's text can take, with room for the last number's overwriting.
size_t TextBound(const Model& model) {
  size_t n = 64 + NumberRoom;
  for (const Material& m : model.Materials)
    n += kHeaderExtra + m.Name.size() + 3 * 24 + m.ColorMap.size() + m.OpacityMap.size() +
         m.BumpMap.size() + 8;
  for (const Bone& b : model.Bones)
    n += kHeaderExtra + b.Name.size() + 2 * kTripleLine + b.ExtraLines.size() + 2 + 8;
  for (const Mesh& m : model.Meshes) {
    n += kHeaderExtra + m.Name.size() + 8;
    for (const MaterialRef& ref : m.MaterialRefs) n += ref.Name.size() + 12;
    n += kTripleLine * static_cast<size_t>(m.VertexCount() + m.NormalCount()) +
         kPairLine * static_cast<size_t>(m.TexCoordCount()) +
         kFaceLine * static_cast<size_t>(m.FaceCount());
  }
  for (const Instance& i : model.Instances)
    n += kHeaderExtra + i.Name.size() + i.MeshName.size() + 16 + 2 * kTripleLine + MaxNumberText +
         16 + 8;
  return n;
}

void WriteMesh(TextOut& out, const Model& model, int32_t index,
               const std::vector<int16_t>& joints) {
  const Mesh& mesh = model.Meshes[index];
  CheckLength(mesh.MaterialRefs, "material references");
  CheckLength(mesh.Vertices, "vertices");
  CheckLength(mesh.TexCoords, "texture coordinates");
  CheckLength(mesh.Normals, "normals");
  CheckLength(mesh.Faces, "faces");
  const bool asSkin = mesh.IsSkin && (index == model.SkinMesh || index == model.ShadowMesh);
  out.Header(asSkin ? "skin" : "mesh", mesh.Name);
  for (const MaterialRef& ref : mesh.MaterialRefs) out.QuotedKey("m", ref.Name);
  const int32_t vertexCount = mesh.VertexCount();
  for (int32_t v = 1; v <= vertexCount; ++v) {
    const Vec3& p = mesh.Vertices[v];
    CheckFinite(p,
                [&] { return "vertex " + std::to_string(v) + " of " + Named("mesh", mesh.Name); });
    out.Put(" v = ");
    out.Triple(p);
    if (asSkin) {
      const int16_t* bone = mesh.VertexBones.At(v);
      out.Char(',');
      out.Int(bone && model.IsValidBone(*bone) ? joints[static_cast<size_t>(*bone)] : -1);
    }
    out.Put("\r\n");
  }
  for (int32_t i = 1; i <= mesh.TexCoordCount(); ++i) {
    const TexCoord& t = mesh.TexCoords[i];
    auto what = [&] {
      return "texture coordinate " + std::to_string(i) + " of " + Named("mesh", mesh.Name);
    };
    CheckFinite(t.u, what);
    CheckFinite(t.v, what);
    out.Put(" t = (");
    out.Number(t.u);
    out.Char(',');
    out.Number(t.v);
    out.Put(")\r\n");
  }
  for (int32_t i = 1; i <= mesh.NormalCount(); ++i) {
    CheckFinite(mesh.Normals[i],
                [&] { return "normal " + std::to_string(i) + " of " + Named("mesh", mesh.Name); });
    out.TripleKey("n", mesh.Normals[i]);
  }
  for (const Face& f : mesh.Faces) {
    out.Put(" f = ");
    out.IndexTriple(f.VertexIndex);
    out.Char(',');
    out.IndexTriple(f.TexCoordIndex);
    out.Char(',');
    out.IndexTriple(f.NormalIndex);
    out.Char(',');
    out.Int(f.MaterialRefIndex);
    out.Put("\r\n");
  }
  out.EndBlock();
}

// Writes the model's text at `at`, which has room for TextBound(model) bytes; returns its end.
char* WriteText(const Model& model, char* at) {
  CheckLength(model.Materials, "materials");
  CheckLength(model.Bones, "bones");
  CheckLength(model.Meshes, "meshes");
  CheckLength(model.Instances, "instances");

  TextOut out(at);
  out.Put("fileinfo\r\n{\r\n formatversion = 1.0.2\r\n}\r\n\r\n");

  for (const Material& m : model.Materials) {
    out.Header("material", m.Name);
    if (!m.ColorMap.empty()) out.QuotedKey("colormap", m.ColorMap);
    if (!m.OpacityMap.empty()) out.QuotedKey("opacitymap", m.OpacityMap);
    if (!m.BumpMap.empty()) out.QuotedKey("bumpmap", m.BumpMap);
    out.EndBlock();
  }

  // The joint number written for a vertex is that of its bone, a whole number the reader maps
  // back to the bone; each is worked out once (per bone, [0] unused).
  std::vector<int16_t> joints(static_cast<size_t>(model.BoneCount()) + 1);
  for (int32_t k = 1; k <= model.BoneCount(); ++k) {
    const Bone& b = model.Bones[k];
    joints[static_cast<size_t>(k)] = JointNumber(b.Name);
    CheckFinite(b.Position, [&] { return "the position of " + Named("bone", b.Name); });
    CheckFinite(b.Rotation, [&] { return "the rotation of " + Named("bone", b.Name); });
    out.Header("bone", b.Name);
    out.TripleKey("position", b.Position);
    out.TripleKey("rotation", b.Rotation);
    if (!b.ExtraLines.empty()) {
      out.Put(b.ExtraLines);
      out.Put("\r\n");
    }
    out.EndBlock();
  }

  for (int32_t i = 1; i <= model.MeshCount(); ++i) WriteMesh(out, model, i, joints);

  for (const Instance& inst : model.Instances) {
    CheckFinite(inst.Position, [&] { return "the position of " + Named("instance", inst.Name); });
    CheckFinite(inst.Rotation, [&] { return "the rotation of " + Named("instance", inst.Name); });
    CheckFinite(inst.Scale, [&] { return "the scale of " + Named("instance", inst.Name); });
    out.Header("instance", inst.Name);
    out.QuotedKey("mesh", inst.MeshName);
    out.TripleKey("position", inst.Position);
    out.TripleKey("rotation", inst.Rotation);
    out.Put(" scale = ");
    out.Number(inst.Scale);
    out.Put("\r\n");
    out.EndBlock();
  }
  return out.End();
}

}  // namespace

std::string VhmText(const Model& model) {
  std::string out(TextBound(model), '\0');
  out.resize(static_cast<size_t>(WriteText(model, out.data()) - out.data()));
  return out;
}

bool WriteVHM(const Model& model, const std::string& path, Ui& ui, SystemCalls& calls) {
  std::string description;
  try {
    // A buffer of its own rather than a string: its pages need not be cleared first.
    const std::unique_ptr<char[]> text(new char[TextBound(model)]);
    const char* end = WriteText(model, text.get());
    if (WriteWholeFile(path, std::string_view(text.get(), static_cast<size_t>(end - text.get())),
                       description, calls))
      return true;
  } catch (const FormatError& e) {
    description = e.Description;
  } catch (const std::bad_alloc&) {
    description = "Out of memory";
  }
  ReportRuntimeError(ui, "WriteVHM", description);
  return false;
}

}  // namespace kav
