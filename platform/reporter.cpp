/*
 * Keeps the log's pending flag and the state of a progress run, from StartProgress through
 * SetProgress to EndProgress, and passes what is to be shown on to the front end's hooks.
 */
#include "platform/reporter.h"

#include <cmath>

namespace kav {

void Reporter::LogLine(std::string_view text) {
  OnLogLine(text);
  logPending_ = true;
}

void Reporter::ShowLog() {
  OnShowLog();
  logPending_ = false;
}

void Reporter::StartProgress(int32_t maximum) {
  if (maximum < 1) maximum = 1;
  progressMax_ = static_cast<float>(maximum);
  progressValue_ = 0;
  progressVisible_ = true;
  progressMoved_ = false;
  OnProgressVisible(true);
}

namespace {
long long Percent(int32_t position, float maximum) {
  // With maximum 8, position 1 gives 12.5 and so 12, while position 3 gives 37.5 and so 38.
  return static_cast<long long>(std::nearbyint(static_cast<double>(position) / maximum * 100.0));
}
}  // namespace

std::string Reporter::PercentText(int32_t position, float maximum) {
  return std::to_string(Percent(position, maximum)) + "%";
}

void Reporter::SetProgress(int32_t position) {
  if (static_cast<float>(position) > progressMax_) position = static_cast<int32_t>(progressMax_);
  if (position < 1) position = 1;
  progressValue_ = position;
  long long percent = Percent(position, progressMax_);
  // With maximum 1000, positions 10 and 11 both give 1%, so the second only updates
  // progressValue_. progressMoved_ lets a new run's first position through even at the last run's
  // percentage.
  if (progressMoved_ && percent == progressPercent_) return;
  progressMoved_ = true;
  progressPercent_ = percent;
  progressText_ = std::to_string(percent) + "%";
  OnProgress(progressValue_, progressMax_, progressText_);
}

void Reporter::EndProgress() {
  progressVisible_ = false;
  OnProgressVisible(false);
}

void Reporter::SetStatus(std::string_view key, std::string_view text) { OnStatus(key, text); }

}  // namespace kav
