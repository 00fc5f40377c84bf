#pragma once
// What the "Editing" tab adds to the edited mesh: the faces coloured by the bones of their
// corners, one coloured point per vertex, and the bones joined to their parents.
#include <cstdint>

#include "viewport/draw_scene.h"
#include "weights/bone_palette.h"

namespace kav {

struct Rgba8 {
  uint8_t r, g, b, a;
  bool operator==(const Rgba8&) const = default;
};

// The colours the user reads the assignments from.
Rgba8 OverlayCornerColor(int16_t shadeMode, int16_t activeBone, int16_t vertexBone);
Rgba8 VertexPointColor(int16_t shadeMode, int16_t activeBone, int16_t vertexBone);

void DrawWeightOverlay(const DrawScene& scene, int32_t mesh);
// "Bones": the edited mesh's faces opaque in the colours of their corners' bones (BonePalette),
// lit as the mesh is, so that the shape reads as well as the assignment.
void DrawBoneColors(const DrawScene& scene, int32_t mesh);
// The colour of a vertex's bone in "Bones" (opaque; the unassigned green for none).
Rgba8 BoneModeColor(const List1<BoneRgb>& palette, int16_t vertexBone);
// The vertex points of "Bones": the bone's colour, the active bone's vertices white.
Rgba8 BoneModePointColor(const List1<BoneRgb>& palette, int16_t activeBone, int16_t vertexBone);
// Find Unassigned: the unassigned vertices of the mesh as large points over everything.
void DrawUnassignedMarks(const DrawScene& scene, int32_t mesh);
// With culling the points are hidden behind the mesh's surface. depthHoldsSurface: the depth
// buffer holds exactly what DrawDepthOnly would draw (the mesh or the "Shaded" overlay was just
// drawn in "Solid"), so it is used as it is instead of being cleared and drawn again.
void DrawVertices(const DrawScene& scene, int32_t mesh, bool depthHoldsSurface = false);
// The mesh's surface into the depth buffer only, so that DrawVertices hides what lies behind it.
void DrawDepthOnly(const DrawScene& scene, int32_t mesh);
void DrawBones(const DrawScene& scene);

}  // namespace kav
