#pragma once
// Log lines to the Info Log, status texts to the status bar panels, progress to the bar and
// percentage box over the status bar.
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include "app/log_window.h"
#include "platform/reporter.h"

namespace kav {

struct ReportWidgets {
  frmLog* Log;
  QProgressBar* Bar;
  QLineEdit* Percent;
  QLabel* ToolHelp;  // status panel "toolhelp"
  QLabel* Progress;  // status panel "progress"
};

class QtReporter : public Reporter {
 public:
  explicit QtReporter(ReportWidgets widgets) : w_(widgets) {}
  // The status bar is built after the reporter, which the document commands need first.
  void SetWidgets(ReportWidgets widgets) { w_ = widgets; }

 protected:
  void OnLogLine(std::string_view text) override { w_.Log->AppendLine(text); }
  void OnShowLog() override { w_.Log->ShowLog(); }
  void OnProgressVisible(bool visible) override;
  void OnProgress(int32_t value, float maximum, const std::string& text) override;
  void OnStatus(std::string_view key, std::string_view text) override;

 private:
  ReportWidgets w_;
};

}  // namespace kav
