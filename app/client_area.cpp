#include "app/client_area.h"

#include <algorithm>

namespace kav {

ClientArea::ClientArea(QWidget* window) : QWidget(window) { setObjectName("frmMainClient"); }

void ClientArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!parts_.View) return;
  const int W = width(), H = height();
  const int A = W - 175 - 8, B = H - 26 - 4 - 19;
  parts_.View->setGeometry(2, 2, std::max(A, 1), std::max(B + 26, 1));
  parts_.Tabs->setGeometry(A + 6, 2, 175, std::max(B, 1));
  parts_.Tools->setGeometry(A + 6, B + 4, 175, 26);
  // At the smallest window the panels keep the height of their places; every pixel the window
  // is taller goes to their lists, as it goes to the view.
  if (parts_.StretchPanels)
    parts_.StretchPanels(std::max(0, window()->height() - window()->minimumHeight()));
  parts_.Viewing->move(A + 12, 27);
  parts_.Editing->move(A + 12, 27);
  parts_.Viewing->raise();
  parts_.Editing->raise();
  parts_.Status->Place(W, H, A + 6, B + 4);
}

}  // namespace kav
