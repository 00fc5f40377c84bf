#include "app/drawings.h"

#include <QPainter>
#include <QPainterPath>

namespace kav {
namespace {

QPixmap Blank(int size) {
  QPixmap p(size, size);
  p.fill(Qt::transparent);
  return p;
}

// Drawn on a 32 x 32 grid; the tool bar scales the same strokes down to 16 x 16.
void DrawPicture(QPainter& p, ToolPicture tool) {
  QPen outline(Qt::black, 1.6);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(outline);
  p.setBrush(Qt::white);
  switch (tool) {
    case ToolPicture::Select: {
      // A hollow plus-shaped cross around the hot spot (15, 15).
      QPolygon cross;
      cross << QPoint(13, 2) << QPoint(17, 2) << QPoint(17, 13) << QPoint(28, 13) << QPoint(28, 17)
            << QPoint(17, 17) << QPoint(17, 28) << QPoint(13, 28) << QPoint(13, 17) << QPoint(2, 17)
            << QPoint(2, 13) << QPoint(13, 13);
      p.drawPolygon(cross);
      p.setBrush(Qt::NoBrush);
      p.drawRect(14, 14, 2, 2);
      break;
    }
    case ToolPicture::Arcrot: {
      // A ball with two orbit arcs around its centre (16, 16).
      p.drawEllipse(QPoint(16, 16), 7, 7);
      p.setBrush(Qt::NoBrush);
      p.drawArc(2, 9, 28, 14, 20 * 16, 320 * 16);
      p.drawArc(9, 2, 14, 28, 110 * 16, 320 * 16);
      break;
    }
    case ToolPicture::Pan:
    case ToolPicture::PanGrab: {
      bool grab = tool == ToolPicture::PanGrab;
      QPainterPath hand;
      hand.addRoundedRect(8, 13, 16, 14, 4, 4);  // palm
      int fingerTop = grab ? 10 : 3;
      for (int i = 0; i < 4; ++i) hand.addRoundedRect(8 + i * 4, fingerTop, 4, 14, 2, 2);
      hand.addRoundedRect(grab ? 5 : 3, 15, 6, 4, 2, 2);  // thumb
      p.drawPath(hand.simplified());
      break;
    }
    case ToolPicture::Zoom: {
      // A magnifying glass whose lens centre is the hot spot (12, 13).
      p.setPen(QPen(Qt::black, 4));
      p.drawLine(18, 19, 28, 29);
      p.setPen(outline);
      p.drawEllipse(QPoint(12, 13), 9, 9);
      p.drawLine(8, 13, 16, 13);
      p.drawLine(12, 9, 12, 17);
      break;
    }
    case ToolPicture::Brush: {
      // A round brush whose tip is the hot spot (4, 28), its handle up to the right.
      p.setPen(QPen(Qt::black, 4));
      p.drawLine(14, 18, 28, 4);
      p.setPen(outline);
      QPainterPath tip;
      tip.moveTo(4, 28);
      tip.cubicTo(4, 20, 10, 14, 16, 16);
      tip.cubicTo(18, 22, 12, 28, 4, 28);
      p.drawPath(tip);
      break;
    }
    case ToolPicture::Fill: {
      // A tipped bucket pouring onto the hot spot (4, 27).
      QPolygon bucket;
      bucket << QPoint(12, 6) << QPoint(26, 12) << QPoint(22, 26) << QPoint(8, 20);
      p.drawPolygon(bucket);
      p.setBrush(Qt::black);
      p.drawEllipse(QPoint(5, 25), 3, 3);
      p.drawLine(8, 20, 5, 25);
      break;
    }
    case ToolPicture::Lasso: {
      // A loop of rope with its tail ending at the hot spot (6, 28).
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(Qt::black, 2.4));
      p.drawEllipse(QPoint(17, 11), 12, 8);
      p.drawLine(10, 17, 6, 28);
      break;
    }
  }
}

QPixmap Picture(ToolPicture tool, int size) {
  QPixmap pixmap = Blank(size);
  QPainter p(&pixmap);
  p.scale(size / 32.0, size / 32.0);
  DrawPicture(p, tool);
  return pixmap;
}

}  // namespace

QPixmap ToolbarPicture(ToolPicture tool) { return Picture(tool, 16); }

QPixmap CursorPicture(ToolPicture tool) { return Picture(tool, 32); }

QCursor ToolCursor(ToolPicture tool) {
  switch (tool) {
    case ToolPicture::Select:
      return QCursor(CursorPicture(tool), 15, 15);
    case ToolPicture::Arcrot:
      return QCursor(CursorPicture(tool), 16, 16);
    case ToolPicture::Pan:
    case ToolPicture::PanGrab:
      return QCursor(CursorPicture(tool), 15, 15);
    case ToolPicture::Zoom:
      return QCursor(CursorPicture(tool), 12, 13);
    case ToolPicture::Brush:
      return QCursor(CursorPicture(tool), 4, 28);
    case ToolPicture::Fill:
      return QCursor(CursorPicture(tool), 4, 27);
    case ToolPicture::Lasso:
      return QCursor(CursorPicture(tool), 6, 28);
  }
  return QCursor();
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 32, 48}) {
    QPixmap pixmap = Blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    // A cave mouth with a vertex net inside it.
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(QColor(150, 120, 80));
    QPainterPath cave;
    cave.moveTo(2, 30);
    cave.cubicTo(2, 4, 30, 4, 30, 30);
    cave.closeSubpath();
    p.drawPath(cave);
    p.setPen(QPen(QColor(230, 40, 40), 1.5));
    p.drawLine(10, 26, 16, 14);
    p.drawLine(16, 14, 22, 26);
    p.drawLine(10, 26, 22, 26);
    p.setBrush(Qt::white);
    for (QPointF v : {QPointF(10, 26), QPointF(16, 14), QPointF(22, 26)}) p.drawEllipse(v, 2, 2);
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace kav
