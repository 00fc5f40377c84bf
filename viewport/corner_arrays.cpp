#include "viewport/corner_arrays.h"

#include <GL/gl.h>

#include "viewport/mesh_corners.h"

namespace kav {

void BuildCornerArrays(const Mesh& mesh, bool withNormals, bool withTexCoords, CornerArrays& out) {
  out.Positions.clear();
  out.Normals.clear();
  out.TexCoords.clear();
  out.Runs.clear();
  const size_t corners = static_cast<size_t>(mesh.FaceCount()) * 3;
  out.Positions.reserve(corners * 3);
  if (withNormals) out.Normals.reserve(corners * 3);
  if (withTexCoords) out.TexCoords.reserve(corners * 2);
  int32_t corner = 0;
  for (const Face& face : mesh.Faces) {
    if (!FaceDrawable(mesh, face)) continue;
    const int32_t material = FaceMaterial(mesh, face);
    if (out.Runs.empty() || out.Runs.back().Material != material)
      out.Runs.push_back({material, corner, 0});
    for (int k = 0; k < 3; ++k) {
      const Vec3& p = CornerVertex(mesh, face, k);
      out.Positions.insert(out.Positions.end(), {p.x, p.y, p.z});
      if (withNormals) {
        const Vec3 n = CornerNormal(mesh, face, k);
        out.Normals.insert(out.Normals.end(), {n.x, n.y, n.z});
      }
      if (withTexCoords) {
        const TexCoord t = CornerTexCoord(mesh, face, k);
        out.TexCoords.insert(out.TexCoords.end(), {t.u, t.v});
      }
    }
    corner += 3;
    out.Runs.back().Count += 3;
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
