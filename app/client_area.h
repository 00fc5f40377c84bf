#pragma once
// frmMainClient: the window's area under the menu bar, and the rule that keeps the view, the
// tabs with their panels, the toolbar and the status bar in place whenever its size changes.
#include <QTabWidget>
#include <QToolBar>
#include <QWidget>
#include <functional>

#include "app/status_panels.h"

namespace kav {

class ClientArea : public QWidget {
  Q_OBJECT
 public:
  struct Parts {
    QWidget* View = nullptr;  // picMain or its stand-in
    QTabWidget* Tabs = nullptr;
    QWidget* Viewing = nullptr;  // the panels stand over the tabs' pages
    QWidget* Editing = nullptr;
    QToolBar* Tools = nullptr;
    StatusPanels* Status = nullptr;
    // Makes both panels taller by the given pixels (0 at the window's smallest size).
    std::function<void(int extraHeight)> StretchPanels;
  };

  explicit ClientArea(QWidget* window);
  // The controls to keep in place, once they are built (as children of this area).
  void SetParts(Parts parts) { parts_ = parts; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  Parts parts_;
};

}  // namespace kav
