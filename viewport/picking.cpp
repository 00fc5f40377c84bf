#include "viewport/picking.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "viewport/cameras.h"
#include "viewport/draw_mesh.h"
#include "viewport/materials.h"
#include "viewport/mesh_corners.h"

namespace kav {
namespace {

int32_t Nearest(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// The current matrices and viewport, read once, applied to each vertex as gluProject does.
struct Projector {
  GLdouble Modelview[16], Projection[16];
  GLint Viewport[4];
  Projector() {
    glGetDoublev(GL_MODELVIEW_MATRIX, Modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, Projection);
    glGetIntegerv(GL_VIEWPORT, Viewport);
  }
  // Window x and y of the vertex, stored as 32-bit floats; false when it does not project.
  bool Project(const Vec3& p, float& qx, float& qy) const {
    GLdouble wx, wy, wz;
    if (gluProject(p.x, p.y, p.z, Modelview, Projection, Viewport, &wx, &wy, &wz) != GL_TRUE)
      return false;
    qx = static_cast<float>(wx);
    qy = static_cast<float>(wy);
    return true;
  }
};

// Depth readings times the camera's depth range, either from one read of the whole rectangle
// or from one read per pixel asked for.
class DepthReader {
 public:
  DepthReader(const PickRect& r, const GLViewport& gl, DepthReads reads, float range)
      : reads_(reads), range_(range) {
    x1_ = std::max(r.X1, 0);
    y1_ = std::max(r.Y1, 0);
    x2_ = std::min(r.X2, gl.ViewportWidth - 1);
    y2_ = std::min(r.Y2, gl.ViewportHeight - 1);
  }
  bool Readable(int32_t px, int32_t py) const {
    return px >= x1_ && px <= x2_ && py >= y1_ && py <= y2_;
  }
  void Refresh() {
    if (reads_ != DepthReads::OneRectangle || x2_ < x1_ || y2_ < y1_) return;
    const int32_t w = x2_ - x1_ + 1, h = y2_ - y1_ + 1;
    depths_.assign(static_cast<size_t>(w) * h, 1.0f);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x1_, y1_, w, h, GL_DEPTH_COMPONENT, GL_FLOAT, depths_.data());
  }
  // Only for readable pixels.
  float Read(int32_t px, int32_t py) const {
    float d = 1.0f;
    if (reads_ == DepthReads::OneRectangle)
      d = depths_[static_cast<size_t>(py - y1_) * (x2_ - x1_ + 1) + (px - x1_)];
    else
      glReadPixels(px, py, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
    return d * range_;
  }

 private:
  DepthReads reads_;
  float range_;
  int32_t x1_, y1_, x2_, y2_;
  std::vector<float> depths_;
};

struct Candidate {
  int32_t Vertex;
  int32_t Px, Py;
  float D1;
};

void DrawPoints(const Mesh& mesh) {
  glPointSize(2.0f);
  glBegin(GL_POINTS);
  for (const Vec3& p : mesh.Vertices) glVertex3f(p.x, p.y, p.z);
  glEnd();
  glPointSize(1.0f);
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

std::vector<int32_t> PickVertices(const DrawScene& scene, const GLViewport& gl, int32_t mesh,
                                  int16_t x, int16_t y, int16_t w, int16_t h, DepthReads reads) {
  const Mesh* m = scene.TheModel.Meshes.At(mesh);
  const Camera* camera = scene.View.Cameras.At(scene.View.CurrentCamera);
  if (!m || !camera) return {};
  const ViewState& v = scene.View;
  const PickRect r = PickRectangle(x, y, w, h, v.PointSize);
  const bool cull = v.ViewCullVertices && !v.ViewWireframe;

  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  SetupView(v, gl.AspectRatio);
  SetMaterial(scene.TheModel, v, scene.Textures, 0);
  DrawPoints(*m);
  glFinish();

  DepthReader depth(r, gl, reads, camera->FarClip - camera->NearClip);
  depth.Refresh();
  const Projector projector;
  std::vector<Candidate> inside;
  for (int32_t i = 1; i <= m->VertexCount(); ++i) {
    float qx, qy;
    if (!projector.Project(m->Vertices[i], qx, qy)) continue;
    const int32_t px = Nearest(qx), py = Nearest(qy);
    if (!PointInRect(px, py, r.X1, r.Y1, r.X2, r.Y2) || !depth.Readable(px, py)) continue;
    const float d1 = depth.Read(px, py);
    if (d1 > 0) inside.push_back({i, px, py, d1});  // a reading of 0 lies on the near plane
  }

  std::vector<int32_t> found;
  if (cull) {
    // The surface lies slightly behind its own points (polygon offset), so a vertex on the
    // visible surface keeps its reading and one behind it gets the nearer surface's depth.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (v.ViewBackfaces)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    DrawFacesWithMaterials(scene, *m, false);
    glFinish();
    depth.Refresh();
    for (const Candidate& c : inside) {
      const float d2 = depth.Read(c.Px, c.Py);
      if (c.D1 - 0.01f < d2 && d2 < c.D1 + 0.01f) found.push_back(c.Vertex);
    }
  } else {
    for (const Candidate& c : inside) found.push_back(c.Vertex);
  }
  SetMaterial(scene.TheModel, v, scene.Textures, 0);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  return found;
}

}  // namespace kav
