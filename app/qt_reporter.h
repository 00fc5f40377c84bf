#pragma once
// Log lines to the Info Log, status texts to the status bar panels, progress to the bar and
// percentage box over the status bar.
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <chrono>

#include "app/log_window.h"
#include "platform/reporter.h"

namespace kav {

class StatusText;

struct ReportWidgets {
  frmLog* Log;
  QProgressBar* Bar;
  QLineEdit* Percent;
  StatusText* ToolHelp;  // status panel "toolhelp"
  QLabel* Progress;      // status panel "progress"
};

class QtReporter : public Reporter {
 public:
  explicit QtReporter(ReportWidgets widgets) : w_(widgets) {}
  // The status bar is built after the reporter, which the document commands need first.
  void SetWidgets(ReportWidgets widgets) { w_ = widgets; }
  void SetRepaintInterval(std::chrono::milliseconds interval) { repaintInterval_ = interval; }

 protected:
  void OnLogLine(std::string_view text) override { w_.Log->AppendLine(text); }
  void OnShowLog() override { w_.Log->ShowLog(); }
  void OnProgressVisible(bool visible) override;
  void OnProgress(int32_t value, float maximum, const std::string& text) override;
  void OnStatus(std::string_view key, std::string_view text) override;

 private:
  void ShowBar();

  ReportWidgets w_;
  // Each repaint re-composes the whole window with the GL view: done at most this often, so
  // that showing progress costs the load only a few per cent.
  std::chrono::milliseconds repaintInterval_{100};
  std::chrono::steady_clock::time_point started_, lastRepaint_;
  bool barShown_ = false;
  int32_t pendingValue_ = 0;
  std::string pendingText_;
};

}  // namespace kav
