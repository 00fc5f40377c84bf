#include "model/vhm_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "model/strings.h"
#include "platform/whole_file.h"

namespace kav {
namespace {

constexpr std::string_view kEol = "\r\n";

void AppendInt(std::string& out, int32_t value) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

// Writes a held vector in the file frame: (x, -z, y).
void AppendTriple(std::string& out, const Vec3& v) {
  out.push_back('(');
  AppendNumber(out, v.x);
  out.push_back(',');
  AppendNumber(out, -v.z);
  out.push_back(',');
  AppendNumber(out, v.y);
}

void AppendIndexTriple(std::string& out, const std::array<int16_t, 3>& t) {
  AppendInt(out, t[0]);
  out.push_back(',');
  AppendInt(out, t[1]);
  out.push_back(',');
  AppendInt(out, t[2]);
}

void Header(std::string& out, std::string_view keyword, std::string_view name) {
  out.append(keyword);
  out.append(" \"");
  out.append(name);
  out.append("\"\r\n{\r\n");
}

void EndBlock(std::string& out) { out.append("}\r\n\r\n"); }

void QuotedKey(std::string& out, std::string_view key, std::string_view value) {
  out.push_back(' ');
  out.append(key);
  out.append(" = \"");
  out.append(value);
  out.append("\"\r\n");
}

void TripleKey(std::string& out, std::string_view key, const Vec3& v) {
  out.push_back(' ');
  out.append(key);
  out.append(" = ");
  AppendTriple(out, v);
  out.append(")\r\n");
}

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

void WriteMesh(std::string& out, const Model& model, int32_t index,
               const std::vector<std::string>& jointTexts) {
  const Mesh& mesh = model.Meshes[index];
  CheckLength(mesh.MaterialRefs, "material references");
  CheckLength(mesh.Vertices, "vertices");
  CheckLength(mesh.TexCoords, "texture coordinates");
  CheckLength(mesh.Normals, "normals");
  CheckLength(mesh.Faces, "faces");
  const bool asSkin = mesh.IsSkin && (index == model.SkinMesh || index == model.ShadowMesh);
  Header(out, asSkin ? "skin" : "mesh", mesh.Name);
  for (const MaterialRef& ref : mesh.MaterialRefs) QuotedKey(out, "m", ref.Name);
  for (int32_t v = 1; v <= mesh.VertexCount(); ++v) {
    CheckFinite(mesh.Vertices[v],
                [&] { return "vertex " + std::to_string(v) + " of " + Named("mesh", mesh.Name); });
    out.append(" v = ");
    AppendTriple(out, mesh.Vertices[v]);
    if (asSkin) {
      const int16_t* bone = mesh.VertexBones.At(v);
      out.append("),");
      if (bone && model.IsValidBone(*bone))
        out.append(jointTexts[static_cast<size_t>(*bone)]);
      else
        out.append("-1");
      out.append(kEol);
    } else {
      out.append(")\r\n");
    }
  }
  for (int32_t i = 1; i <= mesh.TexCoordCount(); ++i) {
    const TexCoord& t = mesh.TexCoords[i];
    auto what = [&] {
      return "texture coordinate " + std::to_string(i) + " of " + Named("mesh", mesh.Name);
    };
    CheckFinite(t.u, what);
    CheckFinite(t.v, what);
    out.append(" t = (");
    AppendNumber(out, t.u);
    out.push_back(',');
    AppendNumber(out, t.v);
    out.append(")\r\n");
  }
  for (int32_t i = 1; i <= mesh.NormalCount(); ++i) {
    CheckFinite(mesh.Normals[i],
                [&] { return "normal " + std::to_string(i) + " of " + Named("mesh", mesh.Name); });
    TripleKey(out, "n", mesh.Normals[i]);
  }
  for (const Face& f : mesh.Faces) {
    out.append(" f = (");
    AppendIndexTriple(out, f.VertexIndex);
    out.append("),(");
    AppendIndexTriple(out, f.TexCoordIndex);
    out.append("),(");
    AppendIndexTriple(out, f.NormalIndex);
    out.append("),");
    AppendInt(out, f.MaterialRefIndex);
    out.append(kEol);
  }
  EndBlock(out);
}

size_t EstimateSize(const Model& model) {
  size_t n = 256;
  for (const Mesh& m : model.Meshes)
    n += 40u * static_cast<size_t>(m.VertexCount() + m.NormalCount()) +
         24u * static_cast<size_t>(m.TexCoordCount()) + 48u * static_cast<size_t>(m.FaceCount());
  return n + 128u * static_cast<size_t>(model.BoneCount() + model.MaterialCount() +
                                        model.InstanceCount());
}

}  // namespace

std::string VhmText(const Model& model) {
  CheckLength(model.Materials, "materials");
  CheckLength(model.Bones, "bones");
  CheckLength(model.Meshes, "meshes");
  CheckLength(model.Instances, "instances");

  std::string out;
  out.reserve(EstimateSize(model));
  out.append("fileinfo\r\n{\r\n formatversion = 1.0.2\r\n}\r\n\r\n");

  for (const Material& m : model.Materials) {
    Header(out, "material", m.Name);
    if (!m.ColorMap.empty()) QuotedKey(out, "colormap", m.ColorMap);
    if (!m.OpacityMap.empty()) QuotedKey(out, "opacitymap", m.OpacityMap);
    if (!m.BumpMap.empty()) QuotedKey(out, "bumpmap", m.BumpMap);
    EndBlock(out);
  }

  // The joint number written for a vertex is that of its bone, a whole number the reader maps
  // back to the bone; work each text out once.
  std::vector<std::string> jointTexts(static_cast<size_t>(model.BoneCount()) + 1);
  for (int32_t k = 1; k <= model.BoneCount(); ++k) {
    const Bone& b = model.Bones[k];
    jointTexts[static_cast<size_t>(k)] = std::to_string(JointNumber(b.Name));
    CheckFinite(b.Position, [&] { return "the position of " + Named("bone", b.Name); });
    CheckFinite(b.Rotation, [&] { return "the rotation of " + Named("bone", b.Name); });
    Header(out, "bone", b.Name);
    TripleKey(out, "position", b.Position);
    TripleKey(out, "rotation", b.Rotation);
    if (!b.ExtraLines.empty()) {
      out.append(b.ExtraLines);
      out.append(kEol);
    }
    EndBlock(out);
  }

  for (int32_t i = 1; i <= model.MeshCount(); ++i) WriteMesh(out, model, i, jointTexts);

  for (const Instance& inst : model.Instances) {
    CheckFinite(inst.Position, [&] { return "the position of " + Named("instance", inst.Name); });
    CheckFinite(inst.Rotation, [&] { return "the rotation of " + Named("instance", inst.Name); });
    CheckFinite(inst.Scale, [&] { return "the scale of " + Named("instance", inst.Name); });
    Header(out, "instance", inst.Name);
    QuotedKey(out, "mesh", inst.MeshName);
    TripleKey(out, "position", inst.Position);
    TripleKey(out, "rotation", inst.Rotation);
    out.append(" scale = ");
    AppendNumber(out, inst.Scale);
    out.append(kEol);
    EndBlock(out);
  }
  return out;
}

bool WriteVHM(const Model& model, const std::string& path, Ui& ui, SystemCalls& calls) {
  std::string description;
  try {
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
