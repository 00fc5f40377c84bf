#pragma once
// What stands in for picMain when this system offers no OpenGL at all: a window that holds a
// GL widget then cannot even be painted, so the view becomes a plain grey area and everything
// else in the window keeps working.
#include <QWidget>

namespace kav {

// Whether a GL context can be made here at all (false, for example, when the window system has
// no GL integration).
bool OpenGLAvailable();

class BlankView : public QWidget {
  Q_OBJECT
 public:
  explicit BlankView(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace kav
