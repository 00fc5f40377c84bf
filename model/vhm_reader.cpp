#include "model/vhm_reader.h"

#include <cmath>
#include <cstring>
#include <vector>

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
  bool plain = i > start && (i == text.size() || (text[i] != '.' && text[i] != 'e' &&
                                                   text[i] != 'E' && text[i] != 'd' &&
                                                   text[i] != 'D' && (text[i] < '0' || text[i] > '9')));
  double number = plain ? (negative ? -value : value) : std::nearbyint(ReadNumber(text));
  if (!(number >= -32768.0 && number <= 32767.0))
    throw FormatError{"overflow: the index or joint number \"" + std::string(text) +
                      "\" lies outside -32768 to 32767"};
  return static_cast<int16_t>(number);
}

template <typename T>
T& AppendChecked(List1<T>& list, const char* what) {
  if (list.Count() >= MaxListEntries)
    throw FormatError{std::string("too many ") + what + " (a list holds at most 32767 entries)"};
  return list.Append();
}

class Reader {
 public:
  explicit Reader(Model& model) : model_(model) {}

  void Line(std::string_view line) {
    if (line.empty()) return;
    if (!inBlock_) Header(line);
    else Body(line);
  }

 private:
  void Header(std::string_view line) {
    size_t b = line.find_first_not_of(' ');
    if (b == std::string_view::npos) return;
    size_t e = line.find_last_not_of(' ');
    std::string_view trimmed = line.substr(b, e - b + 1);
    size_t space = trimmed.find(' ');
    std::string_view first = trimmed.substr(0, space);
    std::string_view second;
    if (space != std::string_view::npos) {
      size_t next = trimmed.find(' ', space + 1);
      second = trimmed.substr(space + 1, next == std::string_view::npos ? next : next - space - 1);
    }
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
    } else if (first != "{") {
      // A block under a keyword we do not know is skipped rather than applied to the record
      // read last.
      section_ = Section::Unknown;
    }
    if (line.find('{') != std::string_view::npos) inBlock_ = true;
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
    if (closes) inBlock_ = false;
  }

  void Key(std::string_view key, std::string_view value, std::string_view raw, bool closes) {
    switch (section_) {
      case Section::FileInfo:
        if (KeyIs(key, "formatversion")) model_.FormatVersion = std::string(value);
        break;
      case Section::Material: {
        Material& m = model_.Materials.Last();
        if (KeyIs(key, "colormap")) m.ColorMap = Unquote(value);
        else if (KeyIs(key, "opacitymap")) m.OpacityMap = Unquote(value);
        else if (KeyIs(key, "bumpmap")) m.BumpMap = Unquote(value);
        break;
      }
      case Section::Bone: {
        Bone& bone = model_.Bones.Last();
        if (KeyIs(key, "position")) bone.Position = ParseVector(value);
        else if (KeyIs(key, "rotation")) bone.Rotation = ParseVector(value);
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
        if (KeyIs(key, "mesh")) inst.MeshName = Unquote(value);
        else if (KeyIs(key, "position")) inst.Position = ParseVector(value);
        else if (KeyIs(key, "rotation")) inst.Rotation = ParseVector(value);
        else if (KeyIs(key, "scale")) inst.Scale = static_cast<float>(ReadNumber(value));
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

  Model& model_;
  Section section_ = Section::None;
  bool inBlock_ = false;
  std::string stripped_;
};

// Builds, for each joint number, the last bone of one kind that carries it.
struct JointTable {
  std::vector<int16_t> last = std::vector<int16_t>(65536, 0);
  int16_t Find(int16_t joint) const { return last[static_cast<size_t>(joint + 32768)]; }
};

}  // namespace

void ReadVhmText(Model& model, std::string_view text, Reporter* progress) {
  Reader reader(model);
  size_t pos = 0;
  int32_t lineNumber = 0;
  int32_t shown = -1;
  while (pos < text.size()) {
    size_t end = pos;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    std::string_view line = text.substr(pos, end - pos);
    size_t next = end;
    if (next < text.size()) {
      if (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') next += 2;
      else next += 1;
    }
    ++lineNumber;
    try {
      reader.Line(line);
    } catch (FormatError& e) {
      e.Description = "Line " + std::to_string(lineNumber) + ": " + e.Description;
      throw;
    }
    pos = next;
    if (progress) {
      int32_t done = static_cast<int32_t>(pos & ~static_cast<size_t>(127));
      if (done != shown) {
        shown = done;
        progress->SetProgress(done);
      }
    }
  }
}

void ResolveModel(Model& model, Reporter* report) {
  if (report) report->SetStatus("toolhelp", "Verifying shadow bones...");
  for (Bone& bone : model.Bones)
    if (ContainsIgnoringCase(bone.Name, "$j$")) bone.IsShadow = true;

  if (report) report->SetStatus("toolhelp", "Verifying meshes...");
  // Last material of each name, last skin and shadow bone of each whole joint number: the
  // passes below try every candidate and keep the last match, which these tables give at once.
  JointTable skinBones, shadowBones;
  for (int32_t k = 1; k <= model.BoneCount(); ++k) {
    double joint = JointNumber(model.Bones[k].Name);
    if (joint != std::nearbyint(joint) || joint < -32768 || joint > 32767) continue;
    JointTable& table = model.Bones[k].IsShadow ? shadowBones : skinBones;
    table.last[static_cast<size_t>(static_cast<int>(joint) + 32768)] = static_cast<int16_t>(k);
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
    if (mesh.Name.find('$') == std::string::npos) model.SkinMesh = static_cast<int16_t>(i);
    else model.ShadowMesh = static_cast<int16_t>(i);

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
  try {
    std::string text, error;
    if (!ReadWholeFile(path, text, error)) throw FormatError{error};
    report.SetStatus("toolhelp", "Loading geometry...");
    report.StartProgress(static_cast<int32_t>(std::min<size_t>(text.size(), 0x7fffffff)));
    progressShown = true;
    ReadVhmText(model, text, &report);
    report.EndProgress();
    progressShown = false;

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
