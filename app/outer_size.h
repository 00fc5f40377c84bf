#pragma once
// The main window's size is meant outside its frame, but the window manager's frame is known
// only once the window is on the screen. OuterSize watches the window and, as soon as the frame
// is known, makes the outer size the requested one (as the start size and the minimum) and
// centres the frame on the screen. Without a window manager the frame is nothing and the
// window keeps the size and place it was given.
#include <QMargins>
#include <QObject>
#include <QSize>

class QWidget;

namespace kav {

class OuterSize : public QObject {
 public:
  OuterSize(QWidget* window, QSize outer);

  // The size inside a frame of the given margins that makes the outer size `outer`.
  static QSize Inside(QSize outer, QMargins frame);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FrameKnown(QMargins frame);

  QWidget* window_;
  QSize outer_;
  QMargins frame_;
  bool placed_ = false;
};

}  // namespace kav
