#include "model/vhm_writer.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "model/strings.h"
#include "platform/whole_file.h"

namespace kav {
namespace {

// The text is made line by line through a pointer into a small buffer that stays in the
// processor's cache, and handed to the string in large pieces: no short appends, and the
// string, given its largest possible size at the start, never grows by copying itself. A line
// of known shape takes its room first (TextOut::Begin) and then writes unchecked through a
// Line, a pointer of its own that the compiler keeps in a register (a pointer held in the
// writer itself would be read again after every byte stored: a char may alias anything). A
// text of any length (a name) goes through TextOut::Text. Each number may overwrite up to
// NumberRoom bytes past its end, which the room of a line allows for.
constexpr size_t kMaxInt = 6;      // "-32768"
constexpr size_t kLineRoom = 128;  // the longest fixed-shape line, its numbers' overwriting too
constexpr size_t kChunk = 32768;

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Two digits as they lie in memory, the first in the lower byte (little-endian).
inline uint64_t Pair(uint64_t value) {
  uint16_t pair;
  std::memcpy(&pair, kDigitPairs + 2 * value, 2);
  return pair;
}

struct Line {
  char* p;

  template <size_t N>
  void Put(const char (&literal)[N]) {
    std::memcpy(p, literal, N - 1);
    p += N - 1;
  }
  void Put(std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    p += text.size();
  }
  void Char(char c) { *p++ = c; }
  void Number(float value) { p = WriteNumber(p, value); }

  // A whole number within 16 bits. The five digits come at once (value / 10^4 in fixed point
  // with 48 bits after the point, two digits before it at each multiplication by 100), and
  // the leading zeros are shifted out: no branch on the length, which varies from one index
  // to the next.
  void Int(int32_t value) {
    *p = '-';
    p += value < 0;
    const auto u = static_cast<uint32_t>(value < 0 ? -value : value);
    if constexpr (std::endian::native == std::endian::little) {
      constexpr uint64_t kFraction = (uint64_t{1} << 48) - 1;
      uint64_t y = u * uint64_t{28147497672};  // ceil(2^48 / 10^4)
      uint64_t word = '0' + (y >> 48);
      y = (y & kFraction) * 100;
      word |= Pair(y >> 48) << 8;
      y = (y & kFraction) * 100;
      word |= Pair(y >> 48) << 24;
      const int length = 1 + (u >= 10) + (u >= 100) + (u >= 1000) + (u >= 10000);
      word >>= 8 * (5 - length);
      std::memcpy(p, &word, 8);
      p += length;
    } else {
      p = std::to_chars(p, p + kMaxInt, u).ptr;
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
};

class TextOut {
 public:
  explicit TextOut(std::string& out) : out_(out), p_(buffer_) {}
  void Finish() { Flush(); }

  // A line with room for n bytes.
  Line Begin(size_t n = kLineRoom) {
    if (static_cast<size_t>(buffer_ + kChunk - p_) < n) Flush();
    return Line{p_};
  }
  void End(const Line& line) { p_ = line.p; }

  void Text(std::string_view text) {
    if (text.size() > kChunk / 2) {
      Flush();
      out_.append(text);
      return;
    }
    Line line = Begin(text.size());
    line.Put(text);
    End(line);
  }
  template <size_t N>
  void Put(const char (&literal)[N]) {
    static_assert(N <= kLineRoom);
    Line line = Begin();
    line.Put(literal);
    End(line);
  }

  // keyword and key: short words of the writer's own.
  void Header(std::string_view keyword, std::string_view name) {
    Line line = Begin();
    line.Put(keyword);
    line.Put(" \"");
    End(line);
    Text(name);
    Put("\"\r\n{\r\n");
  }
  void EndBlock() { Put("}\r\n\r\n"); }
  void QuotedKey(std::string_view key, std::string_view value) {
    Line line = Begin();
    line.Char(' ');
    line.Put(key);
    line.Put(" = \"");
    End(line);
    Text(value);
    Put("\"\r\n");
  }
  void TripleKey(std::string_view key, const Vec3& v) {
    Line line = Begin();
    line.Char(' ');
    line.Put(key);
    line.Put(" = ");
    line.Triple(v);
    line.Put("\r\n");
    End(line);
  }

 private:
  void Flush() {
    out_.append(buffer_, p_);
    p_ = buffer_;
  }

  std::string& out_;
  char* p_;
  char buffer_[kChunk];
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
  // The description is a callable that runs only on failure, so the many good values cost no
  // string building.
  if (!std::isfinite(value))
    throw FormatError{what() + " is not a finite number; the file was not written"};
}

template <typename Describe>
void CheckFinite(const Vec3& v, Describe what) {
  // Passing NAN on to the float overload makes it throw, so one bad component gives the same
  // message whichever of the three it is.
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) CheckFinite(NAN, what);
}

std::string Named(std::string_view kind, std::string_view name) {
  return std::string(kind) + " \"" + std::string(name) + "\"";
}

template <typename T>
void CheckLength(const List1<T>& list, const char* what) {
  // A list of exactly the limit passes. Face indices are int16_t, whose largest value is 32767, so
  // entries beyond that could not be referred to.
  if (list.Count() > MaxListEntries)
    throw FormatError{std::string("too many ") + what + " to write (at most 32767)"};
}

// The most bytes the model's text can take.
size_t TextBound(const Model& model) {
  size_t n = 64;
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
    Line line = out.Begin();
    line.Put(" v = ");
    line.Triple(p);
    if (asSkin) {
      const int16_t* bone = mesh.VertexBones.At(v);
      line.Char(',');
      line.Int(bone && model.IsValidBone(*bone) ? joints[static_cast<size_t>(*bone)] : -1);
    }
    line.Put("\r\n");
    out.End(line);
  }
  for (int32_t i = 1; i <= mesh.TexCoordCount(); ++i) {
    const TexCoord& t = mesh.TexCoords[i];
    auto what = [&] {
      return "texture coordinate " + std::to_string(i) + " of " + Named("mesh", mesh.Name);
    };
    CheckFinite(t.u, what);
    CheckFinite(t.v, what);
    Line line = out.Begin();
    line.Put(" t = (");
    line.Number(t.u);
    line.Char(',');
    line.Number(t.v);
    line.Put(")\r\n");
    out.End(line);
  }
  for (int32_t i = 1; i <= mesh.NormalCount(); ++i) {
    CheckFinite(mesh.Normals[i],
                [&] { return "normal " + std::to_string(i) + " of " + Named("mesh", mesh.Name); });
    out.TripleKey("n", mesh.Normals[i]);
  }
  for (const Face& f : mesh.Faces) {
    Line line = out.Begin();
    line.Put(" f = ");
    line.IndexTriple(f.VertexIndex);
    line.Char(',');
    line.IndexTriple(f.TexCoordIndex);
    line.Char(',');
    line.IndexTriple(f.NormalIndex);
    line.Char(',');
    line.Int(f.MaterialRefIndex);
    line.Put("\r\n");
    out.End(line);
  }
  out.EndBlock();
}

void WriteText(const Model& model, std::string& text) {
  CheckLength(model.Materials, "materials");
  CheckLength(model.Bones, "bones");
  CheckLength(model.Meshes, "meshes");
  CheckLength(model.Instances, "instances");

  text.reserve(TextBound(model));
  TextOut out(text);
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
      out.Text(b.ExtraLines);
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
    Line line = out.Begin();
    line.Put(" scale = ");
    line.Number(inst.Scale);
    line.Put("\r\n");
    out.End(line);
    out.EndBlock();
  }
  out.Finish();
}

}  // namespace

std::string VhmText(const Model& model) {
  std::string text;
  WriteText(model, text);
  return text;
}

bool WriteVHM(const Model& model, const std::string& path, Ui& ui, SystemCalls& calls) {
  std::string description;
  try {
    // The text is finished before WriteWholeFile is entered, so a FormatError or lack of memory
    // while building it leaves the file untouched. When the write itself returns false, control
    // falls through to the report below with the description passed to it.
    if (WriteWholeFile(path, VhmText(model), description, calls)) return true;
  } catch (const FormatError& e) {
    description = e.Description;
  } catch (const std::bad_alloc&) {
    description = "Out of memory";
  }
  ReportRuntimeError(ui, "WriteVHM", description);
  return false;
}

}  // namespace kav
