#pragma once
// picMain: the 3D view. Its paint draws the frame; its mouse and key events go to the window.
#include <QOpenGLWidget>

namespace kav {

class frmMain;

class GLView : public QOpenGLWidget {
  Q_OBJECT
 public:
  explicit GLView(frmMain& owner, QWidget* parent);

 protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  frmMain& owner_;
};

}  // namespace kav
