#pragma once
// The Info Log, the status bar panels and the progress display, as seen by the code that reports.
// The bookkeeping (the pending flag, the clamping and percentage of the progress bar) lives here
// once; a front end only decides how to show it.
#include <cstdint>
#include <string>
#include <string_view>

namespace kav {

class Reporter {
 public:
  virtual ~Reporter() = default;

  void LogLine(std::string_view text);
  void ShowLog();
  bool LogPending() const { return logPending_; }
  void SetLogPending(bool pending) { logPending_ = pending; }

  void StartProgress(int32_t maximum);
  void SetProgress(int32_t position);
  void EndProgress();
  bool ProgressVisible() const { return progressVisible_; }
  float ProgressMaximum() const { return progressMax_; }
  int32_t ProgressValue() const { return progressValue_; }
  const std::string& ProgressText() const { return progressText_; }

  void SetStatus(std::string_view key, std::string_view text);

  // The percentage text of a progress position: nearest whole percent, halves to even, and "%".
  static std::string PercentText(int32_t position, float maximum);

 protected:
  virtual void OnLogLine(std::string_view text) = 0;
  virtual void OnShowLog() = 0;
  virtual void OnProgressVisible(bool /*visible*/) {}
  // Called only when the percentage text changes (and at the first move after a start), so that
  // a front end repaints no more often than what it shows changes.
  virtual void OnProgress(int32_t /*value*/, float /*maximum*/, const std::string& /*text*/) {}
  virtual void OnStatus(std::string_view /*key*/, std::string_view /*text*/) {}

 private:
  bool logPending_ = false;
  bool progressVisible_ = false;
  bool progressMoved_ = false;
  float progressMax_ = 1.0f;
  int32_t progressValue_ = 0;
  long long progressPercent_ = -1;
  std::string progressText_;
};

}  // namespace kav
