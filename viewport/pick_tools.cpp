/*
 * Answers the painting tools' picks by taking the visible vertices PickVertices finds in a box and
 * narrowing them by a test on exact window positions. The circle and outline picks differ only in
 * the box and predicate they hand to PickInBox, while the nearest pick issues a click and compares
 * distances itself. PickVertices has to run first, because the projection used for the second test
 * is read from the matrices it leaves loaded in GL.
 */
#include "viewport/pick_tools.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kav {
namespace {

// Window positions of vertices under the matrices PickVertices left loaded, as the library
// projects them (device pixels from the bottom-left corner).
class WindowProjection {
 public:
  explicit WindowProjection(const GLViewport& gl)
      : height_(gl.ViewportHeight), width_(gl.ViewportWidth) {
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview_);
    glGetDoublev(GL_PROJECTION_MATRIX, projection_);
  }
  bool At(const Vec3& p, double& x, double& y) const {
    double eye[4], clip[4];
    const double in[4] = {p.x, p.y, p.z, 1};
    Multiply(modelview_, in, eye);
    Multiply(projection_, eye, clip);
    // Written so that a NaN w fails too; the divisions below need a w above zero.
    if (!(clip[3] > 0)) return false;
    x = (clip[0] / clip[3] * 0.5 + 0.5) * width_;
    y = (clip[1] / clip[3] * 0.5 + 0.5) * height_;
    return std::isfinite(x) && std::isfinite(y);
  }

 private:
  // GL stores matrices by column, so row r is found at m[r], m[4 + r], m[8 + r] and m[12 + r].
  static void Multiply(const double m[16], const double v[4], double out[4]) {
    for (int r = 0; r < 4; ++r)
      out[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * v[3];
  }
  double modelview_[16], projection_[16];
  int32_t height_, width_;
};

// Clamps before the cast, since converting a double outside the int16_t range is undefined.
int16_t Clamp16(double v) {
  return static_cast<int16_t>(std::clamp(std::floor(v), -32768.0, 32767.0));
}

// A mouse position in the device pixel coordinates the view draws in (pixel centres at .5).
void ToWindow(const GLViewport& gl, float x, float y, double& wx, double& wy) {
  const ViewPixel p = MousePixel(gl, x, y);
  wx = p.X + 0.5;
  wy = p.Y + 0.5;
}

// The visible vertices in the box, with their window positions, for a test of their own.
template <typename Keep>
std::vector<int32_t> PickInBox(const DrawScene& scene, const GLViewport& gl, int32_t mesh,
                               double x1, double y1, double x2, double y2, Keep keep) {
  const Mesh* m = scene.TheModel.Meshes.At(mesh);
  if (!m) return {};
  // The rectangle pick needs more than 2 pixels each way.
  const int16_t left = Clamp16(x1), bottom = Clamp16(y1);
  // PickRectangle turns an extent of 2 or less into a square of the point size, hence the minimum
  // of 3. From 10.2 to 11.9 gives 11 - 10 + 1 = 2, raised to 3; the surplus pixels are harmless
  // because keep decides on the exact position.
  const int16_t w = std::max<int16_t>(3, static_cast<int16_t>(Clamp16(x2) - left + 1));
  const int16_t h = std::max<int16_t>(3, static_cast<int16_t>(Clamp16(y2) - bottom + 1));
  std::vector<int32_t> found = PickVertices(scene, gl, mesh, left, bottom, w, h);
  const WindowProjection project(gl);
  std::erase_if(found, [&](int32_t v) {
    double x, y;
    return !project.At(m->Vertices[v], x, y) || !keep(x, y);
  });
  return found;
}

}  // namespace

bool PointInOutline(double x, double y, const std::vector<LassoPoint>& outline) {
  bool inside = false;
  const size_t n = outline.size();
  // j trails i and starts at the last point, so the closing edge is tested too.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const double xi = outline[i].X, yi = outline[i].Y, xj = outline[j].X, yj = outline[j].Y;
    // Each edge crossed to the right of the point flips the result. Comparing both ends with the
    // same strict test counts a corner at height y once and skips horizontal edges, so yj - yi is
    // never zero here.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

std::vector<int32_t> PickInCircle(const DrawScene& scene, const GLViewport& gl, int32_t mesh,
                                  float x, float y, float radius) {
  double cx, cy;
  ToWindow(gl, x, y, cx, cy);
  // The radius arrives in logical pixels: 10 at a ratio of 1.5 reaches 15 device pixels.
  const double r = std::max(1.0, radius * gl.DevicePixelRatio);
  return PickInBox(scene, gl, mesh, cx - r, cy - r, cx + r, cy + r, [&](double px, double py) {
    return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
  });
}

std::vector<int32_t> PickInOutline(const DrawScene& scene, const GLViewport& gl, int32_t mesh,
                                   const std::vector<LassoPoint>& outline) {
  if (outline.size() < 3) return {};
  std::vector<LassoPoint> window;
  double x1 = std::numeric_limits<double>::max(), y1 = x1,
         x2 = std::numeric_limits<double>::lowest(), y2 = x2;
  for (const LassoPoint& p : outline) {
    double wx, wy;
    ToWindow(gl, p.X, p.Y, wx, wy);
    window.push_back({static_cast<float>(wx), static_cast<float>(wy)});
    x1 = std::min(x1, wx), y1 = std::min(y1, wy), x2 = std::max(x2, wx), y2 = std::max(y2, wy);
  }
  if (x2 - x1 < 3 || y2 - y1 < 3) return {};
  return PickInBox(scene, gl, mesh, x1, y1, x2, y2,
                   [&](double px, double py) { return PointInOutline(px, py, window); });
}

int32_t PickNearest(const DrawScene& scene, const GLViewport& gl, int32_t mesh, float x, float y) {
  const Mesh* m = scene.TheModel.Meshes.At(mesh);
  if (!m) return 0;
  const ViewPixel p = MousePixel(gl, x, y);
  const std::vector<int32_t> found =
      PickVertices(scene, gl, mesh, Clamp16(p.X), Clamp16(p.Y), 1, 1);
  const WindowProjection project(gl);
  int32_t best = 0;
  double bestSq = std::numeric_limits<double>::infinity();
  for (int32_t v : found) {
    double wx, wy;
    if (!project.At(m->Vertices[v], wx, wy)) continue;
    const double d = (wx - p.X - 0.5) * (wx - p.X - 0.5) + (wy - p.Y - 0.5) * (wy - p.Y - 0.5);
    // PickVertices returns indices in ascending order, so the strict comparison keeps the lower
    // one on a tie.
    if (d < bestSq) best = v, bestSq = d;
  }
  return best;
}

}  // namespace kav
