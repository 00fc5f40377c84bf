#include "viewport/gl_frame.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

#include "viewport/camera_labels.h"
#include "viewport/cameras.h"
#include "viewport/content_hash.h"
#include "viewport/draw_model.h"
#include "viewport/materials.h"
#include "viewport/round_points.h"
#include "viewport/texture_table.h"

namespace kav {
namespace {

// Far beyond any view, yet its conversion to int32_t is defined.
double Bounded(double v) {
  constexpr double kLimit = 1.0e6;
  if (std::isnan(v)) return -kLimit;
  return std::clamp(v, -kLimit, kLimit);
}

void SetBaseState() {
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
}

// The ground grid in the plane y = 0, one unit of the skin mesh's own space per line.
void DrawGrid(float skinScale) {
  glLineWidth(1.2f);
  glPushMatrix();
  glScalef(skinScale, skinScale, skinScale);
  for (int i = -10; i <= 10; ++i) {
    glColor4ub(0, 0, 0, i == 0 ? 255 : 63);
    float f = static_cast<float>(i);
    glBegin(GL_LINES);
    glVertex3f(-10, 0, f);
    glVertex3f(10, 0, f);
    glEnd();
    glBegin(GL_LINES);
    glVertex3f(f, 0, -10);
    glVertex3f(f, 0, 10);
    glEnd();
  }
  glPopMatrix();
  glLineWidth(1.0f);
}

// Through the centres of the corner pixels that a pick of this drag searches.
void DrawSelectRectangle(const GLViewport& gl, const ViewState& view) {
  const ViewPixel a = MousePixel(gl, view.PressX, view.PressY);
  const ViewPixel b = MousePixel(gl, view.MouseX, view.MouseY);
  // Window coordinates count rows from the top.
  const float x0 = a.X + 0.5f, y0 = gl.ViewportHeight - 1 - a.Y + 0.5f;
  const float x1 = b.X + 0.5f, y1 = gl.ViewportHeight - 1 - b.Y + 0.5f;
  glColor3ub(255, 255, 255);
  glEnable(GL_LINE_STIPPLE);
  glBegin(GL_LINE_LOOP);
  glVertex2f(x0, y0);
  glVertex2f(x1, y0);
  glVertex2f(x1, y1);
  glVertex2f(x0, y1);
  glEnd();
  glDisable(GL_LINE_STIPPLE);
}

// The outline as drawn so far, closed back to its start as the pick will close it.
void DrawLassoOutline(const GLViewport& gl, const ViewState& view) {
  const float r = static_cast<float>(gl.DevicePixelRatio);
  glColor3ub(255, 255, 255);
  glEnable(GL_LINE_STIPPLE);
  glBegin(GL_LINE_LOOP);
  for (const LassoPoint& p : view.Lasso) glVertex2f(p.X * r, p.Y * r);
  glEnd();
  glDisable(GL_LINE_STIPPLE);
}

// The brush's circle around the pointer, in the radius the brush paints.
void DrawBrushCircle(const GLViewport& gl, const ViewState& view) {
  const float r = static_cast<float>(gl.DevicePixelRatio);
  const float cx = view.MouseX * r, cy = view.MouseY * r, radius = view.BrushRadius * r;
  glColor3ub(255, 255, 255);
  glBegin(GL_LINE_LOOP);
  for (int i = 0; i < 48; ++i) {
    const float a = static_cast<float>(i) * 6.2831853f / 48;
    glVertex2f(cx + radius * std::cos(a), cy + radius * std::sin(a));
  }
  glEnd();
}

// White letters turn the picture white, black leaves it as it is.
void DrawCameraLabel(const GLViewport& gl, int16_t camera) {
  int image = LabelCount - camera;
  if (image < 0 || image >= LabelCount ||
      gl.CameraLabels.size() < static_cast<size_t>(LabelBytes) * LabelCount)
    return;
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
  glEnable(GL_BLEND);
  glColor3f(1, 1, 1);
  // On a scaled display the label keeps its size and place as the window counts them.
  const float ratio = static_cast<float>(gl.DevicePixelRatio);
  glRasterPos2f(std::nearbyint(5 * ratio), std::nearbyint(21 * ratio));
  glPixelZoom(ratio, ratio);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glDrawPixels(LabelWidth, LabelHeight, GL_LUMINANCE, GL_UNSIGNED_BYTE,
               gl.CameraLabels.data() + static_cast<size_t>(image) * LabelBytes);
  glPixelZoom(1, 1);
  glDisable(GL_BLEND);
}

}  // namespace

void InitGL(GLViewport& gl) {
  SetBaseState();
  glEnable(GL_COLOR_MATERIAL);
  glPolygonOffset(SurfaceOffsetFactor, SurfaceOffsetUnits);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glLineStipple(1, 0xAAAA);
  glAlphaFunc(GL_GREATER, 0.5f);
  gl.CameraLabels = BuildCameraLabels();
  // A new context: whatever program the view had went with the old one.
  gl.PointProgram = CreateRoundPointProgram();
  gl.WarmedUp = false;
  glClearColor(0.5f, 0.5f, 0.5f, 0.0f);
  SetBaseState();
  gl.Ready = true;
}

void ResizeViewport(GLViewport& gl, int32_t width, int32_t height, double devicePixelRatio) {
  if (!gl.Ready) return;
  gl.DevicePixelRatio = devicePixelRatio > 0 ? devicePixelRatio : 1;
  gl.ViewportWidth = width < 1 ? 1 : width;
  gl.ViewportHeight = height < 1 ? 1 : height;
  glViewport(0, 0, gl.ViewportWidth, gl.ViewportHeight);
  gl.AspectRatio = static_cast<float>(gl.ViewportWidth) / static_cast<float>(gl.ViewportHeight);
}

ViewPixel MousePixel(const GLViewport& gl, float x, float y) {
  const double ratio = gl.DevicePixelRatio > 0 ? gl.DevicePixelRatio : 1.0;
  const double column = std::floor(Bounded(x * ratio));
  const double rowFromTop = std::floor(Bounded(y * ratio));
  return {static_cast<int32_t>(column), gl.ViewportHeight - 1 - static_cast<int32_t>(rowFromTop)};
}

bool SelectRectangleShown(const ViewState& view) {
  return view.HeldButton == 1 && view.ToolMode == ToolSelect && !view.LassoHeld &&
         std::fabs(view.PressX - view.MouseX) > 4 && std::fabs(view.PressY - view.MouseY) > 4;
}

namespace {

// A tetrahedron skin with one bone, three of its corners assigned to it.
Model WarmUpModel() {
  Model model;
  model.Materials.Append().Name = "warm";
  Bone& bone = model.Bones.Append();
  bone.Name = "Bone01";
  Mesh& mesh = model.Meshes.Append();
  mesh.Name = "warm";
  mesh.IsSkin = true;
  MaterialRef& ref = mesh.MaterialRefs.Append();
  ref.Name = "warm";
  ref.MaterialIndex = 1;
  const Vec3 corners[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (const Vec3& c : corners) {
    mesh.Vertices.Append(c);
    mesh.Normals.Append(c);
    mesh.TexCoords.Append(TexCoord{c.x, c.y});
    mesh.VertexBones.Append(c.z > 0 ? 0 : 1);
  }
  const int16_t faces[][3] = {{1, 3, 2}, {1, 2, 4}, {1, 4, 3}, {2, 3, 4}};
  for (const auto& f : faces)
    mesh.Faces.Append(Face{{f[0], f[1], f[2]}, {f[0], f[1], f[2]}, {f[0], f[1], f[2]}, 1});
  model.SkinMesh = 1;
  return model;
}

}  // namespace

void WarmUpFrame(GLViewport& gl, const ViewState& view, const EditState& edit) {
  if (!gl.Ready) return;
  const Model model = WarmUpModel();
  RenderFrame(gl, view, FrameScene{model, edit, true, nullptr});
  gl.FrameDepth = {};
  gl.WarmedUp = true;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void RenderFrame(const GLViewport& gl, const ViewState& view, const FrameScene& scene) {
  if (!gl.Ready) return;
  // The window system may have moved the viewport since the last resize.
  glViewport(0, 0, gl.ViewportWidth, gl.ViewportHeight);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPolygonOffset(SurfaceOffsetFactor, SurfaceOffsetUnits);
  SetupView(view, gl.AspectRatio);
  gl.FrameDepth = {};
  if (scene.FileOpen) {
    const DrawScene drawn{scene.TheModel, scene.Edit, view,
                          scene.Textures, scene.Path, gl.PointProgram};
    // Of what follows, only the mesh (in "Shaded" its overlay) writes depth: the overlay in
    // "Both" lands on it exactly, the grid, the points and the isolines leave depth as it is,
    // the bones, the rectangle and the label are drawn without the depth test.
    const SurfaceDepth depth = MeshSurfaceDepth(drawn, gl, scene.Edit.EditedMesh(scene.TheModel));
    DrawModel(drawn);
    gl.FrameDepth = depth;
  }
  SetMaterial(scene.TheModel, view, scene.Textures, 0);
  glDisable(GL_LIGHTING);

  glEnable(GL_DEPTH_TEST);
  glPushMatrix();
  // The grid lies in y = 0; turn it to face the axis cameras.
  if (view.CurrentCamera == CameraFront || view.CurrentCamera == CameraBack)
    glRotatef(90, 1, 0, 0);
  else if (view.CurrentCamera == CameraLeft || view.CurrentCamera == CameraRight)
    glRotatef(90, 0, 0, 1);
  if (view.OptionLineAA) glEnable(GL_LINE_SMOOTH);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  if (view.ViewGrid) DrawGrid(scene.Edit.SkinScale);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  if (view.OptionLineAA) glDisable(GL_LINE_SMOOTH);
  glPopMatrix();
  glDisable(GL_DEPTH_TEST);

  // Window coordinates from here on: one unit per pixel, y downwards as the mouse counts.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, gl.ViewportWidth, gl.ViewportHeight, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  if (SelectRectangleShown(view)) DrawSelectRectangle(gl, view);
  if (view.LassoHeld && view.Lasso.size() > 1) DrawLassoOutline(gl, view);
  if (view.ToolMode == ToolBrush && view.ActiveTab == 1) DrawBrushCircle(gl, view);
  if (view.CurrentCamera > 0) DrawCameraLabel(gl, view.CurrentCamera);
  glFinish();
}

void ShutdownGL(GLViewport& gl) {
  if (gl.Ready) DeleteRoundPointProgram(gl.PointProgram);
  gl.PointProgram = 0;
  gl.Ready = false;
  gl.FrameDepth = {};
}

SurfaceDepth MeshSurfaceDepth(const DrawScene& scene, const GLViewport& gl, int32_t mesh) {
  const ViewState& v = scene.View;
  const Mesh* m = scene.TheModel.Meshes.At(mesh);
  SurfaceDepth key;
  // Wireframe lines and normals write depth of their own.
  if (!m || v.ActiveTab != 1 || v.ViewWireframe || v.ViewNormals) return key;
  // Where opacity maps cut holes, the depth depends on the texture coordinates and on which
  // texture each face shows as well.
  if (!SurfaceWithoutMaterials(scene.Edit.ShadeMode) && v.ViewTextures && scene.Textures)
    for (const Material& material : scene.TheModel.Materials) {
      const Texture* t = scene.Textures->Textures.At(material.TextureId);
      key.Holes = key.Holes || (t && t->HasOpacity);
    }
  key.Valid = true;
  key.Mesh = mesh;
  key.Width = gl.ViewportWidth;
  key.Height = gl.ViewportHeight;
  GLint framebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
  key.Framebuffer = framebuffer;
  key.CullBack = !v.ViewBackfaces;
  glGetDoublev(GL_MODELVIEW_MATRIX, key.Modelview.data());
  glGetDoublev(GL_PROJECTION_MATRIX, key.Projection.data());
  uint64_t h = 0x84222325CBF29CE4ull;
  if (m->VertexCount() > 0)
    h = HashBytes(h, m->Vertices.Raw().data(), m->Vertices.Raw().size() * sizeof(Vec3));
  if (m->FaceCount() > 0)
    h = HashBytes(h, m->Faces.Raw().data(), m->Faces.Raw().size() * sizeof(Face));
  if (key.Holes) {
    if (m->TexCoordCount() > 0)
      h = HashBytes(h, m->TexCoords.Raw().data(), m->TexCoords.Raw().size() * sizeof(TexCoord));
    std::vector<uint32_t> faceTextures;
    for (const MaterialRef& ref : m->MaterialRefs)
      faceTextures.push_back(uint32_t(ref.MaterialIndex));
    for (const Material& material : scene.TheModel.Materials) {
      const Texture* t = scene.Textures->Textures.At(material.TextureId);
      faceTextures.insert(
          faceTextures.end(),
          {uint32_t(material.TextureId), t ? t->TextureName : 0u, t && t->HasOpacity ? 1u : 0u});
    }
    h = HashBytes(h, faceTextures.data(), faceTextures.size() * sizeof(uint32_t));
  }
  key.Shape = h;
  return key;
}

}  // namespace kav
