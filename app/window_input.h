#pragma once
// Where the window's own input goes: files dropped on the window, the wheel anywhere in it
// (the tab headers included, which would otherwise switch tabs), and the view keys typed where
// no control keeps them. Controls either share their keys with the view or keep them.
#include <QObject>
#include <QWheelEvent>
#include <QWidget>
#include <functional>
#include <string>
#include <unordered_set>

namespace kav {

struct WindowInputHandlers {
  std::function<void(const std::string& path)> DropFile;
  std::function<void(QWheelEvent* event)> Wheel;
  std::function<void(int key, Qt::KeyboardModifiers modifiers)> KeyDown;
  std::function<void()> KeyUp;
};

class WindowInput : public QObject {
 public:
  // Takes the drops, the wheel and the keys that reach the window itself.
  WindowInput(QWidget* window, WindowInputHandlers handlers);

  // Keys typed on the control act as view keys as well, and still do their own work on it.
  void ShareKeys(QWidget* control);
  // The control keeps its keys for its own navigation: a key it leaves unused ends there
  // instead of reaching the window as a view key. The digits that choose the tool are the
  // exception: they reach the view and not the control.
  void KeepKeys(QWidget* control);
  // The wheel over the control zooms the view rather than doing the control's own work.
  void TakeWheel(QWidget* control);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool WindowEvent(QEvent* event);

  QWidget* window_;
  WindowInputHandlers handlers_;
  std::unordered_set<QObject*> keep_, wheel_;
};

}  // namespace kav
