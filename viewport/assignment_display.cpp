#include "viewport/assignment_display.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "viewport/content_hash.h"
#include "viewport/corner_arrays.h"
#include "viewport/draw_mesh.h"
#include "viewport/materials.h"
#include "viewport/mesh_corners.h"
#include "viewport/round_points.h"

namespace kav {
namespace {

constexpr int16_t ShadeShaded = 1;

// Opaque in "Shaded", where nothing of the mesh shows through; translucent over the mesh.
uint8_t Translucency(int16_t shadeMode) {
  return shadeMode == ShadeShaded || shadeMode == ShadeModeBones ? 255 : 127;
}

void Color(Rgba8 c) { glColor4ub(c.r, c.g, c.b, c.a); }

void Vertex(const Vec3& p) { glVertex3f(p.x, p.y, p.z); }

void AppendColor(std::vector<uint8_t>& colors, Rgba8 c) {
  colors.insert(colors.end(), {c.r, c.g, c.b, c.a});
}

void DrawIndexedOverlay(const Mesh& m, const std::vector<uint16_t>& indices,
                        const std::vector<uint8_t>& colors);

// What the colours of the vertices follow: their bones, the shade mode and the active bone.
uint64_t ColoringKey(const Mesh& m, const EditState& e) {
  const int32_t choice[3] = {m.VertexCount(), e.ShadeMode, e.ActiveBone};
  return HashList(HashBytes(0x510E527FADE682D1ull, choice, sizeof choice), m.VertexBones);
}

// The overlay's triangles in one indexed draw call: a corner's colour follows its vertex's bone,
// so each vertex is coloured once and the faces name them. A face whose three corners are clear
// is left out: the alpha test discards every fragment of it anyway.
void DrawOverlayArrays(const Mesh& m, const EditState& e) {
  // Vertex indices fit 16 bits (at most 32767 vertices). Both lists are kept for the next frame
  // while the faces and the colouring stay as they are.
  static thread_local std::vector<uint16_t> indices;
  static thread_local std::vector<uint8_t> colors;
  static thread_local uint64_t builtFor = 0;
  const uint64_t key = HashList(ColoringKey(m, e), m.Faces);
  if (key == builtFor && !colors.empty()) {
    DrawIndexedOverlay(m, indices, colors);
    return;
  }
  builtFor = key;
  colors.clear();
  colors.reserve(static_cast<size_t>(m.VertexCount()) * 4);
  for (int32_t i = 1; i <= m.VertexCount(); ++i)
    AppendColor(colors, OverlayCornerColor(e.ShadeMode, e.ActiveBone, VertexBone(m, i)));
  indices.clear();
  indices.reserve(static_cast<size_t>(m.FaceCount()) * 3);
  auto clear = [&](int16_t vertex) { return colors[static_cast<size_t>(vertex - 1) * 4 + 3] == 0; };
  for (const Face& face : m.Faces) {
    if (!FaceDrawable(m, face)) continue;
    const auto& v = face.VertexIndex;
    if (clear(v[0]) && clear(v[1]) && clear(v[2])) continue;
    for (int k = 0; k < 3; ++k) indices.push_back(static_cast<uint16_t>(v[k] - 1));
  }
  DrawIndexedOverlay(m, indices, colors);
}

void DrawIndexedOverlay(const Mesh& m, const std::vector<uint16_t>& indices,
                        const std::vector<uint8_t>& colors) {
  if (indices.empty()) return;
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(Vec3), &m.Vertices.Raw().front().x);
  glEnableClientState(GL_COLOR_ARRAY);
  glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors.data());
  glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(m.VertexCount() - 1),
                      static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, indices.data());
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

Rgba8 PointColor(const EditState& e, const List1<BoneRgb>& palette, int16_t bone) {
  return e.ShadeMode == ShadeModeBones ? BoneModePointColor(palette, e.ActiveBone, bone)
                                       : VertexPointColor(e.ShadeMode, e.ActiveBone, bone);
}

// Every vertex as one point in its colour, in index order, in one draw call.
void DrawPointArrays(const Mesh& m, const EditState& e, const List1<BoneRgb>& palette) {
  // Kept for the next frame while the colouring stays as it is.
  static thread_local std::vector<uint8_t> colors;
  static thread_local uint64_t builtFor = 0;
  const uint64_t key = HashList(ColoringKey(m, e), palette);
  if (key != builtFor || colors.size() != static_cast<size_t>(m.VertexCount()) * 4) {
    builtFor = key;
    colors.clear();
    colors.reserve(static_cast<size_t>(m.VertexCount()) * 4);
    for (int32_t i = 1; i <= m.VertexCount(); ++i)
      AppendColor(colors, PointColor(e, palette, VertexBone(m, i)));
  }
  if (m.VertexCount() == 0) return;
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(Vec3), &m.Vertices.Raw().front().x);
  glEnableClientState(GL_COLOR_ARRAY);
  glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors.data());
  glDrawArrays(GL_POINTS, 0, m.VertexCount());
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

}  // namespace

Rgba8 OverlayCornerColor(int16_t shadeMode, int16_t activeBone, int16_t vertexBone) {
  // Unassigned is tested first, so with "NONE" active unassigned corners stay unassigned.
  if (shadeMode == ShadeShaded) {
    if (vertexBone < 1) return {0, 0, 127, 127};
    if (vertexBone == activeBone) return {0, 224, 255, 127};
    return {0, 0, 255, 127};
  }
  if (vertexBone < 1) return {0, 255, 0, 127};
  if (vertexBone == activeBone) return {255, 0, 0, 127};
  return {255, 0, 0, 0};
}

Rgba8 VertexPointColor(int16_t shadeMode, int16_t activeBone, int16_t vertexBone) {
  const uint8_t a = Translucency(shadeMode);
  if (vertexBone < 1) return {0, 255, 0, a};
  if (vertexBone == activeBone) return {255, 0, 0, 255};
  return {255, 255, 255, a};
}

Rgba8 BoneModeColor(const List1<BoneRgb>& palette, int16_t vertexBone) {
  const BoneRgb* c = palette.At(vertexBone);
  if (!c) c = &UnassignedColor;
  return {c->r, c->g, c->b, 255};
}

Rgba8 BoneModePointColor(const List1<BoneRgb>& palette, int16_t activeBone, int16_t vertexBone) {
  if (vertexBone >= 1 && vertexBone == activeBone) return {255, 255, 255, 255};
  return BoneModeColor(palette, vertexBone);
}

void DrawBoneColors(const DrawScene& scene, int32_t mesh) {
  const Mesh* m = scene.TheModel.Meshes.At(mesh);
  if (!m) return;
  SetMaterial(scene.TheModel, scene.View, scene.Textures, 0);
  glDisable(GL_TEXTURE_2D);
  // SetMaterial left lighting on (with the colour following glColor) when the view is lit.
  const bool lit = scene.View.ViewLighting;
  const List1<BoneRgb> palette = BonePalette(scene.TheModel);
  if (!m->IsSkin) return;
  // Corner by corner: the colours and normals both belong to corners, so no one vertex array
  // serves both; a mode for reading the skeleton, not for every frame of painting.
  glBegin(GL_TRIANGLES);
  for (const Face& face : m->Faces) {
    if (!FaceDrawable(*m, face)) continue;
    for (int k = 0; k < 3; ++k) {
      Color(BoneModeColor(palette, VertexBone(*m, face.VertexIndex[k])));
      if (lit) {
        const Vec3 n = CornerNormal(*m, face, k);
        glNormal3f(n.x, n.y, n.z);
      }
      Vertex(CornerVertex(*m, face, k));
    }
  }
  glEnd();
  glDisable(GL_LIGHTING);
}

void DrawUnassignedMarks(const DrawScene& scene, int32_t mesh) {
  const Mesh* m = scene.TheModel.Meshes.At(mesh);
  if (!m || !m->IsSkin) return;
  SetMaterial(scene.TheModel, scene.View, scene.Textures, 0);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  // A dark ring around a large green dot: found on any background, through the mesh.
  const float size = static_cast<float>(scene.View.PointSize) * 2.0f + 4.0f;
  const Rgba8 colors[2] = {{0, 0, 0, 255}, {0, 255, 0, 255}};
  for (int pass = 0; pass < 2; ++pass) {
    glPointSize(pass == 0 ? size + 4.0f : size);
    Color(colors[pass]);
    glBegin(GL_POINTS);
    for (int32_t i = 1; i <= m->VertexCount(); ++i)
      if (VertexBone(*m, i) < 1) Vertex(m->Vertices[i]);
    glEnd();
  }
  glPointSize(1.0f);
  glEnable(GL_DEPTH_TEST);
}

void DrawWeightOverlay(const DrawScene& scene, int32_t mesh) {
  const Mesh* m = scene.TheModel.Meshes.At(mesh);
  if (!m) return;
  SetMaterial(scene.TheModel, scene.View, scene.Textures, 0);
  glDisable(GL_LIGHTING);
  glAlphaFunc(GL_GREATER, 0.01f);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_ALPHA_TEST);
  if (m->IsSkin && scene.Path == DrawPath::Arrays) {
    DrawOverlayArrays(*m, scene.Edit);
  } else if (m->IsSkin) {
    const EditState& e = scene.Edit;
    glBegin(GL_TRIANGLES);
    for (const Face& face : m->Faces) {
      if (!FaceDrawable(*m, face)) continue;
      for (int k = 0; k < 3; ++k) {
        Color(OverlayCornerColor(e.ShadeMode, e.ActiveBone, VertexBone(*m, face.VertexIndex[k])));
        Vertex(CornerVertex(*m, face, k));
      }
    }
    glEnd();
  }
  glDisable(GL_ALPHA_TEST);
  // Texture cut-outs are tested against 0.5 in every frame, not only before the first overlay.
  glAlphaFunc(GL_GREATER, 0.5f);
}

void DrawDepthOnly(const DrawScene& scene, int32_t mesh) {
  const Mesh* m = scene.TheModel.Meshes.At(mesh);
  if (!m || scene.View.ViewWireframe) return;
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  if (!SurfaceWithoutMaterials(scene.Edit.ShadeMode)) {
    // With the materials, so opacity maps cut the same holes as in the drawn mesh.
    DrawFacesWithMaterials(scene, *m, false);
    SetMaterial(scene.TheModel, scene.View, scene.Textures, 0);
    glDisable(GL_LIGHTING);
  } else if (scene.Path == DrawPath::Arrays) {
    const CornerArrays& arrays = CachedCornerArrays(*m, false, false);
    BindCornerArrays(arrays);
    DrawAllCorners(arrays);
    UnbindCornerArrays();
  } else {
    glBegin(GL_TRIANGLES);
    for (const Face& face : m->Faces) {
      if (!FaceDrawable(*m, face)) continue;
      for (int k = 0; k < 3; ++k) Vertex(CornerVertex(*m, face, k));
    }
    glEnd();
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void DrawVertices(const DrawScene& scene, int32_t mesh, bool depthHoldsSurface) {
  const Mesh* m = scene.TheModel.Meshes.At(mesh);
  if (!m || !m->IsSkin) return;
  const ViewState& v = scene.View;
  SetMaterial(scene.TheModel, v, scene.Textures, 0);
  glDisable(GL_LIGHTING);
  if (v.ViewCullVertices) {
    // In wireframe the lines in the depth buffer must not hide anything.
    if (!depthHoldsSurface || v.ViewWireframe || scene.Path == DrawPath::Immediate) {
      glClear(GL_DEPTH_BUFFER_BIT);
      DrawDepthOnly(scene, mesh);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glPointSize(static_cast<float>(v.PointSize));
  const bool sprites = v.OptionLineAA && scene.Path == DrawPath::Arrays;
  if (v.OptionLineAA && !sprites) glEnable(GL_POINT_SMOOTH);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_BLEND);
  const EditState& e = scene.Edit;
  const List1<BoneRgb> palette =
      e.ShadeMode == ShadeModeBones ? BonePalette(scene.TheModel) : List1<BoneRgb>();
  if (sprites) {
    const RoundPoints round(v.PointSize, scene.PointProgram);
    DrawPointArrays(*m, e, palette);
  } else if (scene.Path == DrawPath::Arrays) {
    DrawPointArrays(*m, e, palette);
  } else {
    glBegin(GL_POINTS);
    for (int32_t i = 1; i <= m->VertexCount(); ++i) {
      Color(PointColor(e, palette, VertexBone(*m, i)));
      Vertex(m->Vertices[i]);
    }
    glEnd();
  }
  glDisable(GL_BLEND);
  if (v.OptionLineAA && !sprites) glDisable(GL_POINT_SMOOTH);
  if (v.ViewCullVertices)
    glDepthMask(GL_TRUE);
  else
    glEnable(GL_DEPTH_TEST);
  glPointSize(1.0f);
}

void DrawBones(const DrawScene& scene) {
  const Model& model = scene.TheModel;
  const ViewState& v = scene.View;
  const EditState& e = scene.Edit;
  SetMaterial(model, v, scene.Textures, 0);
  glDisable(GL_LIGHTING);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  if (v.OptionLineAA) {
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_LINE_SMOOTH);
  }
  glLineWidth(1.5f);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glPushMatrix();
  glScalef(e.SkinScale, e.SkinScale, e.SkinScale);
  glTranslatef(e.SkinOffset.x, e.SkinOffset.y, e.SkinOffset.z);
  const bool shadowBones = e.EditTarget == 1;
  for (int32_t i = 1; i <= model.BoneCount(); ++i) {
    const Bone& bone = model.Bones[i];
    if (bone.IsShadow != shadowBones) continue;
    const bool active = i == e.ActiveBone;
    glPointSize(static_cast<float>(v.PointSize) * (active ? 2.4f : 1.6f));
    const Rgba8 color =
        active ? Rgba8{255, 127, 0, 255} : Rgba8{255, 255, 0, Translucency(e.ShadeMode)};
    Color(color);
    glBegin(GL_POINTS);
    Vertex(bone.Position);
    glEnd();
    // A parent outside the bones has no position to join.
    if (const Bone* parent = model.Bones.At(bone.Parent)) {
      glBegin(GL_LINES);
      Vertex(bone.Position);
      Vertex(parent->Position);
      glEnd();
    }
  }
  glPopMatrix();
  glPointSize(1.0f);
  glLineWidth(1.0f);
  glDisable(GL_BLEND);
  if (v.OptionLineAA) {
    glDisable(GL_POINT_SMOOTH);
    glDisable(GL_LINE_SMOOTH);
  }
  glEnable(GL_DEPTH_TEST);
}

}  // namespace kav
