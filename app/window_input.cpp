#include "app/window_input.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>

#include "app/raw_paths.h"

namespace kav {
namespace {

// The digits of the main keyboard choose the view's tool wherever the focus is: a user who
// picks a bone in a list and presses 5 for the brush gets the brush, so no list finds a line by
// a digit. Keypad digits and digits with Ctrl, Alt or Meta are no tool keys and stay.
bool ToolKey(const QKeyEvent& key) {
  constexpr Qt::KeyboardModifiers other =
      Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier;
  return key.key() >= Qt::Key_0 && key.key() <= Qt::Key_9 && !(key.modifiers() & other);
}

}  // namespace

WindowInput::WindowInput(QWidget* window, WindowInputHandlers handlers)
    : QObject(window), window_(window), handlers_(std::move(handlers)) {
  window->setAcceptDrops(true);
  window->installEventFilter(this);
}

void WindowInput::ShareKeys(QWidget* control) { control->installEventFilter(this); }

void WindowInput::KeepKeys(QWidget* control) {
  keep_.insert(control);
  control->installEventFilter(this);
}

void WindowInput::TakeWheel(QWidget* control) {
  wheel_.insert(control);
  control->installEventFilter(this);
}

bool WindowInput::WindowEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter: {
      auto* drag = static_cast<QDragEnterEvent*>(event);
      if (drag->mimeData()->hasUrls()) drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      // Of several dropped files only the first opens.
      std::optional<std::string> path = FirstDroppedFile(*drop->mimeData());
      if (!path) return true;
      drop->acceptProposedAction();
      handlers_.DropFile(*path);
      return true;
    }
    case QEvent::Wheel:
      handlers_.Wheel(static_cast<QWheelEvent*>(event));
      return true;
    // Keys typed while no control has the focus are view keys too.
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      handlers_.KeyDown(key->key(), key->modifiers());
      return true;
    }
    case QEvent::KeyRelease:
      handlers_.KeyUp();
      return true;
    default:
      return false;
  }
}

bool WindowInput::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) return WindowEvent(event);
  if (event->type() == QEvent::Wheel && wheel_.count(watched)) {
    handlers_.Wheel(static_cast<QWheelEvent*>(event));
    return true;
  }
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const bool kept = keep_.count(watched) != 0;
  if (!kept || ToolKey(*key)) {
    if (event->type() == QEvent::KeyPress)
      handlers_.KeyDown(key->key(), key->modifiers());
    else
      handlers_.KeyUp();
  }
  // A key the control leaves unused would otherwise bubble up through the tab strip and the
  // window, each taking it as a view key again: one C would skip a camera.
  if (!kept || !ToolKey(*key)) watched->event(event);
  event->accept();
  return true;
}

}  // namespace kav
