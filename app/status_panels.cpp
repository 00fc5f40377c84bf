/*
 * Builds the status bar and the progress bar with its percentage box, and fits a long status text
 * to its panel. StatusText keeps the whole text and derives the shown one from it after each text
 * change or resize, so a wider panel brings back what was cut. The bar and the progress pair sit
 * in no layout: Place has to give them their positions.
 */
#include "app/status_panels.h"

#include <QApplication>

#include "app/panel_widgets.h"

namespace kav {

StatusText::StatusText(const QString& text, QWidget* parent) : QLabel(parent) {
  // The panel's width comes from the bar, never from the text.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  SetWholeText(text);
}

void StatusText::SetWholeText(const QString& text) {
  whole_ = text;
  setToolTip(text);
  Elide();
}

bool StatusText::Fits() const {
  // Measures the whole text, not the label's own, which may be shortened already and would then
  // seem to fit.
  return fontMetrics().horizontalAdvance(whole_) <= contentsRect().width();
}

void StatusText::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Elide();
}

void StatusText::Elide() {
  setText(fontMetrics().elidedText(whole_, Qt::ElideRight, std::max(1, contentsRect().width())));
}

StatusPanels::StatusPanels(QWidget* client)
    : stsMain_(Named(new QStatusBar(client), "stsMain")),
      panelToolHelp_(Named(new StatusText("Ready...", stsMain_), "toolhelp")),
      panelProgress_(Named(new QLabel(stsMain_), "progress")),
      pgbProgress_(Named(new QProgressBar(client), "pgbProgress")),
      txtProgress_(Named(new QLineEdit("100%", client), "txtProgress")) {
  stsMain_->setSizeGripEnabled(false);
  panelToolHelp_->setMinimumWidth(96);
  panelProgress_->setFixedWidth(200);
  stsMain_->addWidget(panelToolHelp_, 1);
  stsMain_->addPermanentWidget(panelProgress_);

  pgbProgress_->resize(163, 13);
  pgbProgress_->setRange(0, 100);
  pgbProgress_->setTextVisible(false);
  pgbProgress_->hide();
  txtProgress_->resize(33, 13);
  txtProgress_->setFrame(false);
  txtProgress_->setReadOnly(true);
  txtProgress_->setAlignment(Qt::AlignCenter);
  txtProgress_->setFocusPolicy(Qt::NoFocus);
  QPalette menuColour = txtProgress_->palette();
  menuColour.setColor(QPalette::Base, QApplication::palette("QMenu").color(QPalette::Window));
  txtProgress_->setPalette(menuColour);
  txtProgress_->hide();
}

void StatusPanels::Place(int width, int height, int toolbarX, int toolbarY) {
  // With toolbarX at 800 the bar starts at 701 and, 163 wide, ends on pixel 863, where the box
  // begins, so the two join without a gap.
  pgbProgress_->move(toolbarX - 99, toolbarY + 30);
  txtProgress_->move(toolbarX + 63, toolbarY + 30);
  stsMain_->setGeometry(0, height - 19, width, 19);
  // Both are siblings of the status bar and could be covered by it or by other controls of the
  // client area.
  pgbProgress_->raise();
  txtProgress_->raise();
}

void StatusPanels::SetFont(const QFont& font) {
  for (QWidget* w : std::initializer_list<QWidget*>{stsMain_, panelToolHelp_, panelProgress_})
    w->setFont(font);
}

}  // namespace kav
