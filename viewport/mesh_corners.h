#pragma once
// Reading a face's corners without ever leaving a list. A face whose vertex indices do not all
// name vertices of its mesh has no place to be drawn and is skipped by every pass and by
// picking; a corner whose normal or texture coordinate is missing gets a zero one, and a face
// whose material reference is missing draws as one without a material.
#include <cstdint>

#include "model/model.h"

namespace kav {

inline bool FaceDrawable(const Mesh& mesh, const Face& face) {
  return mesh.Vertices.IsValid(face.VertexIndex[0]) && mesh.Vertices.IsValid(face.VertexIndex[1]) &&
         mesh.Vertices.IsValid(face.VertexIndex[2]);
}

inline const Vec3& CornerVertex(const Mesh& mesh, const Face& face, int k) {
  return mesh.Vertices[face.VertexIndex[k]];  // only for drawable faces
}

inline Vec3 CornerNormal(const Mesh& mesh, const Face& face, int k) {
  const Vec3* n = mesh.Normals.At(face.NormalIndex[k]);
  return n ? *n : Vec3{};
}

inline bool HasCornerNormal(const Mesh& mesh, const Face& face, int k) {
  return mesh.Normals.IsValid(face.NormalIndex[k]);
}

inline TexCoord CornerTexCoord(const Mesh& mesh, const Face& face, int k) {
  const TexCoord* t = mesh.TexCoords.At(face.TexCoordIndex[k]);
  return t ? *t : TexCoord{};
}

// The index into the model's materials; 0 (none) when the reference is missing.
inline int32_t FaceMaterial(const Mesh& mesh, const Face& face) {
  const MaterialRef* ref = mesh.MaterialRefs.At(face.MaterialRefIndex);
  return ref ? ref->MaterialIndex : 0;
}

// The bone of a skin vertex; 0 when the table has no entry for it.
inline int16_t VertexBone(const Mesh& mesh, int32_t vertex) {
  const int16_t* b = mesh.VertexBones.At(vertex);
  return b ? *b : 0;
}

}  // namespace kav
