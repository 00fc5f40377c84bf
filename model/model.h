#pragma once
// The one creature model the program holds: materials, bones, meshes and instances.
// Positions are held in the view's frame: a file triple (X, Y, Z) is held as (X, Z, -Y).
#include <array>
#include <cstdint>
#include <string>

#include "platform/list1.h"

namespace kav {

struct Vec3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vec3&) const = default;
};

struct TexCoord {
  float u = 0, v = 0;
  bool operator==(const TexCoord&) const = default;
};

struct Material {
  std::string Name;
  std::string ColorMap;
  std::string OpacityMap;
  std::string BumpMap;
  int16_t TextureId = 0;
  bool operator==(const Material&) const = default;
};

struct Bone {
  std::string Name;
  Vec3 Position;
  Vec3 Rotation;
  float Ratio = 0;
  std::string ExtraLines;  // kept lines of the bone's block, each ended by CR LF
  std::string AliasName;
  bool IsShadow = false;
  int16_t Parent = 0;
  int16_t Mirror = 0;
  bool operator==(const Bone&) const = default;
};

struct MaterialRef {
  std::string Name;
  int32_t MaterialIndex = 0;
  bool operator==(const MaterialRef&) const = default;
};

struct Face {
  std::array<int16_t, 3> VertexIndex{};
  std::array<int16_t, 3> NormalIndex{};
  std::array<int16_t, 3> TexCoordIndex{};
  int16_t MaterialRefIndex = 0;
  bool operator==(const Face&) const = default;
};

struct Mesh {
  std::string Name;
  List1<MaterialRef> MaterialRefs;
  List1<Vec3> Vertices;
  List1<Vec3> Normals;
  List1<TexCoord> TexCoords;
  List1<Face> Faces;
  bool IsSkin = false;
  List1<int16_t> VertexBones;   // skins: bone index per vertex, 0 = unassigned
  List1<int16_t> VertexJoints;  // skins read from a file: joint number per vertex

  int32_t MaterialRefCount() const { return MaterialRefs.Count(); }
  int32_t VertexCount() const { return Vertices.Count(); }
  int32_t NormalCount() const { return Normals.Count(); }
  int32_t TexCoordCount() const { return TexCoords.Count(); }
  int32_t FaceCount() const { return Faces.Count(); }
  bool operator==(const Mesh&) const = default;
};

struct Instance {
  std::string Name;
  std::string MeshName;
  Vec3 Position;
  Vec3 Rotation;
  float Scale = 0;
  bool operator==(const Instance&) const = default;
};

struct Model {
  List1<Material> Materials;
  List1<Bone> Bones;
  List1<Mesh> Meshes;
  List1<Instance> Instances;
  std::string FormatVersion;
  int16_t SkinMesh = 0;
  int16_t ShadowMesh = 0;

  int32_t MaterialCount() const { return Materials.Count(); }
  int32_t BoneCount() const { return Bones.Count(); }
  int32_t MeshCount() const { return Meshes.Count(); }
  int32_t InstanceCount() const { return Instances.Count(); }

  bool IsValidMesh(int32_t index) const { return index >= 1 && index <= MeshCount(); }
  bool IsValidBone(int32_t index) const { return index >= 1 && index <= BoneCount(); }
  bool operator==(const Model&) const = default;
};

// Empties the four collections and FormatVersion; SkinMesh and ShadowMesh are left to the caller.
// The texture table is emptied by the caller's texture loader (ClearTextures).
void ClearModel(Model& model);

// Turns a plain mesh into a skin with every vertex unassigned; leaves skins and invalid indices.
void MakeSkin(Model& model, int32_t meshIndex);

// The joint number of a bone: its last two characters read as a number, taken to the nearest
// whole number (halves to even) as the reader takes the joint number of a vertex line. A name
// ending in a period and a digit ("Spine.1") reads as a fraction; a file that gave its vertices
// that fraction reads them back as the rounded number, so the bone carries the rounded number.
int16_t JointNumber(std::string_view boneName);

// True when the last two characters read as a fraction that JointNumber rounded.
bool JointNumberIsRounded(std::string_view boneName);

// Number of vertices of the mesh assigned to the bone (bone 0 counts the unassigned ones);
// 0 when the mesh index is not valid.
int32_t CountBoneVertices(const Model& model, int32_t meshIndex, int32_t bone);

}  // namespace kav
