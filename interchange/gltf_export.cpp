/*
 * Builds a glTF document in memory from a model's materials, bones and meshes, then writes it out
 * with its pictures. ExportGltf drives the steps in a fixed order: materials and skeleton come
 * before the meshes, because a mesh refers to both by index. The steps append to one
 * tinygltf::Model and put their binary data through one BufferBuilder into its single buffer.
 * Since the parts are tied together by positions in that model's arrays, nothing may be removed or
 * reordered once added. Helpers report failure by throwing, and ExportGltf turns that into a
 * message and a false result.
 */
#include "interchange/gltf_export.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "model/latin1.h"
#include "interchange/png_write.h"
#include "model/strings.h"
#include "model/textures.h"
#include "platform/files.h"
#include "platform/version.h"
#include "platform/whole_file.h"
#include "viewport/bitmap_decode.h"
#include "viewport/mesh_corners.h"

namespace kav {
namespace {

// Carries the text shown to the user; it is caught in ExportGltf as a std::exception.
class ExportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Turns NaN and infinities into 0, since node translations and accessor bounds are written as JSON
// numbers, which have no form for them.
float Finite(float f) { return std::isfinite(f) ? f : 0.0f; }

// The one buffer of the file; every view starts on a four-byte boundary, as accessors need.
class BufferBuilder {
 public:
  // Holds a reference, so the model must outlive the builder. Buffer 0 is made here because
  // AddView uses it without checking.
  explicit BufferBuilder(tinygltf::Model& gltf) : gltf_(gltf) {
    if (gltf_.buffers.empty()) gltf_.buffers.emplace_back();
  }

  // Copies the bytes and returns the new view's index. Padding goes in before the view and belongs
  // to none: after a view of 6 bytes the next starts at 8, while the first keeps length 6. A
  // target of 0 leaves the use unstated, as for matrices and pictures.
  int AddView(const void* data, size_t size, int target) {
    std::vector<unsigned char>& bytes = gltf_.buffers[0].data;
    while (bytes.size() % 4 != 0) bytes.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = bytes.size();
    view.byteLength = size;
    view.target = target;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    bytes.insert(bytes.end(), p, p + size);
    gltf_.bufferViews.push_back(view);
    return static_cast<int>(gltf_.bufferViews.size() - 1);
  }

  // The count is in elements, not numbers: 10 VEC3 positions are 30 floats with a count of 10. The
  // caller must keep the two in step, as nothing here compares them.
  template <typename T>
  int AddAccessor(const std::vector<T>& values, int componentType, int type, size_t count,
                  int target) {
    tinygltf::Accessor a;
    a.bufferView = AddView(values.data(), values.size() * sizeof(T), target);
    a.componentType = componentType;
    a.type = type;
    a.count = count;
    gltf_.accessors.push_back(a);
    return static_cast<int>(gltf_.accessors.size() - 1);
  }

 private:
  tinygltf::Model& gltf_;
};

// Bone positions are taken as absolute, not relative to the parent. Testing after the scaling also
// catches an overflow in the sum or product. With offset 1, position 2 and scale 0.5, x is 1.5 and
// is written as -1.5.
Vec3 BoneInSkinSpace(const GltfExportOptions& o, const Bone& bone) {
  return FacingPlusZ(Vec3{Finite((o.BoneOffset.x + bone.Position.x) * o.BoneScale),
                          Finite((o.BoneOffset.y + bone.Position.y) * o.BoneScale),
                          Finite((o.BoneOffset.z + bone.Position.z) * o.BoneScale)});
}

// A bone's parent when Parent names another bone and following the parents from there never
// comes back to it; else 0 (the bone hangs under the root).
int32_t JointParent(const Model& model, int32_t bone) {
  int32_t p = model.Bones[bone].Parent;
  if (!model.IsValidBone(p)) return 0;
  int32_t walk = p;
  // The step limit ends the walk when the parents form a loop that leaves this bone out. If bone 2
  // names 3, and 3 and 4 name each other, bone 2 keeps 3, while 3 and 4 each meet themselves and
  // go under the root. The node tree therefore has no cycle.
  for (int32_t steps = 0; steps <= model.BoneCount() && model.IsValidBone(walk); ++steps) {
    if (walk == bone) return 0;
    walk = model.Bones[walk].Parent;
  }
  return p;
}

struct Skeleton {
  int Skin = -1;
  int UnassignedJoint = 0;  // the joint index of "Unassigned"
};

// Nodes 0 (the root), 1..BoneCount (the bones) and BoneCount + 1 ("Unassigned"), and the skin.
Skeleton AddSkeleton(tinygltf::Model& gltf, BufferBuilder& buffer, const Model& model,
                     const GltfExportOptions& o) {
  const int32_t bones = model.BoneCount();
  // Node numbers equal bone numbers, so bones can be used as child and joint indices unchanged.
  // This needs an empty node list, so mesh nodes must come later. Three bones give five nodes: the
  // root, 1 to 3, and 4 for "Unassigned".
  gltf.nodes.resize(static_cast<size_t>(bones) + 2);
  gltf.nodes[0].name = "Skeleton";
  std::vector<Vec3> world(static_cast<size_t>(bones) + 1);
  // All places are worked out first, because a parent may have a higher number than its child.
  for (int32_t b = 1; b <= bones; ++b) world[b] = BoneInSkinSpace(o, model.Bones[b]);
  for (int32_t b = 1; b <= bones; ++b) {
    tinygltf::Node& node = gltf.nodes[b];
    node.name = Latin1ToUtf8(model.Bones[b].Name);
    const int32_t parent = JointParent(model, b);
    // The nodes get no rotation or scale, so translations simply add up along the chain: a parent
    // at y 1 and a child at y 1.5 give the child 0.5.
    const Vec3 base = parent ? world[parent] : Vec3{};
    node.translation = {static_cast<double>(world[b].x) - base.x,
                        static_cast<double>(world[b].y) - base.y,
                        static_cast<double>(world[b].z) - base.z};
    gltf.nodes[parent].children.push_back(b);
  }
  gltf.nodes[bones + 1].name = UnassignedJointName;
  gltf.nodes[0].children.push_back(bones + 1);

  tinygltf::Skin skin;
  skin.name = "Skeleton";
  skin.skeleton = 0;
  std::vector<float> matrices;
  // Node j becomes joint j - 1 of the skin, so bone 1 is joint 0 and "Unassigned" is the last
  // joint, whose index equals the bone count.
  for (int32_t j = 1; j <= bones + 1; ++j) {
    skin.joints.push_back(j);
    // The inverse of the joint's place in the skin's space: a move back to the origin. The
    // translations above are summed in double, so the two agree to the last float bit the
    // checkers look at.
    const Vec3 w = j <= bones ? world[j] : Vec3{};
    // glTF matrices are stored column by column, so the move stands in the last four numbers.
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -w.x, -w.y, -w.z, 1};
    matrices.insert(matrices.end(), m, m + 16);
  }
  skin.inverseBindMatrices =
      buffer.AddAccessor(matrices, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4,
                         static_cast<size_t>(bones) + 1, 0);
  gltf.skins.push_back(skin);
  return Skeleton{0, bones};
}

// One glTF vertex per distinct vertex/normal/texcoord corner. The first VertexCount vertices are
// the mesh's own vertices in order (with the first corner that uses each), so a file written
// here can be read back by vertex index; corners that split a vertex follow them.
struct MeshVertices {
  // Flat arrays with 3, 3 and 2 floats per vertex, then 4 joints and 4 weights. They must always
  // be resized together, or the accessors would disagree on the count.
  std::vector<float> Positions, Normals, TexCoords;
  std::vector<uint16_t> Joints;
  std::vector<float> Weights;
  // Zero-based, so one less than the model's vertex number.
  std::vector<uint32_t> Source;  // the mesh vertex of each glTF vertex
  size_t Count() const { return Source.size(); }
};

// The length is taken in double, so squares of large floats do not overflow. A zero, tiny or
// non-finite normal gives the fallback as it stands, which must therefore already have unit
// length.
Vec3 Normalised(Vec3 n, const Vec3& fallback) {
  const double len = std::sqrt(static_cast<double>(n.x) * n.x + static_cast<double>(n.y) * n.y +
                               static_cast<double>(n.z) * n.z);
  if (!std::isfinite(len) || len < 1e-12) return fallback;
  return Vec3{static_cast<float>(n.x / len), static_cast<float>(n.y / len),
              static_cast<float>(n.z / len)};
}

// The cross product of two edges, pointing to the side from which the corners run anticlockwise:
// (0,0,0), (1,0,0), (0,1,0) gives (0,0,1). A face without area gets +Y.
Vec3 FaceNormal(const Mesh& mesh, const Face& face) {
  const Vec3& a = CornerVertex(mesh, face, 0);
  const Vec3& b = CornerVertex(mesh, face, 1);
  const Vec3& c = CornerVertex(mesh, face, 2);
  const Vec3 u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
  return Normalised(Vec3{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x},
                    Vec3{0, 1, 0});
}

struct MeshBuild {
  MeshVertices Vertices;
  // One entry per material in order of first use, with three indices per triangle; material 0
  // stands for none.
  std::vector<std::pair<int32_t, std::vector<uint32_t>>> Primitives;  // material, indices
};

// Works in two passes: every mesh vertex first gets its own slot, then the faces fill those slots
// with real normals and texture coordinates, or append new ones where a vertex needs more than one
// set.
MeshBuild BuildMesh(const Model& model, const Mesh& mesh, int unassignedJoint) {
  MeshBuild out;
  MeshVertices& mv = out.Vertices;
  const int32_t count = mesh.VertexCount();
  // Writes into a slot that must already exist, so grow comes first.
  auto put = [&](size_t at, const Vec3& p, const Vec3& n, const TexCoord& t, uint32_t source) {
    const Vec3 turned = FacingPlusZ(Vec3{Finite(p.x), Finite(p.y), Finite(p.z)});
    const Vec3 normal = FacingPlusZ(n);
    mv.Positions[at * 3] = turned.x;
    mv.Positions[at * 3 + 1] = turned.y;
    mv.Positions[at * 3 + 2] = turned.z;
    mv.Normals[at * 3] = normal.x;
    mv.Normals[at * 3 + 1] = normal.y;
    mv.Normals[at * 3 + 2] = normal.z;
    mv.TexCoords[at * 2] = Finite(t.u);
    mv.TexCoords[at * 2 + 1] = Finite(1.0f - t.v);
    // The source is zero-based and VertexBone counts from 1. Bones count from 1 and joints from 0,
    // so bone 3 becomes joint 2.
    const int16_t bone = VertexBone(mesh, static_cast<int32_t>(source) + 1);
    const int joint = model.IsValidBone(bone) ? bone - 1 : unassignedJoint;
    mv.Joints[at * 4] = static_cast<uint16_t>(joint);
    // The other three joints and weights stay at the zeros resize gave them, so the weights sum to
    // 1.
    mv.Weights[at * 4] = 1.0f;
    mv.Source[at] = source;
  };
  auto grow = [&](size_t n) {
    mv.Positions.resize(n * 3);
    mv.Normals.resize(n * 3);
    mv.TexCoords.resize(n * 2);
    mv.Joints.resize(n * 4);
    mv.Weights.resize(n * 4);
    mv.Source.resize(n);
  };
  grow(static_cast<size_t>(count));
  // The normal and texture coordinate are placeholders that last only for vertices no drawn face
  // uses.
  for (int32_t v = 1; v <= count; ++v) put(v - 1, mesh.Vertices[v], Vec3{0, 1, 0}, {}, v - 1);

  // Tells whether a corner has already claimed the vertex's own slot.
  std::vector<bool> taken(static_cast<size_t>(count), false);
  std::unordered_map<uint64_t, uint32_t> corners;
  std::map<int32_t, size_t> primitiveOf;
  for (const Face& face : mesh.Faces) {
    // The code below indexes the vertices without further checks, so it relies on this test to
    // turn away faces that cannot be looked up.
    if (!FaceDrawable(mesh, face)) continue;
    int32_t material = FaceMaterial(mesh, face);
    if (!model.Materials.IsValid(material)) material = 0;
    // An existing entry is left alone; a new one records the place its group is about to take in
    // Primitives.
    auto [it, fresh] = primitiveOf.emplace(material, out.Primitives.size());
    if (fresh) out.Primitives.push_back({material, {}});
    // Valid for this face only, since adding another group may move the vector's contents.
    std::vector<uint32_t>& indices = out.Primitives[it->second].second;
    const Vec3 faceNormal = FaceNormal(mesh, face);
    for (int k = 0; k < 3; ++k) {
      const uint16_t v = static_cast<uint16_t>(face.VertexIndex[k]);
      // The casts to 16 unsigned bits keep a negative index from spreading into the other fields.
      // Vertex 2, normal 3 and texture coordinate 1 give 0x200030001.
      const uint64_t key =
          (static_cast<uint64_t>(v) << 32) |
          (static_cast<uint64_t>(static_cast<uint16_t>(face.NormalIndex[k])) << 16) |
          static_cast<uint16_t>(face.TexCoordIndex[k]);
      auto found = corners.find(key);
      if (found != corners.end()) {
        indices.push_back(found->second);
        continue;
      }
      const Vec3 n = Normalised(CornerNormal(mesh, face, k), faceNormal);
      const TexCoord t = CornerTexCoord(mesh, face, k);
      size_t at = static_cast<size_t>(v) - 1;
      // With 7 vertices, the first corner on vertex 5 takes slot 4; a corner on it with another
      // texture coordinate goes to slot 7. Both have source 4, and so the same bone.
      if (taken[at]) {
        at = mv.Count();
        grow(at + 1);
      }
      taken[static_cast<size_t>(v) - 1] = true;
      put(at, mesh.Vertices[v], n, t, v - 1u);
      corners.emplace(key, static_cast<uint32_t>(at));
      indices.push_back(static_cast<uint32_t>(at));
    }
  }
  return out;
}

// Returns the index of the mesh's node, or -1 for a mesh without vertices, which is found out
// before anything is added to the document.
int AddMesh(tinygltf::Model& gltf, BufferBuilder& buffer, const Model& model, int32_t meshIndex,
            const Skeleton& skeleton, const std::vector<int>& gltfMaterial) {
  const Mesh& mesh = model.Meshes[meshIndex];
  MeshBuild build = BuildMesh(model, mesh, skeleton.UnassignedJoint);
  const MeshVertices& mv = build.Vertices;
  const size_t n = mv.Count();
  if (n == 0) return -1;

  std::map<std::string, int> attributes;
  int position = buffer.AddAccessor(mv.Positions, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                                    n, TINYGLTF_TARGET_ARRAY_BUFFER);
  // glTF requires bounds on positions. The remainder picks the axis: value 7 is the y of vertex 2.
  // There is at least one vertex here, so the infinities are replaced.
  std::vector<double> lo(3, INFINITY), hi(3, -INFINITY);
  for (size_t i = 0; i < n * 3; ++i) {
    lo[i % 3] = std::min<double>(lo[i % 3], mv.Positions[i]);
    hi[i % 3] = std::max<double>(hi[i % 3], mv.Positions[i]);
  }
  gltf.accessors[position].minValues = lo;
  gltf.accessors[position].maxValues = hi;
  attributes["POSITION"] = position;
  attributes["NORMAL"] = buffer.AddAccessor(mv.Normals, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                            TINYGLTF_TYPE_VEC3, n, TINYGLTF_TARGET_ARRAY_BUFFER);
  attributes["TEXCOORD_0"] =
      buffer.AddAccessor(mv.TexCoords, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, n,
                         TINYGLTF_TARGET_ARRAY_BUFFER);
  attributes["JOINTS_0"] = buffer.AddAccessor(mv.Joints, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                              TINYGLTF_TYPE_VEC4, n, TINYGLTF_TARGET_ARRAY_BUFFER);
  attributes["WEIGHTS_0"] = buffer.AddAccessor(mv.Weights, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                               TINYGLTF_TYPE_VEC4, n, TINYGLTF_TARGET_ARRAY_BUFFER);

  tinygltf::Mesh out;
  out.name = Latin1ToUtf8(mesh.Name);
  // The primitives share one set of vertex accessors and differ only in indices and material.
  for (const auto& [material, indices] : build.Primitives) {
    tinygltf::Primitive p;
    p.attributes = attributes;
    p.mode = TINYGLTF_MODE_TRIANGLES;
    // Model materials count from 1; 0 becomes -1, which leaves the primitive with glTF's default
    // material.
    p.material = material ? gltfMaterial[material] : -1;
    // 65535 is the restart value of short indices and may not be used as an index.
    if (n <= 65535) {
      // At 65535 vertices the highest index is 65534, which still fits; one more vertex calls for
      // 32-bit indices.
      std::vector<uint16_t> shorts(indices.begin(), indices.end());
      p.indices =
          buffer.AddAccessor(shorts, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR,
                             shorts.size(), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    } else {
      p.indices =
          buffer.AddAccessor(indices, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR,
                             indices.size(), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    }
    out.primitives.push_back(p);
  }
  if (out.primitives.empty()) {
    // Without a face the vertices still carry their bones: they go out as points.
    tinygltf::Primitive p;
    // No indices are set, so each vertex is drawn once, in order.
    p.attributes = attributes;
    p.mode = TINYGLTF_MODE_POINTS;
    out.primitives.push_back(p);
  }
  gltf.meshes.push_back(out);

  tinygltf::Node node;
  node.name = out.name;
  node.mesh = static_cast<int>(gltf.meshes.size() - 1);
  node.skin = skeleton.Skin;
  gltf.nodes.push_back(node);
  return static_cast<int>(gltf.nodes.size() - 1);
}

// Letters, digits, '-' and '_' stay; anything else becomes '_', so a name is a plain URI too.
std::string FileSafe(std::string_view text) {
  // Works byte by byte, so "hide 2" becomes "hide_2". Different names can end up equal, which
  // AddTexture settles by numbering.
  std::string out;
  for (char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_';
    out += plain ? c : '_';
  }
  return out.empty() ? std::string("texture") : out;
}

// Expects a name without its folder. "a.b.bmp" gives "a.b", while ".bmp" stays whole because its
// only dot comes first.
std::string WithoutExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// One object serves all materials of an export, so Written knows every picture name already used.
// A .glb puts its pictures in the buffer and uses only Binary.
struct TextureTarget {
  bool Binary = true;
  std::string Folder;  // where the PNG files of a .gltf go, ending in '/' or empty
  std::string Stem;    // the file's name without its extension
  std::vector<std::string> Written;
  // The PNG files and then the .gltf, written first and put in place together at the end, so
  // that a failure on the way leaves the previous export whole, not new pictures beside it.
  WholeFileSet* Files = nullptr;
};

// The material's colour map (with its opacity map as alpha) as a PNG image and texture; -1
// when the material has none that can be used.
int AddTexture(tinygltf::Model& gltf, BufferBuilder& buffer, const Material& material,
               const GltfExportOptions& o, TextureTarget& target, Reporter& report) {
  const std::string folder = FolderOf(o.ModelPath);
  const std::string colorFile = FindMapFile(material.ColorMap, folder, report);
  if (colorFile.empty()) return -1;
  const std::string opacityFile = FindMapFile(material.OpacityMap, folder, report);
  std::string colorBytes, opacityBytes, error;
  // A bitmap that was found but cannot be read ends the export, whereas one that is not found or
  // not decoded only costs the material its texture.
  if (!ReadWholeFile(colorFile, colorBytes, error)) throw ExportError(error);
  std::optional<Texels> texels = DecodeColorMap(colorBytes, colorFile, report);
  if (!texels) return -1;
  if (!opacityFile.empty()) {
    if (!ReadWholeFile(opacityFile, opacityBytes, error)) throw ExportError(error);
    if (!ApplyOpacityMap(*texels, opacityBytes, opacityFile, colorFile, report)) return -1;
  }
  const std::string png = EncodePngBottomUp(texels->Width, texels->Height, texels->Rgba, error);
  if (png.empty()) throw ExportError(error);

  tinygltf::Image image;
  image.name = Latin1ToUtf8(WithoutExtension(FileTitle(material.ColorMap)));
  if (target.Binary) {
    image.mimeType = "image/png";
    image.bufferView = buffer.AddView(png.data(), png.size(), 0);
  } else {
    std::string name =
        FileSafe(target.Stem) + "_" + FileSafe(WithoutExtension(FileTitle(colorFile)));
    // With the stem "raptor", "hide.bmp" becomes "raptor_hide.png", and a second picture of that
    // name "raptor_hide_2.png". Each material gets its own file, since the same colour map may be
    // joined with different opacity maps.
    std::string file = name + ".png";
    for (int n = 2;
         std::find(target.Written.begin(), target.Written.end(), file) != target.Written.end(); ++n)
      file = name + "_" + std::to_string(n) + ".png";
    if (!target.Files->Add(target.Folder + file, png, error)) throw ExportError(error);
    target.Written.push_back(file);
    image.uri = file;
  }
  gltf.images.push_back(image);
  // Made with the first texture and shared by all, which is why every texture names sampler 0.
  if (gltf.samplers.empty()) {
    // As the view samples its textures.
    tinygltf::Sampler s;
    s.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
    s.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_NEAREST;
    s.wrapS = s.wrapT = TINYGLTF_TEXTURE_WRAP_REPEAT;
    gltf.samplers.push_back(s);
  }
  tinygltf::Texture t;
  t.sampler = 0;
  t.source = static_cast<int>(gltf.images.size() - 1);
  gltf.textures.push_back(t);
  return static_cast<int>(gltf.textures.size() - 1);
}

// One metallic-roughness material per model material; the entry for material m is at m.
std::vector<int> AddMaterials(tinygltf::Model& gltf, BufferBuilder& buffer, const Model& model,
                              const GltfExportOptions& o, TextureTarget& target, Reporter& report) {
  // Entry 0 is only there so that model material numbers can be used directly.
  std::vector<int> index(static_cast<size_t>(model.MaterialCount()) + 1, -1);
  for (int32_t m = 1; m <= model.MaterialCount(); ++m) {
    const Material& material = model.Materials[m];
    tinygltf::Material out;
    out.name = Latin1ToUtf8(material.Name);
    // glTF's default metallic factor is 1, which would make the skin look like metal.
    out.pbrMetallicRoughness.metallicFactor = 0.0;
    out.pbrMetallicRoughness.roughnessFactor = 1.0;
    const int texture = AddTexture(gltf, buffer, material, o, target, report);
    if (texture >= 0) {
      out.pbrMetallicRoughness.baseColorTexture.index = texture;
      if (!material.OpacityMap.empty()) {
        // The view tests alpha against one half, so the cut-off does the same.
        out.alphaMode = "MASK";
        out.alphaCutoff = 0.5;
      }
    }
    gltf.materials.push_back(out);
    index[m] = static_cast<int>(gltf.materials.size() - 1);
  }
  return index;
}

}  // namespace

GltfExportOptions ExportOptionsFor(const EditState& edit, const std::string& modelPath,
                                   bool shadow) {
  GltfExportOptions o;
  o.Shadow = shadow;
  o.BoneOffset = edit.SkinOffset;
  o.BoneScale = edit.SkinScale;
  o.ModelPath = modelPath;
  return o;
}

bool ExportGltf(const Model& model, const GltfExportOptions& options, const std::string& path,
                Ui& ui, Reporter& report, SystemCalls& calls) {
  try {
    // Only gathers the files; none takes its place before PutInPlace near the end.
    WholeFileSet files(calls);
    if (!model.IsValidMesh(model.SkinMesh)) throw ExportError("The model has no skin mesh");
    tinygltf::Model gltf;
    gltf.asset.version = "2.0";
    gltf.asset.generator = "Kavernis " + ProgramVersionText();
    BufferBuilder buffer(gltf);

    TextureTarget target;
    // Any name that does not end in ".gltf", in whatever case, gives the binary form.
    target.Binary = !EndsWithIgnoringCase(path, ".gltf");
    target.Folder = FolderOf(path);
    target.Stem = WithoutExtension(FileTitle(path));
    target.Files = &files;
    const std::vector<int> materials = AddMaterials(gltf, buffer, model, options, target, report);
    const Skeleton skeleton = AddSkeleton(gltf, buffer, model, options);

    tinygltf::Scene scene;
    scene.name = Latin1ToUtf8(model.Meshes[model.SkinMesh].Name);
    // The root brings in all joints as its descendants; the mesh nodes are listed beside it.
    scene.nodes.push_back(0);
    std::vector<int32_t> meshes{model.SkinMesh};
    // A shadow mesh that is the skin itself is not written twice.
    if (options.Shadow && model.IsValidMesh(model.ShadowMesh) && model.ShadowMesh != model.SkinMesh)
      meshes.push_back(model.ShadowMesh);
    for (int32_t m : meshes) {
      const int node = AddMesh(gltf, buffer, model, m, skeleton, materials);
      if (node >= 0)
        scene.nodes.push_back(node);
      else
        report.LogLine("Mesh \"" + model.Meshes[m].Name + "\" has no vertices to export.");
    }
    gltf.scenes.push_back(scene);
    gltf.defaultScene = 0;

    tinygltf::TinyGLTF writer;
    std::ostringstream stream;
    // The last two arguments ask for indented text for a .gltf and the binary container for a
    // .glb.
    if (!writer.WriteGltfSceneToStream(&gltf, stream, !target.Binary, target.Binary))
      throw ExportError("The glTF data could not be put together");
    std::string error;
    // The main file is added after the pictures, and nothing is put in place if adding it fails.
    if (!files.Add(path, stream.str(), error) || !files.PutInPlace(error)) throw ExportError(error);
    return true;
  } catch (const std::exception& e) {
    // Errors from the standard library, such as running out of memory, also end up here.
    ReportRuntimeError(ui, "ExportGltf", e.what());
  }
  return false;
}

}  // namespace kav
