#pragma once
// Finding the vertices of a mesh under a click or inside a dragged rectangle of the view. The
// pick draws into the depth buffer only; nothing of it is seen, and the caller redraws.
#include <cstdint>
#include <vector>

#include "viewport/draw_scene.h"
#include "viewport/gl_frame.h"

namespace kav {

// Window pixels, origin bottom-left, both corners inclusive.
struct PickRect {
  int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  bool operator==(const PickRect&) const = default;
};

// A drag wider and taller than 2 pixels is the rectangle itself; anything smaller is a square
// of the point size around (x, y).
PickRect PickRectangle(int16_t x, int16_t y, int16_t w, int16_t h, int32_t pointSize);

bool PointInRect(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// How the depth buffer is read. The whole rectangle in one read is what the view uses; one read
// per vertex gives the same result and is kept to prove it.
enum class DepthReads { OneRectangle, OnePerVertex };

// The vertices of the mesh (1-based, in index order) that the pick finds: inside the rectangle
// and, with "Cull Vertices" in "Solid", not hidden by the mesh's own surface. Nothing for an
// invalid mesh. Pixels outside the view are never read; a vertex that projects there is not
// found. Expects the view's context current; leaves colour writes on.
std::vector<int32_t> PickVertices(const DrawScene& scene, const GLViewport& gl, int32_t mesh,
                                  int16_t x, int16_t y, int16_t w, int16_t h,
                                  DepthReads reads = DepthReads::OneRectangle);

}  // namespace kav
