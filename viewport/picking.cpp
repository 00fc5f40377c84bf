#include "viewport/picking.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "viewport/cameras.h"
#include "viewport/materials.h"
#include "viewport/mesh_corners.h"

namespace kav {
namespace {

int32_t Nearest(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

int16_t Clamp16(int32_t v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// The floor of a window coordinate that is known to lie well inside the int32_t range, without
// a call into the maths library.
int32_t FloorToInt(double v) {
  const int32_t t = static_cast<int32_t>(v);
  return t - (t > v);
}

// A vertex seen from the current camera: the pixel its projection falls in, the bottom-left of
// the 2 x 2 pixels whose centres lie nearest to it, and how far in front of the eye it lies, with
// the depth tolerance at that distance.
struct Projected {
  int32_t Vertex;
  int32_t Px, Py;
  int32_t Bx, By;
  double Distance;
  double Tolerance;
};

// The current matrices and viewport, read once and applied to each vertex in 64-bit arithmetic
// as gluProject does, keeping the clip-space w that tells in front of the eye from behind it.
class Projector {
 public:
  Projector() {
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview_);
    glGetDoublev(GL_PROJECTION_MATRIX, projection_);
    glGetIntegerv(GL_VIEWPORT, viewport_);
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) {
        double sum = 0;
        for (int k = 0; k < 4; ++k) sum += projection_[k * 4 + r] * modelview_[c * 4 + k];
        clip_[c * 4 + r] = sum;
      }
    // One pixel spans 2 w / (P[5] height) eye units at distance w, in both projections.
    tolerancePerW_ = PickDepthTolerancePixels * 2 / (std::fabs(projection_[5]) * viewport_[3]);
  }

  // The window position of p when it lies in front of the eye with finite coordinates; inside
  // tells whether it also lies inside the depth range.
  bool Window(const Vec3& p, double& wx, double& wy, double& w, bool& inside) const {
    const double* m = clip_;
    w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    if (!(w > 0) || !std::isfinite(w)) return false;  // written so that NaN fails too
    const double cx = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const double cy = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const double cz = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    const double half = 0.5 / w;
    wx = viewport_[0] + viewport_[2] * (cx * half + 0.5);
    wy = viewport_[1] + viewport_[3] * (cy * half + 0.5);
    if (!std::isfinite(wx) || !std::isfinite(wy)) return false;
    inside = cz >= -w && cz <= w;
    return true;
  }

  // Fills the candidate's pixel, block and depth tolerance from its window position.
  void Complete(const Vec3& p, double wx, double wy, double w, Projected& out) const {
    // Inside the view, so far inside the range of int32_t.
    out.Px = FloorToInt(wx);
    out.Py = FloorToInt(wy);
    out.Bx = FloorToInt(wx - 0.5);
    out.By = FloorToInt(wy - 0.5);
    const double* mv = modelview_;
    out.Distance = -(mv[2] * p.x + mv[6] * p.y + mv[10] * p.z + mv[14]);
    out.Tolerance = tolerancePerW_ * w;
  }

  bool InView(double wx, double wy) const {
    return wx >= viewport_[0] && wx < viewport_[0] + viewport_[2] && wy >= viewport_[1] &&
           wy < viewport_[1] + viewport_[3];
  }

  // Distance in front of the eye of what the depth buffer holds as d (0..1).
  double SurfaceDistance(float d) const {
    const double* P = projection_;
    const double ndc = 2.0 * d - 1.0;
    return -(P[14] - ndc * P[15]) / (ndc * P[11] - P[10]);
  }

 private:
  GLdouble modelview_[16], projection_[16];
  double clip_[16];  // projection x modelview
  GLint viewport_[4];
  double tolerancePerW_ = 0;
};

// Where each vertex lands in the window, for leaving out faces that cannot reach a candidate's
// pixels: those turned away from the eye while back faces are culled, and those lying wholly
// beside the rectangle the candidates' blocks span. A face with a corner that did not project
// is always drawn and left to the library.
struct FaceFilter {
  std::vector<float> X, Y;  // per vertex, 0-based
  std::vector<uint8_t> Ok;  // the vertex projected
  bool CullBack = false;
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // the pixels to reach, one pixel wider each way

  bool Keep(const Face& face) const {
    const int32_t a = face.VertexIndex[0] - 1, b = face.VertexIndex[1] - 1,
                  c = face.VertexIndex[2] - 1;
    if (!Ok[a] || !Ok[b] || !Ok[c]) return true;
    if (X[a] < X1 && X[b] < X1 && X[c] < X1) return false;
    if (X[a] > X2 && X[b] > X2 && X[c] > X2) return false;
    if (Y[a] < Y1 && Y[b] < Y1 && Y[c] < Y1) return false;
    if (Y[a] > Y2 && Y[b] > Y2 && Y[c] > Y2) return false;
    if (!CullBack) return true;
    // Counter-clockwise in the window faces the eye; only a clearly clockwise face is left out.
    const double area = (double(X[b]) - X[a]) * (double(Y[c]) - Y[a]) -
                        (double(X[c]) - X[a]) * (double(Y[b]) - Y[a]);
    return area > -1e-3;
  }
};

// The depth image around the candidates: one read of the rectangle that holds all their 2 x 2
// blocks, or one read of each block. Pixels outside the view are never read.
class DepthImage {
 public:
  DepthImage(std::span<const Projected> candidates, DepthReads reads, int32_t viewW, int32_t viewH)
      : reads_(reads), viewW_(viewW), viewH_(viewH) {
    for (const Projected& c : candidates) {
      x1_ = std::min(x1_, std::max(c.Bx, 0));
      y1_ = std::min(y1_, std::max(c.By, 0));
      x2_ = std::max(x2_, std::min(c.Bx + 1, viewW - 1));
      y2_ = std::max(y2_, std::min(c.By + 1, viewH - 1));
    }
    if (reads_ != DepthReads::OneRectangle || candidates.empty()) return;
    std::vector<float>& depths = Rectangle();
    Read(x1_, y1_, x2_ - x1_ + 1, y2_ - y1_ + 1, depths);
    data_ = depths.data();
    stride_ = static_cast<size_t>(x2_ - x1_ + 1);
  }

  // The nearest depth (0..1) drawn at the pixels of the vertex's block.
  float Nearest(const Projected& c) const {
    const int32_t x1 = std::max(c.Bx, 0), y1 = std::max(c.By, 0);
    const int32_t x2 = std::min(c.Bx + 1, viewW_ - 1), y2 = std::min(c.By + 1, viewH_ - 1);
    float nearest = 1.0f;
    if (reads_ == DepthReads::OneRectangle) {
      const size_t stride = stride_;
      if (x1 == c.Bx && y1 == c.By && x2 == x1 + 1 && y2 == y1 + 1) {
        // The whole block lies in the view: its four pixels in two rows.
        const float* row = data_ + static_cast<size_t>(y1 - y1_) * stride + (x1 - x1_);
        return std::min(std::min(row[0], row[1]), std::min(row[stride], row[stride + 1]));
      }
      for (int32_t py = y1; py <= y2; ++py)
        for (int32_t px = x1; px <= x2; ++px)
          nearest = std::min(
              nearest,
              data_[static_cast<size_t>(py - y1_) * stride + static_cast<size_t>(px - x1_)]);
      return nearest;
    }
    float block[4] = {1, 1, 1, 1};
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x1, y1, x2 - x1 + 1, y2 - y1 + 1, GL_DEPTH_COMPONENT, GL_FLOAT, block);
    for (float d : block) nearest = std::min(nearest, d);
    return nearest;
  }

 private:
  // The rectangle lies inside the view, so the read fills every value.
  static void Read(int32_t x, int32_t y, int32_t w, int32_t h, std::vector<float>& out) {
    out.resize(static_cast<size_t>(w) * h);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, w, h, GL_DEPTH_COMPONENT, GL_FLOAT, out.data());
  }
  // The one rectangle read, kept from pick to pick for the same reason as the candidates.
  static std::vector<float>& Rectangle() {
    static thread_local std::vector<float> depths;
    return depths;
  }
  DepthReads reads_;
  int32_t viewW_, viewH_;
  const float* data_ = nullptr;  // the rectangle read, stride_ values a row
  size_t stride_ = 0;
  int32_t x1_ = std::numeric_limits<int32_t>::max(), y1_ = std::numeric_limits<int32_t>::max();
  int32_t x2_ = std::numeric_limits<int32_t>::min(), y2_ = std::numeric_limits<int32_t>::min();
};

// The mesh's surface into the depth buffer as the view draws it under the vertex points: the
// same faces, face culling and opacity cut-outs; colour writes stay off. Only a texture with an
// opacity map changes depths, so every other face goes into one indexed draw of bare positions.
// A vertex is compared with the pixels up to one pixel away from it in each direction, where its
// own faces' depth differs from its own by up to twice their steepest slope per pixel; an offset
// of twice that slope puts them behind it there.
void DrawSurfaceDepth(const DrawScene& scene, const Mesh& mesh, const FaceFilter& filter) {
  const ViewState& v = scene.View;
  // Stencil is not used; clearing it along lets the library clear whole tiles at once.
  glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(SurfaceOffsetFactor, SurfaceOffsetUnits);
  if (v.ViewBackfaces)
    glDisable(GL_CULL_FACE);
  else
    glEnable(GL_CULL_FACE);
  SetMaterial(scene.TheModel, v, scene.Textures, 0);
  glDisable(GL_LIGHTING);

  // "Shaded" draws no materials, and with textures off no material cuts holes.
  const bool holes =
      !SurfaceWithoutMaterials(scene.Edit.ShadeMode) && v.ViewTextures && scene.Textures;
  auto cuts = [&](const Face& face) {
    if (!holes) return false;
    const Material* m = scene.TheModel.Materials.At(FaceMaterial(mesh, face));
    const Texture* t = m ? scene.Textures->Textures.At(m->TextureId) : nullptr;
    return t && t->HasOpacity;
  };
  // Vertex indices fit 16 bits (at most 32767 vertices).
  static thread_local std::vector<uint16_t> plain;
  plain.clear();
  plain.reserve(static_cast<size_t>(mesh.FaceCount()) * 3);
  bool anyCut = false;
  for (const Face& face : mesh.Faces) {
    if (!FaceDrawable(mesh, face) || !filter.Keep(face)) continue;
    if (cuts(face)) {
      anyCut = true;
      continue;
    }
    for (int k = 0; k < 3; ++k) plain.push_back(static_cast<uint16_t>(face.VertexIndex[k] - 1));
  }
  if (!plain.empty()) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(Vec3), &mesh.Vertices.Raw().front().x);
    glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(mesh.VertexCount() - 1),
                        static_cast<GLsizei>(plain.size()), GL_UNSIGNED_SHORT, plain.data());
    glDisableClientState(GL_VERTEX_ARRAY);
  }
  if (anyCut) {
    // The faces with holes, each run of one material with its texture and the alpha test.
    int32_t current = 0;
    bool open = false;
    for (const Face& face : mesh.Faces) {
      if (!FaceDrawable(mesh, face) || !filter.Keep(face) || !cuts(face)) continue;
      const int32_t material = FaceMaterial(mesh, face);
      if (!open || material != current) {
        if (open) glEnd();
        SetMaterial(scene.TheModel, v, scene.Textures, material);
        glDisable(GL_LIGHTING);
        current = material;
        glBegin(GL_TRIANGLES);
        open = true;
      }
      for (int k = 0; k < 3; ++k) {
        const TexCoord t = CornerTexCoord(mesh, face, k);
        glTexCoord2f(t.u, t.v);
        const Vec3& p = CornerVertex(mesh, face, k);
        glVertex3f(p.x, p.y, p.z);
      }
    }
    if (open) glEnd();
  }
  SetMaterial(scene.TheModel, v, scene.Textures, 0);
  glDisable(GL_LIGHTING);
}

}  // namespace

PickRect PickRectangle(int16_t x, int16_t y, int16_t w, int16_t h, int32_t pointSize) {
  if (w > 2 && h > 2) return {x, y, x + w, y + h};
  const double half = pointSize / 2.0;
  return {Nearest(x - half), Nearest(y - half), Nearest(x + half), Nearest(y + half)};
}

bool PointInRect(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return x1 <= px && px <= x2 && y1 <= py && py <= y2;
}

PickArea DragPickArea(const GLViewport& gl, float pressX, float pressY, float x, float y) {
  const ViewPixel a = MousePixel(gl, pressX, pressY), b = MousePixel(gl, x, y);
  PickArea area{Clamp16(std::min(a.X, b.X)), Clamp16(std::min(a.Y, b.Y)),
                Clamp16(std::abs(a.X - b.X)), Clamp16(std::abs(a.Y - b.Y))};
  if (!(area.W > 2 && area.H > 2)) area.W = area.H = 1;
  return area;
}

std::vector<int32_t> PickVertices(const DrawScene& scene, const GLViewport& gl, int32_t mesh,
                                  int16_t x, int16_t y, int16_t w, int16_t h, DepthReads reads) {
  const Mesh* m = scene.TheModel.Meshes.At(mesh);
  if (!m || !scene.View.Cameras.At(scene.View.CurrentCamera)) return {};
  const ViewState& v = scene.View;
  const PickRect r = PickRectangle(x, y, w, h, v.PointSize);
  const bool cull = v.ViewCullVertices && !v.ViewWireframe;

  glViewport(0, 0, gl.ViewportWidth, gl.ViewportHeight);
  SetupView(v, gl.AspectRatio);
  const Projector projector;
  // The frame on screen left the surface's depth behind when it was drawn from this camera at
  // this size with this mesh; otherwise it is drawn here (and the frame's depth is gone).
  bool drawSurface = false;
  if (cull) {
    const SurfaceDepth key = MeshSurfaceDepth(scene, gl, mesh);
    drawSurface = !key.Valid || !(key == gl.FrameDepth);
  }
  static thread_local FaceFilter filter;
  const size_t n = static_cast<size_t>(m->VertexCount());
  if (drawSurface) {
    filter.X.assign(n, 0);
    filter.Y.assign(n, 0);
    filter.Ok.assign(n, 0);
  }
  // Kept from pick to pick: a drag over the whole view fills megabytes that the next pick needs
  // again, and fresh memory costs more than the projection.
  // The records are written in place through a pointer, which the compiler keeps in a register.
  static thread_local std::vector<Projected> kept;
  if (kept.size() < n) kept.resize(n);
  Projected* const next = kept.data();
  size_t count = 0;
  for (int32_t i = 1; i <= m->VertexCount(); ++i) {
    const Vec3& p = m->Vertices[i];
    double wx, wy, cw;
    bool inside;
    if (!projector.Window(p, wx, wy, cw, inside)) continue;
    if (drawSurface) {
      const size_t k = static_cast<size_t>(i - 1);
      filter.X[k] = static_cast<float>(wx);
      filter.Y[k] = static_cast<float>(wy);
      filter.Ok[k] = 1;
    }
    if (!inside || !projector.InView(wx, wy)) continue;
    // Both inside the view, so the conversions are defined.
    const int32_t px = FloorToInt(wx), py = FloorToInt(wy);
    if (!PointInRect(px, py, r.X1, r.Y1, r.X2, r.Y2)) continue;
    Projected& c = next[count++];
    c.Vertex = i;
    projector.Complete(p, wx, wy, cw, c);
  }
  const std::span<const Projected> candidates(next, count);

  std::vector<int32_t> found;
  found.reserve(candidates.size());
  if (!cull) {
    for (const Projected& c : candidates) found.push_back(c.Vertex);
    return found;
  }
  if (candidates.empty()) return found;
  if (drawSurface) {
    filter.CullBack = !v.ViewBackfaces;
    filter.X1 = filter.Y1 = std::numeric_limits<double>::max();
    filter.X2 = filter.Y2 = std::numeric_limits<double>::lowest();
    for (const Projected& c : candidates) {
      filter.X1 = std::min(filter.X1, c.Bx - 1.0);
      filter.Y1 = std::min(filter.Y1, c.By - 1.0);
      filter.X2 = std::max(filter.X2, c.Bx + 3.0);
      filter.Y2 = std::max(filter.Y2, c.By + 3.0);
    }
    gl.FrameDepth = {};
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    DrawSurfaceDepth(scene, *m, filter);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
  // The surface hides a vertex where it lies in front of it at any pixel of its block: a surface
  // whose edge runs through the vertex covers the pixels on its own side only.
  const DepthImage depth(candidates, reads, gl.ViewportWidth, gl.ViewportHeight);
  for (const Projected& c : candidates) {
    if (c.Distance <= projector.SurfaceDistance(depth.Nearest(c)) + c.Tolerance)
      found.push_back(c.Vertex);
  }
  return found;
}

}  // namespace kav
