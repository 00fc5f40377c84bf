#pragma once
// The view's commands as the window runs them: the camera (with its mark in View > Camera and
// the arcrot button), the tool (its button and the view's pointer), wireframe or solid, the view
// flags of the menus, the point size, the wheel's zoom, and what the view keys and the mouse in
// the view ask for. What a key or a mouse event means is decided in viewport/view_input.
#include <QAction>
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "app/menu_bar.h"
#include "app/tool_buttons.h"
#include "platform/ui.h"
#include "viewport/view_state.h"

namespace kav {

struct ViewKeyAction;
struct ViewMouseAction;

struct ViewCommandParts {
  ViewState& View;
  MainMenus& Menus;
  ToolButtons& Tools;
  QWidget* Pointer;  // the view, which shows the tool's pointer
  Ui& Dialogs;
  std::function<void()> Redraw;
  std::function<void()> Console;               // F11
  std::function<void(float x, float y)> Pick;  // a select release at (x, y)
  // What the brush, fill and lasso ask for at (x, y).
  std::function<void(const ViewMouseAction& action, float x, float y)> Paint;
};

class ViewCommands {
 public:
  explicit ViewCommands(ViewCommandParts parts) : p_(std::move(parts)) {}

  void SetCamera(int16_t cameraMode);
  void SetToolMode(int16_t toolMode);
  void SetWireframe(bool wireframe);
  // Flips the flag and the entry's check mark.
  void Toggle(QAction* entry, bool& flag);
  void AskPointSize();
  void Zoom(int32_t notches);

  void KeyDown(int key, Qt::KeyboardModifiers shift);
  void KeyUp();
  void MouseDown(Qt::MouseButton button, float x, float y, const QPoint& globalPos);
  void MouseMove(float x, float y);
  void MouseUp(float x, float y);

 private:
  void RunKey(const ViewKeyAction& action);
  void RunMouse(const ViewMouseAction& action, float x, float y, const QPoint& globalPos);

  ViewCommandParts p_;
};

}  // namespace kav
