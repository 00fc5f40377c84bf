/*
 * Connects Qt's OpenGL widget to the main window: drawing callbacks and input events are passed to
 * owner_, and the view itself keeps no other state. Qt makes the context current before the three
 * GL callbacks and runs initializeGL() ahead of the first resize and paint.
 */
#include "app/gl_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSurfaceFormat>
#include <QWheelEvent>

#include "app/main_window.h"

namespace kav {

GLView::GLView(frmMain& owner, QWidget* parent) : QOpenGLWidget(parent), owner_(owner) {
  // Fixed-function drawing needs a compatibility context; any double-buffered RGBA surface
  // with at least 16 depth bits serves.
  QSurfaceFormat format;
  format.setVersion(2, 1);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  format.setRedBufferSize(8);
  format.setGreenBufferSize(8);
  format.setBlueBufferSize(8);
  format.setDepthBufferSize(24);
  // The format takes effect only if it is set before the widget creates its context, so it belongs
  // in the constructor.
  setFormat(format);
  // Without tracking, move events would arrive only while a button is held down.
  setMouseTracking(true);
  // A plain widget takes no keyboard focus; this lets a click or Tab give it, so that the key
  // handlers get called.
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(false);
  QPalette grey = palette();
  grey.setColor(QPalette::Window, QColor(128, 128, 128));
  setPalette(grey);
}

void GLView::initializeGL() { owner_.InitView(); }
void GLView::resizeGL(int w, int h) { owner_.ResizeView(w, h); }
void GLView::paintGL() { owner_.PaintView(); }

void GLView::mousePressEvent(QMouseEvent* event) {
  QPointF p = event->position();
  owner_.ViewMouseDown(event->button(), static_cast<float>(p.x()), static_cast<float>(p.y()),
                       event->globalPosition().toPoint(), event->modifiers());
}

void GLView::mouseMoveEvent(QMouseEvent* event) {
  QPointF p = event->position();
  owner_.ViewMouseMove(static_cast<float>(p.x()), static_cast<float>(p.y()));
}

void GLView::mouseReleaseEvent(QMouseEvent* event) {
  QPointF p = event->position();
  owner_.ViewMouseUp(static_cast<float>(p.x()), static_cast<float>(p.y()));
}

// Auto-repeat is not filtered out, so a held key can reach the owner many times.
void GLView::keyPressEvent(QKeyEvent* event) {
  owner_.ViewKeyDown(event->key(), event->modifiers());
}
// The owner is not told which key was released.
void GLView::keyReleaseEvent(QKeyEvent*) { owner_.ViewKeyUp(); }

}  // namespace kav

namespace kav {

void GLView::wheelEvent(QWheelEvent* event) { owner_.ViewWheel(event); }

}  // namespace kav
