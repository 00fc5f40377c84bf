#pragma once
// The painting tools' picks, on top of PickVertices and its visibility rule: the vertices under
// the brush's circle, inside a lasso outline, and the one vertex a fill click means. Positions
// are the mouse's (logical pixels, y downwards); the searches run in the device pixels the
// view is drawn in.
#include <cstdint>
#include <vector>

#include "viewport/picking.h"

namespace kav {

// Whether (x, y) lies inside the closed outline (even-odd rule; on an edge counts either way).
bool PointInOutline(double x, double y, const std::vector<LassoPoint>& outline);

// The visible vertices whose projection lies within radius of (x, y).
std::vector<int32_t> PickInCircle(const DrawScene& scene, const GLViewport& gl, int32_t mesh,
                                  float x, float y, float radius);
// The visible vertices whose projection lies inside the outline; nothing for fewer than three
// points or an outline narrower than three pixels.
std::vector<int32_t> PickInOutline(const DrawScene& scene, const GLViewport& gl, int32_t mesh,
                                   const std::vector<LassoPoint>& outline);
// The visible vertex a click at (x, y) picks whose projection lies nearest to it (the lower
// index on a tie); 0 for none.
int32_t PickNearest(const DrawScene& scene, const GLViewport& gl, int32_t mesh, float x, float y);

}  // namespace kav
