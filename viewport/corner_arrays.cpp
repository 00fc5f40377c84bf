#include "viewport/corner_arrays.h"

#include <GL/gl.h>

#include <array>
#include <cstring>

#include "viewport/content_hash.h"
#include "viewport/mesh_corners.h"

namespace kav {

namespace {

// Whether every drawable face names its normals and texture coordinates (those asked for) by
// its vertices' own indices, as the writer writes them, and the lists reach that far: then each
// vertex is one distinct corner.
bool SharesVertexIndices(const Mesh& mesh, bool withNormals, bool withTexCoords) {
  const int32_t n = mesh.VertexCount();
  if ((withNormals && mesh.NormalCount() < n) || (withTexCoords && mesh.TexCoordCount() < n))
    return false;
  for (const Face& face : mesh.Faces) {
    if (!FaceDrawable(mesh, face)) continue;
    for (int k = 0; k < 3; ++k)
      if ((withNormals && face.NormalIndex[k] != face.VertexIndex[k]) ||
          (withTexCoords && face.TexCoordIndex[k] != face.VertexIndex[k]))
        return false;
  }
  return true;
}

// The welded arrays of such a mesh: its lists as they are, in vertex order (vertices no face
// uses take room but are never drawn), and the faces' vertex indices.
void BuildSharedIndexArrays(const Mesh& mesh, bool withNormals, bool withTexCoords,
                            CornerArrays& out) {
  const size_t n = static_cast<size_t>(mesh.VertexCount());
  out.Positions.resize(n * 3);
  if (n) std::memcpy(out.Positions.data(), mesh.Vertices.Raw().data(), n * sizeof(Vec3));
  if (withNormals) {
    out.Normals.resize(n * 3);
    if (n) std::memcpy(out.Normals.data(), mesh.Normals.Raw().data(), n * sizeof(Vec3));
  }
  if (withTexCoords) {
    out.TexCoords.resize(n * 2);
    if (n) std::memcpy(out.TexCoords.data(), mesh.TexCoords.Raw().data(), n * sizeof(TexCoord));
  }
  out.Indices.reserve(static_cast<size_t>(mesh.FaceCount()) * 3);
  int32_t corner = 0;
  for (const Face& face : mesh.Faces) {
    if (!FaceDrawable(mesh, face)) continue;
    const int32_t material = FaceMaterial(mesh, face);
    if (out.Runs.empty() || out.Runs.back().Material != material)
      out.Runs.push_back({material, corner, 0});
    for (int k = 0; k < 3; ++k)
      out.Indices.push_back(static_cast<uint32_t>(face.VertexIndex[k] - 1));
    corner += 3;
    out.Runs.back().Count += 3;
  }
}

}  // namespace

void BuildCornerArrays(const Mesh& mesh, bool withNormals, bool withTexCoords, CornerArrays& out,
                       bool weld) {
  static_assert(sizeof(Vec3) == 3 * sizeof(float) && sizeof(TexCoord) == 2 * sizeof(float));
  out.Runs.clear();
  out.Indices.clear();
  const size_t corners = static_cast<size_t>(mesh.FaceCount()) * 3;
  out.Positions.clear();
  out.Normals.clear();
  out.TexCoords.clear();
  if (weld && SharesVertexIndices(mesh, withNormals, withTexCoords)) {
    BuildSharedIndexArrays(mesh, withNormals, withTexCoords, out);
    return;
  }
  out.Positions.reserve(corners * 3);
  if (withNormals) out.Normals.reserve(corners * 3);
  if (withTexCoords) out.TexCoords.reserve(corners * 2);
  if (weld) out.Indices.reserve(corners);
  // Welding: the distinct corners of each vertex in a chain, by normal and texture coordinate
  // index (only those asked for count).
  struct Distinct {
    int16_t Normal, TexCoord;
    int32_t Next;
  };
  std::vector<int32_t> first;
  std::vector<Distinct> distinct;
  if (weld) {
    first.assign(static_cast<size_t>(mesh.VertexCount()) + 1, -1);
    distinct.reserve(corners);
  }
  // One value at a time into the room reserved above: the first frame of a large model builds
  // these, and a call per corner to insert a list costs as much as the rest of the work.
  auto append = [&](const Face& face, int k) {
    const Vec3& v = CornerVertex(mesh, face, k);
    out.Positions.push_back(v.x);
    out.Positions.push_back(v.y);
    out.Positions.push_back(v.z);
    if (withNormals) {
      const Vec3 normal = CornerNormal(mesh, face, k);
      out.Normals.push_back(normal.x);
      out.Normals.push_back(normal.y);
      out.Normals.push_back(normal.z);
    }
    if (withTexCoords) {
      const TexCoord tc = CornerTexCoord(mesh, face, k);
      out.TexCoords.push_back(tc.u);
      out.TexCoords.push_back(tc.v);
    }
  };
  int32_t corner = 0;
  for (const Face& face : mesh.Faces) {
    if (!FaceDrawable(mesh, face)) continue;
    const int32_t material = FaceMaterial(mesh, face);
    if (out.Runs.empty() || out.Runs.back().Material != material)
      out.Runs.push_back({material, corner, 0});
    for (int k = 0; k < 3; ++k) {
      if (!weld) {
        append(face, k);
        continue;
      }
      const int16_t normal = withNormals ? face.NormalIndex[k] : int16_t{0};
      const int16_t texCoord = withTexCoords ? face.TexCoordIndex[k] : int16_t{0};
      int32_t& head = first[static_cast<size_t>(face.VertexIndex[k])];
      int32_t found = head;
      while (found >= 0 && (distinct[static_cast<size_t>(found)].Normal != normal ||
                            distinct[static_cast<size_t>(found)].TexCoord != texCoord))
        found = distinct[static_cast<size_t>(found)].Next;
      if (found < 0) {
        found = static_cast<int32_t>(distinct.size());
        distinct.push_back({normal, texCoord, head});
        head = found;
        append(face, k);
      }
      out.Indices.push_back(static_cast<uint32_t>(found));
    }
    corner += 3;
    out.Runs.back().Count += 3;
  }
}

void DrawCornerRun(const CornerArrays& arrays, const CornerArrays::Run& run) {
  if (arrays.Indices.empty())
    glDrawArrays(GL_TRIANGLES, run.First, run.Count);
  else
    glDrawElements(GL_TRIANGLES, run.Count, GL_UNSIGNED_INT, arrays.Indices.data() + run.First);
}

void DrawAllCorners(const CornerArrays& arrays) {
  if (arrays.Runs.empty()) return;
  const CornerArrays::Run& last = arrays.Runs.back();
  // Runs follow each other from 0 without gaps, so the end of the last one is the total.
  DrawCornerRun(arrays, {0, 0, last.First + last.Count});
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
  // The whole mesh is hashed on each call, so edits are noticed without anyone having to report
  // them.
  const uint64_t key = CornerSourceHash(mesh);
  Slot* oldest = &slots[0];
  for (Slot& slot : slots) {
    if (slot.Used && slot.Key == key && slot.Normals == withNormals &&
        slot.TexCoords == withTexCoords) {
      slot.LastUse = ++uses;
      return slot.Arrays;
    }
    // An unused slot is taken before any used one; among used slots the smallest LastUse loses.
    if (!slot.Used || (oldest->Used && slot.LastUse < oldest->LastUse)) oldest = &slot;
  }
  BuildCornerArrays(mesh, withNormals, withTexCoords, oldest->Arrays, true);
  oldest->Used = true;
  oldest->Key = key;
  oldest->Normals = withNormals;
  oldest->TexCoords = withTexCoords;
  oldest->LastUse = ++uses;
  return oldest->Arrays;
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

// Disabling an array that was never enabled is harmless in OpenGL, so this need not know which
// ones were bound.
void UnbindCornerArrays() {
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

}  // namespace kav
