#include "app/blank_view.h"

#include <QOpenGLContext>
#include <QPainter>

namespace kav {

bool OpenGLAvailable() {
  QOpenGLContext probe;
  return probe.create();
}

BlankView::BlankView(QWidget* parent) : QWidget(parent) {
  // Keys and the wheel are left to the window, which treats them as view keys.
  setFocusPolicy(Qt::NoFocus);
}

void BlankView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(128, 128, 128));
}

}  // namespace kav
