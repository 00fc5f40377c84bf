#pragma once
// What the view shows and how: the eight cameras, the view and option flags, the mouse tool
// and the mouse positions that the select rectangle is drawn from.
#include <cstddef>  // list1.h uses size_t without including it
#include <cstdint>
#include <vector>

#include "platform/list1.h"

namespace kav {

struct Camera {
  float FieldOfView = 0;  // degrees; 0 marks an orthographic camera
  float NearClip = 0;
  float FarClip = 0;
  float AngleX = 0;
  float AngleY = 0;
  float AngleZ = 0;
  float PanX = 0;
  float PanY = 0;
  float Distance = 0;  // perspective: shift along Z; orthographic: half the visible height
  bool operator==(const Camera&) const = default;
};

inline constexpr int16_t CameraPerspective = 1, CameraOrthographic = 2, CameraFront = 3,
                         CameraBack = 4, CameraLeft = 5, CameraRight = 6, CameraTop = 7,
                         CameraBottom = 8;
inline constexpr int16_t CameraCount = 8;

inline constexpr int16_t ToolSelect = 0, ToolArcrot = 1, ToolPan = 2, ToolZoom = 3;
// The painting tools of the Editing tab: the brush assigns under a circle as the mouse drags,
// fill floods the clicked vertex's patch, the lasso assigns inside a free-hand outline.
inline constexpr int16_t ToolBrush = 4, ToolFill = 5, ToolLasso = 6;
inline constexpr int16_t ToolCount = 7;

struct LassoPoint {
  float X = 0, Y = 0;  // view pixels, y downwards, as the mouse counts
  bool operator==(const LassoPoint&) const = default;
};

struct ViewState {
  List1<Camera> Cameras;      // 1..8 once the view has started
  int16_t CurrentCamera = 0;  // 0 only before the main window has finished loading

  bool ViewWireframe = false;
  bool ViewGrid = true;
  bool ViewTextures = true;
  bool ViewLighting = true;
  bool ViewBackfaces = false;
  bool ViewIsolines = false;
  bool ViewNormals = false;
  bool ViewCullVertices = true;
  bool OptionLineAA = true;
  bool OptionFilterTextures = true;
  int32_t PointSize = 5;

  int16_t ToolMode = ToolSelect;
  int32_t HeldButton = 0;  // 0 none, 1 left, 4 middle
  float PressX = 0, PressY = 0;
  float MouseX = 0, MouseY = 0;
  bool CtrlHeld = false;

  int16_t ActiveTab = 0;  // 0 Viewing, 1 Editing

  // The brush's circle: its radius in view pixels, changed with Shift and the wheel.
  float BrushRadius = 20;
  // The outline of a lasso drag, from the press on (empty while no lasso is drawn).
  std::vector<LassoPoint> Lasso;
  bool LassoHeld = false;
  // Find Unassigned: the unassigned vertices of the edited mesh stand out until the next edit.
  bool MarkUnassigned = false;
  // Per bone index (0 unused): its vertices and the faces they touch are hidden in the Editing
  // tab and never picked. Empty or all zero: nothing hidden.
  std::vector<char> HiddenBones;
};

}  // namespace kav
