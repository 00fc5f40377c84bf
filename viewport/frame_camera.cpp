#include "viewport/frame_camera.h"

#include <algorithm>
#include <cmath>

namespace kav {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Margin = 1.15;

// The camera's turn, as SetupView applies it: about X by AngleX after about Y by AngleY.
Vec3 Turned(const Camera& c, const Vec3& p) {
  const double ay = c.AngleY * Pi / 180, ax = c.AngleX * Pi / 180;
  const double x1 = p.x * std::cos(ay) + p.z * std::sin(ay);
  const double z1 = -p.x * std::sin(ay) + p.z * std::cos(ay);
  const double y2 = p.y * std::cos(ax) - z1 * std::sin(ax);
  const double z2 = p.y * std::sin(ax) + z1 * std::cos(ax);
  return {static_cast<float>(x1), static_cast<float>(y2), static_cast<float>(z2)};
}

}  // namespace

bool FrameCameraOn(ViewState& view, float aspectRatio, const std::vector<Vec3>& points,
                   float minRadius) {
  Camera* c = view.Cameras.At(view.CurrentCamera);
  if (!c) return false;
  double lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
  std::vector<Vec3> turned;
  turned.reserve(points.size());
  for (const Vec3& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
    const Vec3 t = Turned(*c, p);
    turned.push_back(t);
    const double q[3] = {t.x, t.y, t.z};
    for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], q[k]), hi[k] = std::max(hi[k], q[k]);
  }
  if (turned.empty()) return false;
  const double aspect = aspectRatio > 0 ? aspectRatio : 1;
  const double cx = (lo[0] + hi[0]) / 2, cy = (lo[1] + hi[1]) / 2, cz = (lo[2] + hi[2]) / 2;
  c->PanX = static_cast<float>(-cx);
  c->PanY = static_cast<float>(-cy);
  if (c->FieldOfView == 0) {
    // Orthographic: Distance is half the visible height.
    const double half = std::max(
        {(hi[1] - lo[1]) / 2, (hi[0] - lo[0]) / 2 / aspect, static_cast<double>(minRadius)});
    c->Distance = static_cast<float>(std::max(half * Margin, 0.001));
    return true;
  }
  // Perspective: the eye backs off along its axis until every point lies inside both angles of
  // view, with the margin. A point d in front of the centre (toward the eye) and off the axis
  // by x needs the centre at least d + x * Margin / tan(half angle) away; the ball around the
  // points would fit too, but a creature seen along its length would come out small.
  const double tanV = std::tan(c->FieldOfView / 2 * Pi / 180), tanH = tanV * aspect;
  double away = 0, nearest = 0;
  for (const Vec3& t : turned) {
    const double d = t.z - cz;
    away = std::max({away, d + std::fabs(t.x - cx) * Margin / tanH,
                     d + std::fabs(t.y - cy) * Margin / tanV});
    nearest = std::max(nearest, d);
  }
  // A single point (or a tiny set) still shows its surroundings.
  away = std::max(away, minRadius * Margin / std::sin(std::atan(std::min(tanV, tanH))));
  // The centre lies at eye depth cz + Distance; it must be `away` in front of the eye, and no
  // point may come nearer than the near plane.
  c->Distance = static_cast<float>(-cz - std::max(away, nearest + c->NearClip * 2));
  return true;
}

}  // namespace kav
