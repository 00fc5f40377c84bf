#include "interchange/gltf_import.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>

#include "interchange/gltf_export.h"
#include "interchange/gltf_files.h"
#include "model/latin1.h"
#include "interchange/short_text.h"
#include "model/strings.h"
#include "platform/files.h"
#include "weights/position_match.h"

namespace kav {
namespace {

// A problem with the file's content, told to the user as it is.
class ImportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr size_t MaxAccessorElements = 1024 * 1024;

// Joints are unsigned bytes or shorts in a glTF file.
inline constexpr double kMaxJointNumber = 65535;

// A number as read from the file, in the shortest form of the float it was stored as.
std::string JointText(double value) {
  char text[32];
  const bool fits = !(std::fabs(value) > std::numeric_limits<float>::max());
  const float stored = fits ? static_cast<float>(value) : 0.0f;
  const auto end = fits && static_cast<double>(stored) == value
                       ? std::to_chars(text, text + sizeof text, stored).ptr
                       : std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// The importer needs no pixels; pictures are left undecoded.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
  return true;
}

const tinygltf::Accessor& AccessorAt(const tinygltf::Model& gltf, int index) {
  if (index < 0 || index >= static_cast<int>(gltf.accessors.size()))
    throw ImportError("an attribute names an accessor the file does not have");
  return gltf.accessors[index];
}

// Every element of an accessor as numbers (normalised integers scaled to 0..1), with every
// offset checked against the buffer; an accessor without a buffer view is all zeros.
std::vector<double> ReadAccessor(const tinygltf::Model& gltf, int index, int wantType,
                                 size_t& components) {
  const tinygltf::Accessor& a = AccessorAt(gltf, index);
  if (a.type != wantType) throw ImportError("an attribute has the wrong element type");
  if (a.sparse.isSparse) throw ImportError("sparse accessors are not read");
  components = static_cast<size_t>(tinygltf::GetNumComponentsInType(a.type));
  const int size = tinygltf::GetComponentSizeInBytes(a.componentType);
  if (size <= 0) throw ImportError("an accessor has an unknown component type");
  // No model mesh has more than 32767 vertices; a few corners each is all a file can mean, and
  // an accessor without a buffer view must not make a file of a few bytes ask for gigabytes.
  if (a.count > MaxAccessorElements) throw ImportError("an accessor is too long");
  if (a.bufferView < 0) return std::vector<double>(a.count * components, 0.0);
  if (a.bufferView >= static_cast<int>(gltf.bufferViews.size()))
    throw ImportError("an accessor names a buffer view the file does not have");
  const tinygltf::BufferView& view = gltf.bufferViews[a.bufferView];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(gltf.buffers.size()))
    throw ImportError("a buffer view names a buffer the file does not have");
  const std::vector<unsigned char>& data = gltf.buffers[view.buffer].data;
  const size_t element = components * static_cast<size_t>(size);
  const size_t stride = view.byteStride ? view.byteStride : element;
  // Every offset is checked before anything is taken, so no size written in the file can ask
  // for more memory than the file holds.
  if (stride > 252) throw ImportError("a buffer view has a stride above 252 bytes");
  if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset)
    throw ImportError("an accessor reaches past the end of its buffer");
  if (a.count > 0 && (a.byteOffset > view.byteLength ||
                      (a.count - 1) * stride + element > view.byteLength - a.byteOffset))
    throw ImportError("an accessor reaches past the end of its buffer");
  std::vector<double> out(a.count * components, 0.0);
  const unsigned char* base = data.data() + view.byteOffset + a.byteOffset;
  for (size_t i = 0; i < a.count; ++i)
    for (size_t c = 0; c < components; ++c) {
      const unsigned char* p = base + i * stride + c * static_cast<size_t>(size);
      double value = 0;
      switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
          float f;
          std::memcpy(&f, p, 4);
          value = f;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
          value = *p;
          if (a.normalized) value /= 255.0;
          break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          uint16_t s;
          std::memcpy(&s, p, 2);
          value = a.normalized ? s / 65535.0 : s;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
          uint32_t u;
          std::memcpy(&u, p, 4);
          value = u;
          break;
        }
        default:
          throw ImportError("an attribute has a component type it may not have");
      }
      out[i * components + c] = value;
    }
  return out;
}

// The glTF vertices of one skinned mesh: the attribute sets of its primitives in order, each
// set once (primitives that share their attributes share their vertices).
struct GltfVertices {
  std::vector<Vec3> Positions;
  std::vector<int> Joint;  // the winning joint index, -1 when every weight is zero
};

// A vertex takes its joints from at most this many sets of four (JOINTS_0 to JOINTS_7).
inline constexpr int MaxJointSets = 8;

// The position accessor of each attribute set of the mesh, each once.
std::vector<int> PositionSets(const tinygltf::Mesh& mesh) {
  std::vector<int> sets;
  for (const tinygltf::Primitive& p : mesh.primitives) {
    auto position = p.attributes.find("POSITION");
    if (position != p.attributes.end() &&
        std::find(sets.begin(), sets.end(), position->second) == sets.end())
      sets.push_back(position->second);
  }
  return sets;
}

// How many vertices the mesh's primitives hold together, counted no further than limit + 1.
size_t VertexTotal(const tinygltf::Model& gltf, const tinygltf::Mesh& mesh, size_t limit) {
  size_t total = 0;
  for (int set : PositionSets(mesh)) {
    const size_t count = AccessorAt(gltf, set).count;
    if (count > limit - total) return limit + 1;
    total += count;
  }
  return total;
}

GltfVertices ReadVertices(const tinygltf::Model& gltf, const tinygltf::Mesh& mesh) {
  GltfVertices out;
  std::vector<int> seen;
  for (const tinygltf::Primitive& p : mesh.primitives) {
    auto position = p.attributes.find("POSITION");
    if (position == p.attributes.end()) continue;
    if (std::find(seen.begin(), seen.end(), position->second) != seen.end()) continue;
    seen.push_back(position->second);
    const size_t expected = AccessorAt(gltf, position->second).count;
    size_t n = 0;
    const std::vector<double> pos = ReadAccessor(gltf, position->second, TINYGLTF_TYPE_VEC3, n);
    const size_t count = pos.size() / 3;
    std::vector<double> best(count, 0.0);
    std::vector<int> joint(count, -1);
    for (int set = 0;; ++set) {
      auto j = p.attributes.find("JOINTS_" + std::to_string(set));
      auto w = p.attributes.find("WEIGHTS_" + std::to_string(set));
      if (j == p.attributes.end() || w == p.attributes.end()) break;
      if (set == MaxJointSets)
        throw ImportError("a primitive has more than " + std::to_string(MaxJointSets) +
                          " sets of joints and weights");
      // Checked before reading, so that a long accessor beside a short one takes no memory.
      if (AccessorAt(gltf, j->second).count != expected ||
          AccessorAt(gltf, w->second).count != expected)
        throw ImportError("the joints or weights of a primitive do not match its positions");
      size_t jc = 0, wc = 0;
      const std::vector<double> joints = ReadAccessor(gltf, j->second, TINYGLTF_TYPE_VEC4, jc);
      const std::vector<double> weights = ReadAccessor(gltf, w->second, TINYGLTF_TYPE_VEC4, wc);
      if (joints.size() != count * 4 || weights.size() != count * 4)
        throw ImportError("the joints or weights of a primitive do not match its positions");
      for (size_t v = 0; v < count; ++v)
        for (size_t c = 0; c < 4; ++c) {
          const double weight = weights[v * 4 + c];
          if (!(weight > 0)) continue;
          // Joints are stored as whole numbers; anything else (a file that stores them as
          // floats, say) names no joint and would not even fit an int.
          const double value = joints[v * 4 + c];
          if (!(value >= 0 && value <= kMaxJointNumber) || value != std::floor(value))
            throw ImportError("a vertex names joint " + JointText(value) +
                              ", which is not a joint number");
          const int index = static_cast<int>(value);
          if (weight > best[v] || (weight == best[v] && index < joint[v])) {
            best[v] = weight;
            joint[v] = index;
          }
        }
    }
    for (size_t v = 0; v < count; ++v) {
      // Back into the held frame (the half turn undoes itself).
      out.Positions.push_back(
          FacingPlusZ(Vec3{static_cast<float>(pos[v * 3]), static_cast<float>(pos[v * 3 + 1]),
                           static_cast<float>(pos[v * 3 + 2])}));
      out.Joint.push_back(joint[v]);
    }
  }
  return out;
}

// The node with a skin whose mesh is named like the edited mesh; else the first with a skin
// whose mesh is named like no other mesh of the model (files of other packages name their
// meshes as they like). A skinned mesh named like another mesh of the model (the skin, when
// the shadow skin is edited) is that mesh, not the edited one: it is only kept in `other`.
struct SkinnedNodes {
  const tinygltf::Node* Match = nullptr;
  const tinygltf::Node* Other = nullptr;
};

SkinnedNodes FindSkinnedNode(const tinygltf::Model& gltf, const Model& model, int32_t mesh) {
  SkinnedNodes found;
  const tinygltf::Node* first = nullptr;
  for (const tinygltf::Node& node : gltf.nodes) {
    if (node.skin < 0 || node.skin >= static_cast<int>(gltf.skins.size()) || node.mesh < 0 ||
        node.mesh >= static_cast<int>(gltf.meshes.size()))
      continue;
    const std::optional<std::string> name = Utf8ToLatin1(gltf.meshes[node.mesh].name);
    if (name == model.Meshes[mesh].Name) {
      found.Match = &node;
      return found;
    }
    bool another = false;
    for (int32_t m = 1; name && m <= model.MeshCount(); ++m)
      if (m != mesh && model.Meshes[m].Name == *name) another = true;
    if (another) {
      if (!found.Other) found.Other = &node;
    } else if (!first) {
      first = &node;
    }
  }
  found.Match = first;
  return found;
}

// The bone each joint of the skin names; -1 for a joint whose name matches no bone.
std::vector<int> JointBones(const tinygltf::Model& gltf, const tinygltf::Skin& skin,
                            const Model& model, std::vector<std::string>& names) {
  std::map<std::string, int> boneOf;
  for (int32_t b = model.BoneCount(); b >= 1; --b) boneOf[model.Bones[b].Name] = b;
  std::vector<int> bones;
  for (int node : skin.joints) {
    std::string name = node >= 0 && node < static_cast<int>(gltf.nodes.size())
                           ? gltf.nodes[node].name
                           : std::string();
    names.push_back(name);
    std::optional<std::string> latin = Utf8ToLatin1(name);
    auto found = latin ? boneOf.find(*latin) : boneOf.end();
    if (found != boneOf.end())
      bones.push_back(found->second);
    else if (name == UnassignedJointName)
      bones.push_back(0);
    else
      bones.push_back(-1);
  }
  return bones;
}

// The reader's complaint, kept short: its first line, without the piece of the file the JSON
// parser quotes (a cut-off .gltf would quote kilobytes of base64, a binary file bytes that are
// no text), and every name or number in it cut to a few dozen characters.
std::string ReaderComplaint(std::string error) {
  const size_t line = error.find_first_of("\r\n");
  if (line != std::string::npos) error.erase(line);
  const size_t quote = error.find("; last read:");
  if (quote != std::string::npos) error.erase(quote);
  std::string out;
  size_t at = 0;
  while (at < error.size() && out.size() < 160) {
    const size_t space = std::min(error.find(' ', at), error.size());
    out += ShortText(std::string_view(error).substr(at, space - at));
    if (space < error.size()) out += ' ';
    at = space + 1;
  }
  if (at < error.size()) out += "...";
  return out.empty() ? "it is not a glTF file" : out;
}

tinygltf::Model LoadFile(const std::string& path) {
  std::string bytes, error;
  if (!ReadWholeFile(path, bytes, error)) throw ImportError(error);
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(SkipImage, nullptr);
  GltfNamedFiles files(path);
  loader.SetFsCallbacks(files.Callbacks());
  tinygltf::Model gltf;
  std::string warning;
  bool ok;
  if (bytes.size() >= 4 && bytes.compare(0, 4, "glTF") == 0)
    ok = loader.LoadBinaryFromMemory(&gltf, &error, &warning,
                                     reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<unsigned int>(bytes.size()), files.Folder());
  else
    ok = loader.LoadASCIIFromString(&gltf, &error, &warning, bytes.data(),
                                    static_cast<unsigned int>(bytes.size()), files.Folder());
  if (!ok) {
    const std::string refusal = files.RefusalIn(error);
    throw ImportError(refusal.empty() ? ReaderComplaint(error) : refusal);
  }
  return gltf;
}

// A held position as the model file writes it, (x, -z, y), for messages.
std::string ModelFileText(const Vec3& held) {
  return "(" + NumberText(held.x) + ", " + NumberText(0.0f - held.z) + ", " + NumberText(held.y) +
         ")";
}

// The vertices of the file as the exporter wrote them: a coordinate that is not finite goes
// out as 0.
Vec3 AsExported(const Vec3& p) {
  auto finite = [](float f) { return std::isfinite(f) ? f : 0.0f; };
  return Vec3{finite(p.x), finite(p.y), finite(p.z)};
}

}  // namespace

std::optional<std::vector<int16_t>> ReadGltfWeights(const Model& model, int32_t mesh,
                                                    const std::string& path, GltfMatch match,
                                                    Ui& ui, Reporter& report,
                                                    std::string_view byPosition) {
  if (!model.IsValidMesh(mesh)) return std::nullopt;
  const Mesh& target = model.Meshes[mesh];
  if (!target.IsSkin) {
    ui.MessageBox("Mesh is not a skin.", MsgIcon::Exclamation, MsgButtons::Ok);
    return std::nullopt;
  }
  std::vector<int16_t> bones;  // the new bone of each mesh vertex, -1 to keep
  try {
    tinygltf::Model gltf;
    try {
      gltf = LoadFile(path);
    } catch (const std::exception& e) {
      ui.MessageBox("Cannot read the glTF file \"" + path + "\":\n" + e.what(),
                    MsgIcon::Exclamation, MsgButtons::Ok);
      return std::nullopt;
    }
    const SkinnedNodes nodes = FindSkinnedNode(gltf, model, mesh);
    const tinygltf::Node* node = nodes.Match;
    if (!node && nodes.Other) {
      ui.MessageBox("The glTF file has no mesh \"" + target.Name + "\"; its skinned mesh \"" +
                        ShortText(gltf.meshes[nodes.Other->mesh].name) +
                        "\" is another mesh of the model. Nothing was changed.",
                    MsgIcon::Exclamation, MsgButtons::Ok);
      return std::nullopt;
    }
    if (!node) {
      ui.MessageBox("The glTF file has no skinned mesh: it holds no assignments to read.",
                    MsgIcon::Exclamation, MsgButtons::Ok);
      return std::nullopt;
    }
    const tinygltf::Skin& skin = gltf.skins[node->skin];
    // Every vertex of the mesh once, and every corner of its faces split off as a vertex of its
    // own: no file of this mesh needs more, and a small file cannot make the import read
    // millions of zeros for each of hundreds of primitives.
    const size_t limit =
        static_cast<size_t>(target.VertexCount()) + 3 * static_cast<size_t>(target.FaceCount());
    if (VertexTotal(gltf, gltf.meshes[node->mesh], limit) > limit) {
      ui.MessageBox("The glTF mesh has more vertices than the " +
                        std::to_string(target.VertexCount()) + " vertices and " +
                        std::to_string(target.FaceCount()) + " faces of the mesh can give (" +
                        std::to_string(limit) + "). Nothing was changed.",
                    MsgIcon::Exclamation, MsgButtons::Ok);
      return std::nullopt;
    }
    const GltfVertices vertices = ReadVertices(gltf, gltf.meshes[node->mesh]);
    std::vector<std::string> jointNames;
    const std::vector<int> jointBone = JointBones(gltf, skin, model, jointNames);
    for (int joint : vertices.Joint) {
      if (joint < 0) continue;
      if (joint >= static_cast<int>(jointBone.size()))
        throw ImportError("a vertex names joint " + std::to_string(joint) + " of a skin of " +
                          std::to_string(jointBone.size()) + " joints");
      if (jointBone[joint] < 0) {
        ui.MessageBox("The glTF joint \"" + ShortText(jointNames[joint]) +
                          "\" matches no bone of the model. Nothing was changed.",
                      MsgIcon::Exclamation, MsgButtons::Ok);
        return std::nullopt;
      }
    }
    auto boneOfRecord = [&](size_t r) -> int16_t {
      return vertices.Joint[r] < 0 ? -1 : static_cast<int16_t>(jointBone[vertices.Joint[r]]);
    };
    const int32_t count = target.VertexCount();
    bones.assign(static_cast<size_t>(count), -1);
    if (match == GltfMatch::ByIndex) {
      const std::string instead =
          ". Import it by position instead (" + std::string(byPosition) + "). Nothing was changed.";
      if (vertices.Positions.size() < static_cast<size_t>(count)) {
        ui.MessageBox("The glTF mesh has " + std::to_string(vertices.Positions.size()) +
                          " vertices, fewer than the " + std::to_string(count) + " of the mesh" +
                          instead,
                      MsgIcon::Exclamation, MsgButtons::Ok);
        return std::nullopt;
      }
      // A package that reorders the vertices (on a round trip through it) keeps their number
      // but not their places: by index every vertex would get another one's bone.
      for (int32_t v = 1; v <= count; ++v) {
        const Vec3& read = vertices.Positions[static_cast<size_t>(v - 1)];
        if (WithinMatchDistance(AsExported(target.Vertices[v]), read)) continue;
        ui.MessageBox("Vertex " + std::to_string(v) + " of the mesh is at " +
                          ModelFileText(target.Vertices[v]) + ", but glTF vertex " +
                          std::to_string(v - 1) + " is at " + ModelFileText(read) +
                          ": the file holds the vertices in another order" + instead,
                      MsgIcon::Exclamation, MsgButtons::Ok);
        return std::nullopt;
      }
      for (int32_t v = 0; v < count; ++v) bones[v] = boneOfRecord(static_cast<size_t>(v));
    } else {
      // Only glTF vertices that carry a weight take part, so an unweighted one cannot hide a
      // weighted one at the same place.
      std::vector<Vec3> records;
      std::vector<size_t> recordVertex;
      for (size_t r = 0; r < vertices.Positions.size(); ++r)
        if (vertices.Joint[r] >= 0) {
          records.push_back(vertices.Positions[r]);
          recordVertex.push_back(r);
        }
      const std::vector<int32_t> found = LastMatchingRecords(target.Vertices, records);
      int32_t unmatched = 0;
      for (int32_t v = 0; v < count; ++v) {
        if (found[v] == 0)
          ++unmatched;
        else
          bones[v] = boneOfRecord(recordVertex[found[v] - 1]);
      }
      if (unmatched > 0)
        report.LogLine(std::to_string(unmatched) + " of " + std::to_string(count) +
                       " vertices matched no glTF vertex and keep their bone.");
    }
  } catch (const std::exception& e) {
    ReportRuntimeError(ui, "ImportGltfWeights", e.what());
    return std::nullopt;
  }
  return bones;
}

bool ImportGltfWeights(ModelEdit& edit, int32_t mesh, const std::string& path, GltfMatch match,
                       Ui& ui, Reporter& report, std::string_view byPosition) {
  const std::optional<std::vector<int16_t>> bones =
      ReadGltfWeights(edit.Target(), mesh, path, match, ui, report, byPosition);
  if (!bones) return false;
  for (int32_t v = 1; v <= static_cast<int32_t>(bones->size()); ++v)
    if ((*bones)[v - 1] >= 0) edit.SetVertexBone(mesh, v, (*bones)[v - 1]);
  return true;
}

}  // namespace kav
