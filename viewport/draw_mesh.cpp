/*
 * Sends one mesh to OpenGL as textured faces, as a translucent wire overlay, or as coloured normal
 * lines. DrawFacesWithMaterials chooses between cached vertex arrays and begin/end pairs, and both
 * routes set the material before the faces that use it. The overlay and the normals always use
 * begin/end. Each pass changes global OpenGL state and puts back only part of it, so the order in
 * which a caller runs them matters.
 */
#include "viewport/draw_mesh.h"

#include <GL/gl.h>

#include <limits>

#include "viewport/corner_arrays.h"
#include "viewport/materials.h"
#include "viewport/mesh_corners.h"

namespace kav {

namespace {

// One draw call per run of faces with the same material.
void DrawFaceRuns(const DrawScene& scene, const Mesh& mesh, bool withNormals) {
  const CornerArrays& arrays = CachedCornerArrays(mesh, withNormals, true);
  if (arrays.Runs.empty()) return;
  BindCornerArrays(arrays);
  for (const CornerArrays::Run& run : arrays.Runs) {
    SetMaterial(scene.TheModel, scene.View, scene.Textures, run.Material);
    DrawCornerRun(arrays, run);
  }
  UnbindCornerArrays();
}

}  // namespace

void DrawFacesWithMaterials(const DrawScene& scene, const Mesh& mesh, bool withNormals,
                            FaceBatching batching) {
  // OnePairPerFace takes the immediate route even when the scene asks for arrays, since runs
  // cannot split faces of one material.
  if (batching == FaceBatching::SameMaterialRuns && scene.Path == DrawPath::Arrays) {
    DrawFaceRuns(scene, mesh, withNormals);
    return;
  }
  // SetMaterial gives the same state for the same index, so it only has to run where the
  // material changes.
  int32_t current = std::numeric_limits<int32_t>::min();
  // Tracks whether a pair is open, so that a mesh without drawable faces calls neither glBegin nor
  // glEnd.
  bool open = false;
  for (const Face& face : mesh.Faces) {
    if (!FaceDrawable(mesh, face)) continue;
    const int32_t material = FaceMaterial(mesh, face);
    if (batching == FaceBatching::OnePairPerFace || material != current) {
      // OpenGL does not allow state changes such as texture binding inside a begin/end pair, so
      // the pair closes before the material is set.
      if (open) glEnd();
      SetMaterial(scene.TheModel, scene.View, scene.Textures, material);
      current = material;
      glBegin(GL_TRIANGLES);
      open = true;
    }
    for (int k = 0; k < 3; ++k) {
      TexCoord t = CornerTexCoord(mesh, face, k);
      // glVertex3f emits the corner with the current texture coordinate and normal, so both have
      // to be set before it.
      glTexCoord2f(t.u, t.v);
      if (withNormals) {
        Vec3 n = CornerNormal(mesh, face, k);
        glNormal3f(n.x, n.y, n.z);
      }
      const Vec3& p = CornerVertex(mesh, face, k);
      glVertex3f(p.x, p.y, p.z);
    }
  }
  if (open) glEnd();
}

void DrawMesh(const DrawScene& scene, int32_t mesh, FaceBatching batching) {
  const Mesh* m = scene.TheModel.Meshes.At(mesh);
  if (!m) return;
  SetMaterial(scene.TheModel, scene.View, scene.Textures, 0);
  glDisable(GL_LIGHTING);
  DrawFacesWithMaterials(scene, *m, true, batching);
}

void DrawIsolines(const DrawScene& scene, int32_t mesh) {
  const Mesh* m = scene.TheModel.Meshes.At(mesh);
  if (!m) return;
  const bool smooth = scene.View.OptionLineAA;
  glDisable(GL_POLYGON_OFFSET_FILL);
  SetMaterial(scene.TheModel, scene.View, scene.Textures, 0);
  glLineWidth(1.0f);
  glDisable(GL_LIGHTING);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_BLEND);
  if (smooth) glEnable(GL_LINE_SMOOTH);
  // The lines are tested against depth but write none, so they do not hide what is drawn later.
  glDepthMask(GL_FALSE);
  glColor4f(1, 1, 1, 0.25f);
  // Line polygon mode turns these triangles into outlines. An edge shared by two visible faces is
  // blended twice, covering about 0.44 (0.25 + 0.75 x 0.25) instead of 0.25.
  glBegin(GL_TRIANGLES);
  for (const Face& face : m->Faces) {
    if (!FaceDrawable(*m, face)) continue;
    for (int k = 0; k < 3; ++k) {
      const Vec3& p = CornerVertex(*m, face, k);
      glVertex3f(p.x, p.y, p.z);
    }
  }
  glEnd();
  glDepthMask(GL_TRUE);
  if (smooth) glDisable(GL_LINE_SMOOTH);
  glDisable(GL_BLEND);
  // Returns to fill whatever the mode was before; DrawModel calls this only outside wireframe.
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glEnable(GL_POLYGON_OFFSET_FILL);
}

void DrawNormals(const DrawScene& scene, int32_t mesh) {
  const Mesh* m = scene.TheModel.Meshes.At(mesh);
  if (!m) return;
  const bool smooth = scene.View.OptionLineAA;
  glDisable(GL_LIGHTING);
  // The colour is the direction; a texture left bound by the last face would tint it.
  glDisable(GL_TEXTURE_2D);
  if (smooth) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
  }
  glBegin(GL_LINES);
  for (const Face& face : m->Faces) {
    if (!FaceDrawable(*m, face)) continue;
    for (int k = 0; k < 3; ++k) {
      if (!HasCornerNormal(*m, face, k)) continue;  // nothing to show for a missing normal
      // A normal of (0, 1, 0) gives the colour (0.5, 0.5, 1).
      const Vec3 n = CornerNormal(*m, face, k);
      const Vec3& p = CornerVertex(*m, face, k);
      // Red from x, green from z, blue from y.
      glColor3f(0.5f * n.x + 0.5f, 0.5f * n.z + 0.5f, 0.5f * n.y + 0.5f);
      glVertex3f(p.x, p.y, p.z);
      glVertex3f(p.x + 0.05f * n.x, p.y + 0.05f * n.y, p.z + 0.05f * n.z);
    }
  }
  glEnd();
  if (smooth) {
    glDisable(GL_BLEND);
    glDisable(GL_LINE_SMOOTH);
  }
}

}  // namespace kav
