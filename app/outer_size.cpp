#include "app/outer_size.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace kav {

OuterSize::OuterSize(QWidget* window, QSize outer)
    : QObject(window), window_(window), outer_(outer) {
  window_->setMinimumSize(outer_);
  window_->resize(outer_);
  window_->installEventFilter(this);
}

// With 660 x 508 outside and margins of 1 left, right and below and 30 above, the inside is 658 x
// 477. It never falls below 1 x 1.
QSize OuterSize::Inside(QSize outer, QMargins frame) {
  return QSize(std::max(1, outer.width() - frame.left() - frame.right()),
               std::max(1, outer.height() - frame.top() - frame.bottom()));
}

bool OuterSize::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && window_->windowHandle()) {
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::Move:
      case QEvent::Resize: {
        const QMargins frame = window_->windowHandle()->frameMargins();
        // Null margins mean the frame is not known yet. The comparison also stops the resize and
        // move in FrameKnown from entering it again, as frame_ is stored first.
        if (!frame.isNull() && frame != frame_) FrameKnown(frame);
        break;
      }
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

void OuterSize::FrameKnown(QMargins frame) {
  frame_ = frame;
  const QSize inside = Inside(outer_, frame);
  window_->setMinimumSize(inside);
  // The first time only: later the user's own size and place count.
  if (placed_) return;
  placed_ = true;
  window_->resize(inside);
  if (QScreen* screen = window_->screen()) {
    const QRect area = screen->availableGeometry();
    // A top-level window's position is that of its frame.
    window_->move(area.left() + (area.width() - outer_.width()) / 2,
                  area.top() + (area.height() - outer_.height()) / 2);
  }
}

}  // namespace kav
