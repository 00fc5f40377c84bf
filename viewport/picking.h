#pragma once
// Finding the vertices of a mesh under a click or inside a dragged rectangle of the view. The
// vertices are projected here with the view's own matrices; with "Cull Vertices" the depth of
// the mesh's surface is read back once, so that a vertex is found only where the surface does
// not hide it. That depth is the one the last frame left when it showed the same mesh from the
// same camera (GLViewport::FrameDepth); otherwise the surface is drawn into the depth buffer only
// (nothing of it is seen; the caller redraws).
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

// What PickVertices is asked for after a select drag from the press to the release position
// (logical pixels): the bottom-left pixel of the dragged rectangle and its extent, or a click at
// the bottom-left corner (w and h 1) when the drag is not wider and taller than 2 pixels.
struct PickArea {
  int16_t X = 0, Y = 0, W = 1, H = 1;
  bool operator==(const PickArea&) const = default;
};
PickArea DragPickArea(const GLViewport& gl, float pressX, float pressY, float x, float y);

// How the depth buffer is read with culling. The bounding rectangle of the candidates in one
// read is what the view uses; one read per vertex gives the same result and is kept to prove it.
enum class DepthReads { OneRectangle, OnePerVertex };

// How far (in eye-space units, as a number of pixel widths at the vertex's own distance) a
// vertex may lie behind the nearest surface drawn at the 2 x 2 pixels around it and still count
// as seen. Its own faces are drawn with twice their depth slope per pixel of polygon offset and
// one step of the depth buffer, which already puts them behind it there; what is left is the
// bend of the surface within those pixels and rounding, both far below one pixel width, while
// anything that hides it from the user lies more than a pixel width in front.
inline constexpr double PickDepthTolerancePixels = 2.0;

// The vertices of the mesh (1-based, in index order) that the pick finds: those whose own
// projection lies in a pixel of the rectangle inside the view, in front of the eye and inside
// the camera's depth range, and, with "Cull Vertices" in "Solid", not hidden by the mesh's own
// surface (opacity holes let through exactly where the view shows them). A vertex with a
// coordinate that is not finite is never found. Nothing for an invalid mesh. Expects the view's
// context current; leaves colour writes on and the current camera's matrices loaded.
std::vector<int32_t> PickVertices(const DrawScene& scene, const GLViewport& gl, int32_t mesh,
                                  int16_t x, int16_t y, int16_t w, int16_t h,
                                  DepthReads reads = DepthReads::OneRectangle);

}  // namespace kav
