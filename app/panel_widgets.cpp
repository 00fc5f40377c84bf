/*
 * Places a panel's controls at fixed pixel positions and adapts them when the font needs more room
 * or the panel grows taller. The steps that measure or walk the controls act on what exists at the
 * time of the call, so they belong after the controls are made.
 */
#include "app/panel_widgets.h"

#include <algorithm>

namespace kav {

QFont Font(const char* family) {
  QFont font(family);
  // 8.25 * 96 / 72 = 11; a pixel size keeps the text from scaling with the screen's DPI, as the
  // fixed places need.
  font.setPixelSize(11);
  return font;
}

QFont PanelFont() {
  QFont font = Font("MS Sans Serif");
  font.setPixelSize(10);
  return font;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, int x, int y, int w,
                    int h) {
  auto* b = Named(new QPushButton(caption, parent), name);
  b->setGeometry(x, y, w, h);
  return b;
}

QRadioButton* Option(QWidget* parent, const char* name, int index, const char* caption, int x,
                     int y, int w, int h) {
  auto* o = Named(new QRadioButton(caption, parent), name);
  o->setProperty("index", index);
  o->setGeometry(x, y, w, h);
  return o;
}

QLabel* Label(QWidget* parent, const char* name, const char* caption, int x, int y, int w, int h) {
  auto* l = Named(new QLabel(caption, parent), name);
  // Where the substitute font is wider than the one the places were made for, the caption
  // keeps its whole width rather than being cut.
  l->setGeometry(x, y, std::max(w, l->sizeHint().width()), h);
  return l;
}

void ShareWidth(QRadioButton* left, QRadioButton* right) {
  const int need0 = left->sizeHint().width(), need1 = right->sizeHint().width();
  if (need0 <= left->width() && need1 <= right->width()) return;
  const int width = left->width() + right->width();
  // With both buttons 60 wide and needs of 50 and 70, the split is max(50, min(60, 120 - 70)) =
  // 50, leaving 70 for the right one. If the needs exceed the total, the left caption wins and the
  // right button gets the rest.
  const int split = std::max(need0, std::min(left->width(), width - need1));
  left->setGeometry(left->x(), left->y(), split, left->height());
  right->setGeometry(left->x() + split, right->y(), width - split, right->height());
}

void MakePanel(QWidget* frame, int w, int h) {
  frame->setFont(PanelFont());
  frame->resize(w, h);
  frame->setAutoFillBackground(true);
  frame->setBackgroundRole(QPalette::Button);  // the button-face colour
  frame->setStyleSheet("QRadioButton { spacing: 2px; }");
}

void SetPanelFonts(QWidget* panel) {
  for (QWidget* w : panel->findChildren<QWidget*>()) w->setFont(PanelFont());
}

PanelStretch::PanelStretch(QWidget* panel, std::vector<QWidget*> lists)
    : panel_(panel), base_(panel->size()), lists_(std::move(lists)) {
  // QRect::bottom() is y + height - 1, so a control that starts right under the lowest list still
  // counts as below it.
  for (QWidget* list : lists_) listsBottom_ = std::max(listsBottom_, list->geometry().bottom());
  // Direct children only: deeper ones move with their parent. A list must therefore be a direct
  // child of the panel to be stretched.
  for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    controls_.emplace_back(w, w->geometry());
}

void PanelStretch::Apply(int extraHeight) {
  // Every call starts from the recorded places, so calls don't add up: Apply(50) then Apply(0)
  // restores the first layout. A negative height counts as zero.
  const int extra = std::max(0, extraHeight);
  panel_->resize(base_.width(), base_.height() + extra);
  for (auto& [control, place] : controls_) {
    // Each list takes the whole extra height, not a share of it; controls beside the lists stay
    // put.
    if (std::find(lists_.begin(), lists_.end(), control) != lists_.end())
      control->setGeometry(place.adjusted(0, 0, 0, extra));
    else if (place.top() > listsBottom_)
      control->setGeometry(place.translated(0, extra));
  }
}

}  // namespace kav
