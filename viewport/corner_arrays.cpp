#include "viewport/corner_arrays.h"

#include <GL/gl.h>

#include <array>

#include "viewport/content_hash.h"
#include "viewport/mesh_corners.h"

namespace kav {

void BuildCornerArrays(const Mesh& mesh, bool withNormals, bool withTexCoords, CornerArrays& out) {
  out.Runs.clear();
  const size_t corners = static_cast<size_t>(mesh.FaceCount()) * 3;
  out.Positions.resize(corners * 3);
  out.Normals.resize(withNormals ? corners * 3 : 0);
  out.TexCoords.resize(withTexCoords ? corners * 2 : 0);
  float* p = out.Positions.data();
  float* n = out.Normals.data();
  float* t = out.TexCoords.data();
  int32_t corner = 0;
  for (const Face& face : mesh.Faces) {
    if (!FaceDrawable(mesh, face)) continue;
    const int32_t material = FaceMaterial(mesh, face);
    if (out.Runs.empty() || out.Runs.back().Material != material)
      out.Runs.push_back({material, corner, 0});
    for (int k = 0; k < 3; ++k) {
      const Vec3& v = CornerVertex(mesh, face, k);
      *p++ = v.x, *p++ = v.y, *p++ = v.z;
      if (withNormals) {
        const Vec3 normal = CornerNormal(mesh, face, k);
        *n++ = normal.x, *n++ = normal.y, *n++ = normal.z;
      }
      if (withTexCoords) {
        const TexCoord tc = CornerTexCoord(mesh, face, k);
        *t++ = tc.u, *t++ = tc.v;
      }
    }
    corner += 3;
    out.Runs.back().Count += 3;
  }
  // Faces that were skipped leave no corners.
  out.Positions.resize(static_cast<size_t>(corner) * 3);
  if (withNormals) out.Normals.resize(static_cast<size_t>(corner) * 3);
  if (withTexCoords) out.TexCoords.resize(static_cast<size_t>(corner) * 2);
}

const CornerArrays& CachedCornerArrays(const Mesh& mesh, bool withNormals, bool withTexCoords) {
  struct Slot {
    bool Used = false;
    uint64_t Key = 0;
    bool Normals = false, TexCoords = false;
    uint64_t LastUse = 0;
    CornerArrays Arrays;
  };
  // The edited mesh and the other meshes of a frame, with and without normals.
  static thread_local std::array<Slot, 4> slots;
  static thread_local uint64_t uses = 0;
  const uint64_t key = CornerSourceHash(mesh);
  Slot* oldest = &slots[0];
  for (Slot& slot : slots) {
    if (slot.Used && slot.Key == key && slot.Normals == withNormals &&
        slot.TexCoords == withTexCoords) {
      slot.LastUse = ++uses;
      return slot.Arrays;
    }
    if (!slot.Used || (oldest->Used && slot.LastUse < oldest->LastUse)) oldest = &slot;
  }
  BuildCornerArrays(mesh, withNormals, withTexCoords, oldest->Arrays);
  oldest->Used = true;
  oldest->Key = key;
  oldest->Normals = withNormals;
  oldest->TexCoords = withTexCoords;
  oldest->LastUse = ++uses;
  return oldest->Arrays;
}

void BuildCornerIndices(const Mesh& mesh, std::vector<uint32_t>& out) {
  out.clear();
  out.reserve(static_cast<size_t>(mesh.FaceCount()) * 3);
  for (const Face& face : mesh.Faces) {
    if (!FaceDrawable(mesh, face)) continue;
    for (int k = 0; k < 3; ++k) out.push_back(static_cast<uint32_t>(face.VertexIndex[k] - 1));
  }
}

void BindCornerArrays(const CornerArrays& arrays) {
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, arrays.Positions.data());
  if (!arrays.Normals.empty()) {
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, arrays.Normals.data());
  }
  if (!arrays.TexCoords.empty()) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, arrays.TexCoords.data());
  }
}

void UnbindCornerArrays() {
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

}  // namespace kav
