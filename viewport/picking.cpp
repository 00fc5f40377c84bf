#include "viewport/picking.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "viewport/assignment_display.h"
#include "viewport/cameras.h"
#include "viewport/materials.h"

namespace kav {
namespace {

int32_t Nearest(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

int16_t Clamp16(int32_t v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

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
  }

  // False when the vertex lies behind the eye, outside the depth range, outside the view or
  // has a coordinate that is not finite; its pixel otherwise.
  bool Project(const Vec3& p, Projected& out) const {
    const double v[4] = {p.x, p.y, p.z, 1.0};
    double eye[4], clip[4];
    Multiply(modelview_, v, eye);
    Multiply(projection_, eye, clip);
    const double w = clip[3];
    // Written so that NaN fails every test.
    if (!(w > 0) || !(clip[2] >= -w && clip[2] <= w)) return false;
    const double wx = viewport_[0] + viewport_[2] * (clip[0] / w + 1) / 2;
    const double wy = viewport_[1] + viewport_[3] * (clip[1] / w + 1) / 2;
    if (!(wx >= viewport_[0] && wx < viewport_[0] + viewport_[2])) return false;
    if (!(wy >= viewport_[1] && wy < viewport_[1] + viewport_[3])) return false;
    out.Px = static_cast<int32_t>(std::floor(wx));
    out.Py = static_cast<int32_t>(std::floor(wy));
    out.Bx = static_cast<int32_t>(std::floor(wx - 0.5));
    out.By = static_cast<int32_t>(std::floor(wy - 0.5));
    out.Distance = -eye[2];
    // One pixel spans 2 w / (P[5] height) eye units at this distance, in both projections.
    out.Tolerance = PickDepthTolerancePixels * 2 * w / (std::fabs(projection_[5]) * viewport_[3]);
    return true;
  }

  // Distance in front of the eye of what the depth buffer holds as d (0..1).
  double SurfaceDistance(float d) const {
    const double* P = projection_;
    const double ndc = 2.0 * d - 1.0;
    return -(P[14] - ndc * P[15]) / (ndc * P[11] - P[10]);
  }

 private:
  static void Multiply(const double* m, const double* v, double* out) {
    for (int r = 0; r < 4; ++r)
      out[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * v[3];
  }
  GLdouble modelview_[16], projection_[16];
  GLint viewport_[4];
};

// The depth image around the candidates: one read of the rectangle that holds all their 2 x 2
// blocks, or one read of each block. Pixels outside the view are never read.
class DepthImage {
 public:
  DepthImage(const std::vector<Projected>& candidates, DepthReads reads, int32_t viewW,
             int32_t viewH)
      : reads_(reads), viewW_(viewW), viewH_(viewH) {
    for (const Projected& c : candidates) {
      x1_ = std::min(x1_, std::max(c.Bx, 0));
      y1_ = std::min(y1_, std::max(c.By, 0));
      x2_ = std::max(x2_, std::min(c.Bx + 1, viewW - 1));
      y2_ = std::max(y2_, std::min(c.By + 1, viewH - 1));
    }
    if (reads_ != DepthReads::OneRectangle || candidates.empty()) return;
    Read(x1_, y1_, x2_ - x1_ + 1, y2_ - y1_ + 1, depths_);
  }

  // The nearest depth (0..1) drawn at the pixels of the vertex's block.
  float Nearest(const Projected& c) const {
    const int32_t x1 = std::max(c.Bx, 0), y1 = std::max(c.By, 0);
    const int32_t x2 = std::min(c.Bx + 1, viewW_ - 1), y2 = std::min(c.By + 1, viewH_ - 1);
    float nearest = 1.0f;
    if (reads_ == DepthReads::OneRectangle) {
      for (int32_t py = y1; py <= y2; ++py)
        for (int32_t px = x1; px <= x2; ++px)
          nearest = std::min(nearest, depths_[static_cast<size_t>(py - y1_) * (x2_ - x1_ + 1) +
                                              static_cast<size_t>(px - x1_)]);
      return nearest;
    }
    std::vector<float> block;
    Read(x1, y1, x2 - x1 + 1, y2 - y1 + 1, block);
    for (float d : block) nearest = std::min(nearest, d);
    return nearest;
  }

 private:
  static void Read(int32_t x, int32_t y, int32_t w, int32_t h, std::vector<float>& out) {
    out.assign(static_cast<size_t>(w) * h, 1.0f);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, w, h, GL_DEPTH_COMPONENT, GL_FLOAT, out.data());
  }
  DepthReads reads_;
  int32_t viewW_, viewH_;
  int32_t x1_ = std::numeric_limits<int32_t>::max(), y1_ = std::numeric_limits<int32_t>::max();
  int32_t x2_ = std::numeric_limits<int32_t>::min(), y2_ = std::numeric_limits<int32_t>::min();
  std::vector<float> depths_;
};

// The mesh's surface as the view draws it under the vertex points: the same faces, face culling
// and opacity cut-outs; colour writes stay off. A vertex is compared with the pixels up to one
// pixel away from it in each direction, where its own faces' depth differs from its own by up to
// twice their steepest slope per pixel; an offset of twice that slope puts them behind it there.
void DrawSurfaceDepth(const DrawScene& scene, int32_t mesh) {
  const ViewState& v = scene.View;
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 1.0f);
  if (v.ViewBackfaces)
    glDisable(GL_CULL_FACE);
  else
    glEnable(GL_CULL_FACE);
  SetMaterial(scene.TheModel, v, scene.Textures, 0);
  DrawDepthOnly(scene, mesh);
  glPolygonOffset(1.0f, 1.0f);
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
  std::vector<Projected> candidates;
  for (int32_t i = 1; i <= m->VertexCount(); ++i) {
    Projected c{i, 0, 0, 0, 0, 0, 0};
    if (projector.Project(m->Vertices[i], c) && PointInRect(c.Px, c.Py, r.X1, r.Y1, r.X2, r.Y2))
      candidates.push_back(c);
  }

  std::vector<int32_t> found;
  found.reserve(candidates.size());
  if (!cull) {
    for (const Projected& c : candidates) found.push_back(c.Vertex);
    return found;
  }
  if (candidates.empty()) return found;
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  DrawSurfaceDepth(scene, mesh);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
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
