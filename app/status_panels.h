#pragma once
// stsMain with its two panels ("toolhelp" and "progress"), and the progress bar and percentage
// box that stand over the window's lower right while a file loads.
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStatusBar>

#include "app/qt_reporter.h"

namespace kav {

// The first panel: a text too long for the panel ends in an ellipsis there, and shows whole in
// the panel's tool tip.
class StatusText : public QLabel {
  Q_OBJECT
 public:
  StatusText(const QString& text, QWidget* parent);
  void SetWholeText(const QString& text);
  const QString& WholeText() const { return whole_; }
  // Whether the whole text shows in the panel as it is now.
  bool Fits() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Elide();
  QString whole_;
};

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
  StatusText* panelToolHelp_;
  QLabel* panelProgress_;
  QProgressBar* pgbProgress_;
  QLineEdit* txtProgress_;
};

}  // namespace kav
