#include "model/vhm_reader.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "model/line_scan.h"
#include "model/strings.h"
#include "platform/files.h"

namespace kav {
namespace {

enum class Section { None, FileInfo, Material, Bone, Mesh, Instance, Unknown };

bool KeyIs(std::string_view key, std::string_view lower) {
  if (key.size() != lower.size()) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    char c = key[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

// A face index or joint number: the nearest whole number, halves to even, within 16 bits.
int16_t ReadIndex(std::string_view text) {
  // Plain digit strings are by far the most common; read them without the float parser.
  size_t i = 0;
  bool negative = false;
  if (!text.empty() && text[0] == '-') {
    negative = true;
    i = 1;
  }
  int32_t value = 0;
  size_t start = i;
  while (i < text.size() && i - start < 6 && text[i] >= '0' && text[i] <= '9')
    value = value * 10 + (text[i++] - '0');
  bool plain =
      i > start &&
      (i == text.size() || (text[i] != '.' && text[i] != 'e' && text[i] != 'E' && text[i] != 'd' &&
                            text[i] != 'D' && (text[i] < '0' || text[i] > '9')));
  double number = plain ? (negative ? -value : value) : std::nearbyint(ReadNumber(text));
  if (!(number >= -32768.0 && number <= 32767.0))
    throw FormatError{"overflow: the index or joint number " + QuoteForMessage(text) +
                      " lies outside -32768 to 32767"};
  return static_cast<int16_t>(number);
}

template <typename T>
T& AppendChecked(List1<T>& list, const char* what) {
  if (list.Count() >= MaxListEntries)
    throw FormatError{std::string("too many ") + what + " (a list holds at most 32767 entries)"};
  return list.Append();
}

// ---- The fast way through the lines that make up nearly all of a large file ----
//
// The mesh body lines " v = (x,y,z),j", " t = (u,v)", " n = (x,y,z)" and
// " f = (a,b,c),(d,e,f),(g,h,i),m", in the shape the writer gives them, are read straight from
// the file's bytes: no blank removal, no splitting, each number read once. A line qualifies
// only when the general reading below would give exactly the same records: blanks only before
// the key and around "=", no quote, brace or tab, numbers in the plain forms that the number
// reader takes whole, indices and joint numbers whole and within 16 bits, room left in the
// lists. Every other line, and every line that would fail, goes the general way.

// The first CR or LF at or after pos (or the end), eight bytes at a time.
size_t LineEnd(std::string_view text, size_t pos) {
  const char* p = text.data() + pos;
  const char* const end = text.data() + text.size();
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
    // Marks the bytes that are zero; marks above a zero byte may be false, the lowest is true,
    // and the lowest byte of a little-endian word comes first in memory.
    auto zeros = [](uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    while (end - p >= 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      const uint64_t hits = zeros(word ^ (kOnes * '\r')) | zeros(word ^ (kOnes * '\n'));
      if (hits) return static_cast<size_t>(p - text.data()) + std::countr_zero(hits) / 8;
      p += 8;
    }
  }
  while (p < end && *p != '\r' && *p != '\n') ++p;
  return static_cast<size_t>(p - text.data());
}

// The records of one kind read in a run of lines (see Reader::RunOf), appended to the mesh
// together rather than one call per line.
constexpr int kBatch = 64;

template <typename T>
void AppendAll(List1<T>& list, const T* values, int n) {
  std::vector<T>& v = list.Raw();
  v.insert(v.end(), values, values + n);
}

template <typename T>
void PresizeList(List1<T>& list, size_t room) {
  if (list.Raw().capacity() < room) list.Reserve(room);
}

template <char Key>
struct Batch;

template <>
struct Batch<'v'> {
  Vec3 Values[kBatch];
  int16_t Joints[kBatch];
  int N = 0;
  static int32_t Count(const Mesh& mesh) { return mesh.VertexCount(); }
  static void Presize(Mesh& mesh, size_t room) {
    PresizeList(mesh.Vertices, room);
    if (mesh.IsSkin) {
      PresizeList(mesh.VertexBones, room);
      PresizeList(mesh.VertexJoints, room);
    }
  }
  void Flush(Mesh& mesh) {
    AppendAll(mesh.Vertices, Values, N);
    if (mesh.IsSkin) {
      std::vector<int16_t>& bones = mesh.VertexBones.Raw();
      bones.resize(bones.size() + static_cast<size_t>(N), 0);
      AppendAll(mesh.VertexJoints, Joints, N);
    }
    N = 0;
  }
};

template <>
struct Batch<'t'> {
  TexCoord Values[kBatch];
  int N = 0;
  static int32_t Count(const Mesh& mesh) { return mesh.TexCoordCount(); }
  static void Presize(Mesh& mesh, size_t room) { PresizeList(mesh.TexCoords, room); }
  void Flush(Mesh& mesh) {
    AppendAll(mesh.TexCoords, Values, N);
    N = 0;
  }
};

template <>
struct Batch<'n'> {
  Vec3 Values[kBatch];
  int N = 0;
  static int32_t Count(const Mesh& mesh) { return mesh.NormalCount(); }
  static void Presize(Mesh& mesh, size_t room) { PresizeList(mesh.Normals, room); }
  void Flush(Mesh& mesh) {
    AppendAll(mesh.Normals, Values, N);
    N = 0;
  }
};

template <>
struct Batch<'f'> {
  Face Values[kBatch];
  int N = 0;
  static int32_t Count(const Mesh& mesh) { return mesh.FaceCount(); }
  static void Presize(Mesh& mesh, size_t room) { PresizeList(mesh.Faces, room); }
  void Flush(Mesh& mesh) {
    AppendAll(mesh.Faces, Values, N);
    N = 0;
  }
};

class Reader {
 public:
  explicit Reader(Model& model) : model_(model) {}

  // Reads the line at pos the fast way when it qualifies (see above) and returns true with
  // lineEnd at its end; returns false, having changed nothing, otherwise.
  // rest: the bytes from pos to the end of the whole text (text may be a piece of it).
  bool FastLine(std::string_view text, size_t pos, size_t rest, size_t& lineEnd) {
    if (!inBlock_ || section_ != Section::Mesh) return false;
    LineScan s{text.data() + pos, text.data() + text.size()};
    s.Blanks();
    if (s.p == s.end) return false;
    const char key = static_cast<char>(*s.p++ | 0x20);  // ASCII letters to lower case
    s.Blanks();
    if (!s.Eat('=')) return false;
    s.Blanks();
    Mesh& mesh = model_.Meshes.Last();
    bool read = false;
    switch (key) {
      case 'v':
        read = Body<'v'>(s, mesh, text, pos, rest);
        break;
      case 't':
        read = Body<'t'>(s, mesh, text, pos, rest);
        break;
      case 'n':
        read = Body<'n'>(s, mesh, text, pos, rest);
        break;
      case 'f':
        read = Body<'f'>(s, mesh, text, pos, rest);
        break;
      default:
        break;
    }
    if (!read) return false;
    lastKey_ = key;
    lineEnd = static_cast<size_t>(s.p - text.data());
    return true;
  }

  // After a line read the fast way, at pos (the start of the next line): the lines that
  // follow with the same key in the writer's own layout (" v = ..."), one after the other in
  // a loop of their kind, each as FastLine would read it, and each with its line end inside
  // the text (a line cut at the end of the text is left to the caller). afterLine(pos) is
  // called after each line with the position after its line end; returns that position of the
  // last line read (pos when none).
  template <typename AfterLine>
  size_t Run(std::string_view text, size_t pos, AfterLine&& afterLine) {
    switch (lastKey_) {
      case 'v':
        return RunOf<'v'>(text, pos, afterLine);
      case 't':
        return RunOf<'t'>(text, pos, afterLine);
      case 'n':
        return RunOf<'n'>(text, pos, afterLine);
      case 'f':
        return RunOf<'f'>(text, pos, afterLine);
      default:
        return pos;
    }
  }

  template <char Key, typename AfterLine>
  size_t RunOf(std::string_view text, size_t pos, AfterLine& afterLine) {
    Mesh& mesh = model_.Meshes.Last();
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin + pos;
    Batch<Key> batch;
    int32_t held = batch.Count(mesh);  // in the mesh's list
    while (end - p > 5 && p[0] == ' ' && p[1] == Key && p[2] == ' ' && p[3] == '=' && p[4] == ' ') {
      LineScan s{p + 5, end};
      if (held + batch.N >= MaxListEntries || !Scan<Key>(s, batch, mesh.MaterialRefCount()) ||
          s.p == end)
        break;
      ++batch.N;
      p = s.p + (*s.p == '\r' && s.p + 1 < end && s.p[1] == '\n' ? 2 : 1);
      afterLine(static_cast<size_t>(p - begin));
      if (batch.N == kBatch) {
        held += batch.N;
        batch.Flush(mesh);
      }
    }
    batch.Flush(mesh);
    return static_cast<size_t>(p - begin);
  }

  // The value of a mesh body line from s (after its "=") into the batch's next record (not
  // counted yet); false when the line does not qualify.
  template <char Key>
  [[gnu::always_inline]] static bool Scan(LineScan& s, Batch<Key>& batch,
                                          int32_t materialRefCount) {
    if constexpr (Key == 'v') {
      double v[3];
      int16_t joint = 0;
      if (!s.Triple(v) || (s.Eat(',') && !s.Index(joint)) || !s.AtLineEnd()) return false;
      batch.Values[batch.N] =
          Vec3{static_cast<float>(v[0]), static_cast<float>(v[2]), -static_cast<float>(v[1])};
      batch.Joints[batch.N] = joint;
    } else if constexpr (Key == 't') {
      double t[2];
      if (!s.Eat('(') || !s.Number(t[0]) || !s.Eat(',') || !s.Number(t[1]) || !s.Eat(')') ||
          !s.AtLineEnd())
        return false;
      batch.Values[batch.N] = TexCoord{static_cast<float>(t[0]), static_cast<float>(t[1])};
    } else if constexpr (Key == 'n') {
      double n[3];
      if (!s.Triple(n) || !s.AtLineEnd()) return false;
      batch.Values[batch.N] =
          Vec3{static_cast<float>(n[0]), static_cast<float>(n[2]), -static_cast<float>(n[1])};
    } else {
      int16_t piece[10];
      if (!s.IndexTriple(piece) || !s.Eat(',') || !s.IndexTriple(piece + 3) || !s.Eat(',') ||
          !s.IndexTriple(piece + 6) || !s.Eat(',') || !s.Index(piece[9]) || !s.AtLineEnd())
        return false;
      Face& f = batch.Values[batch.N];
      for (int c = 0; c < 3; ++c) {
        f.VertexIndex[c] = piece[c];
        f.TexCoordIndex[c] = piece[3 + c];
        f.NormalIndex[c] = piece[6 + c];
      }
      f.MaterialRefIndex = piece[9] <= materialRefCount ? piece[9] : 0;
    }
    return true;
  }

  // A mesh body line from s (after its "="), appended to the mesh when the line qualifies;
  // false, having changed nothing, otherwise. The first line of its kind gives the list its
  // room (see Room).
  template <char Key>
  bool Body(LineScan& s, Mesh& mesh, std::string_view text, size_t pos, size_t rest) {
    Batch<Key> one;
    if (one.Count(mesh) >= MaxListEntries || !Scan<Key>(s, one, mesh.MaterialRefCount()))
      return false;
    one.N = 1;
    if (one.Count(mesh) == 0) one.Presize(mesh, Room(text, pos, rest, s.p));
    one.Flush(mesh);
    return true;
  }

  // Lists are given their room at the first line of their kind, from the length of that line
  // and of the rest of the text: as many entries as the rest holds lines of that length, at
  // most as many as a list may hold. That is the final size for the one large mesh of a
  // creature file and too much for the others, whose room is given back at the end of their
  // block (ShrinkMesh); either way no list grows by copying itself.
  static size_t Room(std::string_view text, size_t pos, size_t rest, const char* lineEnd) {
    const size_t length = static_cast<size_t>(lineEnd - (text.data() + pos)) + 2;
    return std::min<size_t>(MaxListEntries, rest / length + 1);
  }
  template <typename T>
  static void Fit(List1<T>& list) {
    std::vector<T>& v = list.Raw();
    if (v.capacity() - v.size() > v.size() / 8 + 64) v.shrink_to_fit();
  }
  static void ShrinkMesh(Mesh& mesh) {
    Fit(mesh.Vertices);
    Fit(mesh.VertexBones);
    Fit(mesh.VertexJoints);
    Fit(mesh.TexCoords);
    Fit(mesh.Normals);
    Fit(mesh.Faces);
  }

  bool InBlock() const { return inBlock_; }

  void Line(std::string_view line, int32_t lineNumber) {
    if (line.empty()) return;
    if (!inBlock_)
      Header(line, lineNumber);
    else
      Body(line);
  }

  // What the text held as a whole, once every line has been read.
  ReadSummary Summary() const {
    ReadSummary summary = summary_;
    if (inBlock_) {
      summary.EndsInsideBlock = true;
      summary.OpenKeyword = open_.Keyword;
      summary.OpenName = open_.Name;
      summary.OpenLine = open_.Line;
    }
    return summary;
  }

 private:
  // Header and brace lines: tabs count as blanks, as they do inside a block.
  static bool IsBlank(char c) { return c == ' ' || c == '\t'; }

  void Header(std::string_view line, int32_t lineNumber) {
    size_t b = 0, e = line.size();
    while (b < e && IsBlank(line[b])) ++b;
    while (e > b && IsBlank(line[e - 1])) --e;
    if (b == e) return;
    std::string_view trimmed = line.substr(b, e - b);
    size_t cut = 0;
    while (cut < trimmed.size() && !IsBlank(trimmed[cut])) ++cut;
    std::string_view first = trimmed.substr(0, cut);
    std::string_view second;
    if (cut < trimmed.size()) {
      size_t next = cut + 1;
      while (next < trimmed.size() && !IsBlank(trimmed[next])) ++next;
      second = trimmed.substr(cut + 1, next - cut - 1);
    }
    bool known = true;
    if (KeyIs(first, "fileinfo")) {
      section_ = Section::FileInfo;
    } else if (KeyIs(first, "bone")) {
      section_ = Section::Bone;
      AppendChecked(model_.Bones, "bones").Name = Unquote(second);
    } else if (KeyIs(first, "material")) {
      section_ = Section::Material;
      AppendChecked(model_.Materials, "materials").Name = Unquote(second);
    } else if (KeyIs(first, "mesh") || KeyIs(first, "skin")) {
      section_ = Section::Mesh;
      Mesh& mesh = AppendChecked(model_.Meshes, "meshes");
      mesh.Name = Unquote(second);
      mesh.IsSkin = KeyIs(first, "skin");
    } else if (KeyIs(first, "instance")) {
      section_ = Section::Instance;
      AppendChecked(model_.Instances, "instances").Name = Unquote(second);
    } else if (first.front() != '{') {
      // A block under a keyword we do not know is skipped rather than applied to the record
      // read last.
      section_ = Section::Unknown;
      known = false;
    } else {
      known = false;
    }
    if (first.front() != '{') header_ = {LowerAscii(first), Unquote(second), lineNumber, known};
    if (line.find('{') != std::string_view::npos) {
      inBlock_ = true;
      open_ = header_;
      if (open_.Line == 0) open_.Line = lineNumber;  // a brace with no header before it
      if (open_.Known) ++summary_.Blocks;
      header_ = {};
    }
  }

  void Body(std::string_view line) {
    StripBlanksInto(line, stripped_);
    bool closes = line.find('}') != std::string_view::npos;
    if (!stripped_.empty()) {
      std::string_view s = stripped_;
      size_t eq = s.find('=');
      std::string_view key = s.substr(0, eq);
      std::string_view value;
      if (eq != std::string_view::npos) {
        size_t next = s.find('=', eq + 1);
        value = s.substr(eq + 1, next == std::string_view::npos ? next : next - eq - 1);
      }
      Key(key, value, line, closes);
    }
    if (closes) {
      if (section_ == Section::Mesh) ShrinkMesh(model_.Meshes.Last());
      inBlock_ = false;
    }
  }

  void Key(std::string_view key, std::string_view value, std::string_view raw, bool closes) {
    switch (section_) {
      case Section::FileInfo:
        if (KeyIs(key, "formatversion")) model_.FormatVersion = std::string(value);
        break;
      case Section::Material: {
        Material& m = model_.Materials.Last();
        if (KeyIs(key, "colormap"))
          m.ColorMap = Unquote(value);
        else if (KeyIs(key, "opacitymap"))
          m.OpacityMap = Unquote(value);
        else if (KeyIs(key, "bumpmap"))
          m.BumpMap = Unquote(value);
        break;
      }
      case Section::Bone: {
        Bone& bone = model_.Bones.Last();
        if (KeyIs(key, "position"))
          bone.Position = ParseVector(value);
        else if (KeyIs(key, "rotation"))
          bone.Rotation = ParseVector(value);
        else if (!closes) {
          bone.ExtraLines.append(raw);
          bone.ExtraLines.append("\r\n");
        }
        break;
      }
      case Section::Mesh:
        MeshKey(model_.Meshes.Last(), key, value);
        break;
      case Section::Instance: {
        Instance& inst = model_.Instances.Last();
        if (KeyIs(key, "mesh"))
          inst.MeshName = Unquote(value);
        else if (KeyIs(key, "position"))
          inst.Position = ParseVector(value);
        else if (KeyIs(key, "rotation"))
          inst.Rotation = ParseVector(value);
        else if (KeyIs(key, "scale"))
          inst.Scale = ReadFloat(value);
        break;
      }
      case Section::None:
      case Section::Unknown:
        break;
    }
  }

  void MeshKey(Mesh& mesh, std::string_view key, std::string_view value) {
    if (key.size() != 1) return;
    switch (key[0]) {
      case 'v':
      case 'V': {
        Vec3 v = ParseVector(value);
        AppendChecked(mesh.Vertices, "vertices") = v;
        if (mesh.IsSkin) {
          mesh.VertexBones.Append(0);
          mesh.VertexJoints.Append(JointOf(value));
        }
        break;
      }
      case 't':
      case 'T':
        AppendChecked(mesh.TexCoords, "texture coordinates") = ParseTexCoord(value);
        break;
      case 'n':
      case 'N':
        AppendChecked(mesh.Normals, "normals") = ParseVector(value);
        break;
      case 'f':
      case 'F':
        AppendChecked(mesh.Faces, "faces") = ReadFace(value, mesh.MaterialRefCount());
        break;
      case 'm':
      case 'M':
        AppendChecked(mesh.MaterialRefs, "material references").Name = Unquote(value);
        break;
      default:
        break;
    }
  }

  // The joint number: the fourth comma-separated piece, only when there are exactly four.
  static int16_t JointOf(std::string_view value) {
    size_t commas[3];
    size_t count = 0, pos = 0;
    while ((pos = value.find(',', pos)) != std::string_view::npos) {
      if (count == 3) return 0;  // five or more pieces
      commas[count++] = pos++;
    }
    if (count != 3) return 0;
    return ReadIndex(value.substr(commas[2] + 1));
  }

  static Face ReadFace(std::string_view value, int32_t materialRefCount) {
    int16_t piece[10] = {};
    size_t n = 0;
    char buf[64];
    std::string big;
    // Remove the parentheses, then read up to ten comma-separated pieces.
    std::string_view text;
    if (value.size() <= sizeof buf) {
      size_t len = 0;
      for (char c : value)
        if (c != '(' && c != ')') buf[len++] = c;
      text = std::string_view(buf, len);
    } else {
      for (char c : value)
        if (c != '(' && c != ')') big.push_back(c);
      text = big;
    }
    size_t start = 0;
    while (n < 10 && start <= text.size()) {
      size_t comma = text.find(',', start);
      size_t end = comma == std::string_view::npos ? text.size() : comma;
      piece[n++] = ReadIndex(text.substr(start, end - start));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    Face f;
    for (int c = 0; c < 3; ++c) {
      f.VertexIndex[c] = piece[c];
      f.TexCoordIndex[c] = piece[3 + c];
      f.NormalIndex[c] = piece[6 + c];
    }
    if (piece[9] <= materialRefCount) f.MaterialRefIndex = piece[9];
    return f;
  }

  // The header line that the next block belongs to, and that of the block being read.
  struct HeaderLine {
    std::string Keyword, Name;
    int32_t Line = 0;
    bool Known = false;
  };

  Model& model_;
  char lastKey_ = 0;  // of the last line read the fast way
  Section section_ = Section::None;
  bool inBlock_ = false;
  std::string stripped_;
  HeaderLine header_, open_;
  ReadSummary summary_;
};

// Builds, for each joint number, the last bone of one kind that carries it.
struct JointTable {
  std::vector<int16_t> last = std::vector<int16_t>(65536, 0);
  int16_t Find(int16_t joint) const { return last[static_cast<size_t>(joint + 32768)]; }
};

// The progress display moves after every line, but the reporter is handed only
// the positions at which its percentage text changes: at every other line it would work out
// the same text again and show nothing new. The reporter sees the same positions at the same
// lines where its display changes, and the same last position, as with a call after every line.
class ProgressPacer {
 public:
  ProgressPacer(Reporter* report, size_t textSize)
      : report_(report), limit_(static_cast<int32_t>(textSize & ~size_t{127})) {}

  void Line(size_t pos) {
    if (!report_) return;
    const int32_t done = static_cast<int32_t>(pos & ~size_t{127});
    last_ = done;
    if (done == handed_ || done < next_) return;
    report_->SetProgress(done);
    handed_ = done;
    next_ = NextChange(done);
  }

  void End() {
    if (report_ && last_ != handed_) report_->SetProgress(last_);
  }

  // No position before this one hands the reporter anything: a run of lines may call Line only
  // from there on, and once more at its end.
  size_t Watch() const { return report_ ? static_cast<size_t>(next_) : SIZE_MAX; }

 private:
  std::string Text(int32_t position) const {
    return Reporter::PercentText(position, report_->ProgressMaximum());
  }

  // The first multiple of 128 after `from`, up to the end of the text, whose percentage text
  // differs from that of `from`; past the end when there is none. The percentage grows with
  // the position, so a search between a known same and a known different position finds it;
  // a first guess one percent further on usually settles it in two looks.
  int32_t NextChange(int32_t from) const {
    const std::string now = Text(from);
    if (from >= limit_ || Text(limit_) == now) return INT32_MAX;
    int32_t same = from, differs = limit_;
    int percent = 0;
    std::from_chars(now.data(), now.data() + now.size(), percent);
    const double guess = (percent + 0.5) / 100.0 * report_->ProgressMaximum();
    if (guess > from && guess < limit_) {
      const int32_t at = (static_cast<int32_t>(guess) + 127) & ~127;
      if (at > same && at < differs) (Text(at) == now ? same : differs) = at;
      if (differs - 128 > same) {
        if (Text(differs - 128) == now)
          same = differs - 128;
        else
          differs -= 128;
      }
    }
    while (differs - same > 128) {
      const int32_t mid = same + (differs - same) / 256 * 128;
      (Text(mid) == now ? same : differs) = mid;
    }
    return differs;
  }

  Reporter* report_;
  int32_t limit_;
  int32_t handed_ = -1;  // the last position the reporter was given
  int32_t next_ = 0;     // no position before this one changes what it shows
  int32_t last_ = -1;
};

}  // namespace

std::string IncompleteFileText(const ReadSummary& summary) {
  if (summary.Blocks == 0) return "The file holds no model blocks.";
  if (!summary.EndsInsideBlock) return {};
  return "The file ends inside the block of " + summary.OpenKeyword + " " +
         QuoteForMessage(summary.OpenName) + " that starts on line " +
         std::to_string(summary.OpenLine) + "; the rest of the model is missing.";
}

namespace {

// Reads a text that is handed over in pieces, each ending at a line end (never between the CR
// and the LF of one) or at the end of the text.
class PieceReader {
 public:
  PieceReader(Model& model, size_t textSize, Reporter* progress)
      : reader_(model), pacer_(progress, textSize), textSize_(textSize) {}

  // The lines of piece, which begins at byte offset of the whole text.
  void Lines(std::string_view piece, size_t offset) {
    size_t pos = 0;
    // Editors that save UTF-8 put a byte-order mark before the first line; it is no part of
    // the first header's keyword.
    if (offset == 0 && piece.starts_with("\xEF\xBB\xBF")) pos = 3;
    // A last line with no line end inside a block was cut in the middle: its numbers may be
    // cut short too, so it is not read at all (the file is reported as ending in the block).
    size_t cutLine = std::string_view::npos;
    if (offset + piece.size() == textSize_ && !piece.empty() && piece.back() != '\n' &&
        piece.back() != '\r') {
      const size_t lastEnd = piece.find_last_of("\r\n");
      cutLine = lastEnd == std::string_view::npos ? 0 : lastEnd + 1;
    }
    while (pos < piece.size()) {
      if (pos == cutLine && reader_.InBlock() && piece.find('}', pos) == std::string_view::npos) {
        ++lineNumber_;
        pacer_.Line(offset + piece.size());
        break;
      }
      ++lineNumber_;
      size_t end = 0;
      const size_t at = offset + pos;
      bool fast = false;
      try {
        fast = reader_.FastLine(piece, pos, textSize_ > at ? textSize_ - at : 0, end);
        if (!fast) {
          end = LineEnd(piece, pos);
          reader_.Line(piece.substr(pos, end - pos), lineNumber_);
        }
      } catch (FormatError& e) {
        e.Description = "Line " + std::to_string(lineNumber_) + ": " + e.Description;
        throw;
      }
      pos = end;
      if (pos < piece.size()) {
        if (piece[pos] == '\r' && pos + 1 < piece.size() && piece[pos + 1] == '\n')
          pos += 2;
        else
          pos += 1;
      }
      pacer_.Line(offset + pos);
      if (fast) {
        size_t watch = pacer_.Watch();
        const size_t runEnd = reader_.Run(piece, pos, [&](size_t next) {
          ++lineNumber_;
          if (offset + next >= watch) {
            pacer_.Line(offset + next);
            watch = pacer_.Watch();
          }
        });
        if (runEnd != pos) {
          pos = runEnd;
          pacer_.Line(offset + pos);
        }
      }
    }
  }

  ReadSummary Finish() {
    pacer_.End();
    return reader_.Summary();
  }

 private:
  Reader reader_;
  ProgressPacer pacer_;
  size_t textSize_;
  int32_t lineNumber_ = 0;
};

}  // namespace

ReadSummary ReadVhmText(Model& model, std::string_view text, Reporter* progress) {
  PieceReader reader(model, text.size(), progress);
  reader.Lines(text, 0);
  return reader.Finish();
}

namespace {

// Reads the file piece by piece: the whole file is never held, only a piece that stays in the
// processor's cache, and the model's lists are the only memory the load adds.
ReadSummary ReadVhmFile(Model& model, const std::string& path, Reporter& report,
                        bool& progressShown) {
  std::optional<PieceReader> reader;
  std::string error;
  const bool ok = ReadFileInPieces(
      path,
      [&](size_t size) {
        report.SetStatus("toolhelp", "Loading geometry...");
        report.StartProgress(static_cast<int32_t>(std::min<size_t>(size, 0x7fffffff)));
        progressShown = true;
        reader.emplace(model, size, &report);
      },
      [&](std::string_view piece, size_t offset) { reader->Lines(piece, offset); }, error);
  if (!ok) throw FormatError{error};
  return reader->Finish();
}

}  // namespace

void ResolveModel(Model& model, Reporter* report) {
  if (report) report->SetStatus("toolhelp", "Verifying shadow bones...");
  for (Bone& bone : model.Bones)
    if (ContainsIgnoringCase(bone.Name, "$j$")) bone.IsShadow = true;

  if (report) report->SetStatus("toolhelp", "Verifying meshes...");
  // Last material of each name, last skin and shadow bone of each joint number: the passes
  // below try every candidate and keep the last match, which these tables give at once.
  // A bone whose number was rounded from a fraction ("Spine.1") takes only the numbers that no
  // bone of its skeleton carries as written: a file that assigned vertices to both gave them
  // the same number, and they stay with the bone that has always owned it.
  JointTable skinBones, shadowBones;
  for (bool rounded : {true, false})
    for (int32_t k = 1; k <= model.BoneCount(); ++k) {
      const Bone& bone = model.Bones[k];
      if (JointNumberIsRounded(bone.Name) != rounded) continue;
      JointTable& table = bone.IsShadow ? shadowBones : skinBones;
      table.last[static_cast<size_t>(JointNumber(bone.Name) + 32768)] = static_cast<int16_t>(k);
    }

  for (int32_t i = 1; i <= model.MeshCount(); ++i) {
    Mesh& mesh = model.Meshes[i];
    for (MaterialRef& ref : mesh.MaterialRefs)
      for (int32_t k = model.MaterialCount(); k >= 1; --k)
        if (model.Materials[k].Name == ref.Name) {
          ref.MaterialIndex = k;
          break;
        }
    if (!mesh.IsSkin) continue;
    if (mesh.Name.find('$') == std::string::npos)
      model.SkinMesh = static_cast<int16_t>(i);
    else
      model.ShadowMesh = static_cast<int16_t>(i);

    bool useSkin = i == model.SkinMesh, useShadow = i == model.ShadowMesh;
    int32_t n = std::min(mesh.VertexJoints.Count(), mesh.VertexBones.Count());
    for (int32_t j = 1; j <= n; ++j) {
      int16_t joint = mesh.VertexJoints[j];
      int16_t a = useSkin ? skinBones.Find(joint) : 0;
      int16_t b = useShadow ? shadowBones.Find(joint) : 0;
      int16_t bone = std::max(a, b);
      if (bone != 0) mesh.VertexBones[j] = bone;
    }
  }
  if (model.SkinMesh == 0 && model.MeshCount() == 1) model.SkinMesh = 1;
}

bool LoadVHM(Model& model, const std::string& path, LoadServices services) {
  Reporter& report = services.Report;
  bool progressShown = false;
  const int32_t materials = model.MaterialCount(), bones = model.BoneCount(),
                meshes = model.MeshCount(), instances = model.InstanceCount();
  try {
    const ReadSummary summary = ReadVhmFile(model, path, report, progressShown);
    const std::string incomplete = IncompleteFileText(summary);
    report.EndProgress();
    progressShown = false;
    if (summary.Blocks == 0) {
      // Prose that begins a line with "bone" or "skin" (a README) gave records that no block
      // backs: nothing of it is a model, so they go, and no later step asks about them.
      model.Materials.Resize(materials);
      model.Bones.Resize(bones);
      model.Meshes.Resize(meshes);
      model.Instances.Resize(instances);
    }

    if (services.Incomplete) *services.Incomplete = incomplete;
    if (services.Summary) *services.Summary = summary;
    if (!incomplete.empty()) {
      // What is there stays loaded, but a model that is smaller than its file meant must not
      // pass for a whole one. Said first: what the later steps find missing (an instance, a
      // texture) follows from the cut.
      report.LogLine(incomplete);
      if (services.BoxForIncomplete)
        services.Dialogs.MessageBox(incomplete, MsgIcon::Exclamation, MsgButtons::Ok);
    }
    if (summary.Blocks == 0) {
      report.SetStatus("toolhelp", "Ready...");
      return true;
    }
    LoadTextures(model, path, report, services.Textures);
    ResolveModel(model, &report);
    services.Selector.SelectSkinMesh(model.SkinMesh);
    services.Selector.SelectShadowMesh(model.ShadowMesh);
    report.SetStatus("toolhelp", "Ready...");
    return true;
  } catch (const FormatError& e) {
    if (progressShown) report.EndProgress();
    ReportRuntimeError(services.Dialogs, "LoadVHM", e.Description);
  } catch (const std::bad_alloc&) {
    if (progressShown) report.EndProgress();
    ReportRuntimeError(services.Dialogs, "LoadVHM", "Out of memory");
  } catch (const std::exception& e) {
    if (progressShown) report.EndProgress();
    ReportRuntimeError(services.Dialogs, "LoadVHM", e.what());
  }
  return false;
}

}  // namespace kav
