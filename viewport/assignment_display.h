#pragma once
// What the "Editing" tab adds to the edited mesh: the faces coloured by the bones of their
// corners, one coloured point per vertex, and the bones joined to their parents.
#include <cstdint>

#include "viewport/draw_scene.h"

namespace kav {

struct Rgba8 {
  uint8_t r, g, b, a;
  bool operator==(const Rgba8&) const = default;
};

// The colours the user reads the assignments from.
Rgba8 OverlayCornerColor(int16_t shadeMode, int16_t activeBone, int16_t vertexBone);
Rgba8 VertexPointColor(int16_t shadeMode, int16_t activeBone, int16_t vertexBone);

void DrawWeightOverlay(const DrawScene& scene, int32_t mesh);
// With culling the points are hidden behind the mesh's surface. depthHoldsSurface: the depth
// buffer holds exactly what DrawDepthOnly would draw (the mesh or the "Shaded" overlay was just
// drawn in "Solid"), so it is used as it is instead of being cleared and drawn again.
void DrawVertices(const DrawScene& scene, int32_t mesh, bool depthHoldsSurface = false);
// The mesh's surface into the depth buffer only, so that DrawVertices hides what lies behind it.
void DrawDepthOnly(const DrawScene& scene, int32_t mesh);
void DrawBones(const DrawScene& scene);

}  // namespace kav
