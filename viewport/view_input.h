#pragma once
// What a key pressed or the mouse moved in the 3D view does: the one place for navigating the
// view. What a key pressed in the 3D view does. The keys are the window system's key codes, as the
// view's key table names them; the window turns its toolkit's keys into these in one place.
#include <cstdint>

#include "viewport/view_state.h"

namespace kav {

// Window-system key codes (the letters and digits are their upper-case ASCII codes).
namespace KeyCode {
inline constexpr int32_t None = 0, Backspace = 8, Tab = 9, Return = 13, Shift = 16, Control = 17,
                         Alt = 18, Pause = 19, CapsLock = 20, Escape = 27, Space = 32, PageUp = 33,
                         PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39,
                         Down = 40, Insert = 45, Delete = 46, Digit0 = 48, LetterA = 65,
                         Numpad0 = 96, F1 = 112, F11 = 122, F24 = 135;
}

enum class ViewKeyAct {
  None,
  HoldCtrl,      // keys typed together with Ctrl are not view keys
  Camera,        // SetCamera(Value)
  Tool,          // SetToolMode(Value)
  Wireframe,     // the "Wireframe" command
  Solid,         // the "Solid" command
  CullVertices,  // the "Cull Vertices" command
  Console,       // the command prompt
};

struct ViewKeyAction {
  ViewKeyAct Act = ViewKeyAct::None;
  int16_t Value = 0;
  bool operator==(const ViewKeyAction&) const = default;
};

// The action of one key, given the current camera, tool and wireframe flag. CtrlHeld is the
// caller's: while it is set no key acts at all.
ViewKeyAction ViewKeyFor(int32_t keyCode, const ViewState& view);

// The mouse buttons the view tells apart.
enum class ViewMouseButton { Left, Middle, Right, Other };

// What a mouse event asks of the window beyond what it changed in the view state.
struct ViewMouseAction {
  bool Redraw = false;
  bool ShowCameraMenu = false;  // the right button with the select tool: the camera menu
  int16_t TakeTool = -1;        // a tool mode to take, with its cursor; -1 for none
  bool GrabCursor = false;      // the closed hand while the view is dragged
  bool PanCursor = false;       // the open hand of the pan tool again
  bool Pick = false;            // a select release in the Editing tab: assign what it covers
  // The Editing tab's painting tools, all with the left button:
  bool BrushBegin = false;  // the press that starts a brush stroke (it paints where it is)
  bool Brush = false;       // a move of the stroke: paint under the circle
  bool BrushEnd = false;    // the release: the stroke is one step
  bool Fill = false;        // a fill release: flood from the vertex under it
  bool Lasso = false;       // a lasso release: assign inside view.Lasso, then forget it
  bool operator==(const ViewMouseAction&) const = default;
};

// Press, drag and release: the left button works the current tool (orbit, pan, zoom; select
// picks on release in the Editing tab), the middle button always pans, the right button leaves
// a tool for select or, with select, opens the camera menu. Positions are the view's pixels.
// alt: Alt was held at the press, which makes a select drag a lasso.
ViewMouseAction ViewMouseDown(ViewState& view, ViewMouseButton button, float x, float y,
                              bool alt = false);
ViewMouseAction ViewMouseMove(ViewState& view, float x, float y);
ViewMouseAction ViewMouseUp(ViewState& view, float x, float y);
// The wheel: each notch towards the user zooms out by a tenth, each notch away zooms in.
void ViewWheelZoom(ViewState& view, int32_t notches);

}  // namespace kav
