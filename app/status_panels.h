#pragma once
// stsMain with its two panels ("toolhelp" and "progress"), and the progress bar and percentage
// box that stand over the window's lower right while a file loads.
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStatusBar>

#include "app/qt_reporter.h"

namespace kav {

class StatusPanels {
 public:
  // Every control is a child of the client area.
  explicit StatusPanels(QWidget* client);

  // What the reporter shows its status texts and progress in.
  ReportWidgets Widgets(frmLog* log) const {
    return {log, pgbProgress_, txtProgress_, panelToolHelp_, panelProgress_};
  }
  // The bar spans the client area's foot (width x height); the progress pair stands beside the
  // toolbar, whose left edge is toolbarX and whose top is toolbarY.
  void Place(int width, int height, int toolbarX, int toolbarY);
  void SetFont(const QFont& font);

 private:
  QStatusBar* stsMain_;
  QLabel* panelToolHelp_;
  QLabel* panelProgress_;
  QProgressBar* pgbProgress_;
  QLineEdit* txtProgress_;
};

}  // namespace kav
