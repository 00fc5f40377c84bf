#include "app/qt_reporter.h"

#include "app/qt_ui.h"
#include "app/text.h"

namespace kav {

void QtReporter::OnProgressVisible(bool visible) {
  if (!w_.Bar || !w_.Percent) return;
  if (visible) {
    w_.Bar->setRange(0, static_cast<int>(ProgressMaximum()));
    w_.Bar->setValue(0);
    lastRepaint_ = std::chrono::steady_clock::now();
  } else if (!pendingText_.empty()) {
    // What the last moves would have shown, for whoever looks at the hidden bar.
    w_.Bar->setValue(pendingValue_);
    w_.Percent->setText(Latin1(pendingText_));
    pendingText_.clear();
  }
  w_.Bar->setVisible(visible);
  w_.Percent->setVisible(visible);
  if (visible) {
    w_.Bar->raise();
    w_.Percent->raise();
  }
}

void QtReporter::OnProgress(int32_t value, float maximum, const std::string& text) {
  if (!w_.Bar || !w_.Percent) return;
  // The bar repaints itself at once when its value changes, so it is only told when the
  // window is about to be repainted anyway.
  auto now = std::chrono::steady_clock::now();
  if (now - lastRepaint_ < repaintInterval_) {
    pendingValue_ = value;
    pendingText_ = text;
    return;
  }
  lastRepaint_ = now;
  pendingText_.clear();
  w_.Bar->setRange(0, static_cast<int>(maximum));
  w_.Bar->setValue(value);
  w_.Percent->setText(Latin1(text));
  RepaintPending();
}

void QtReporter::OnStatus(std::string_view key, std::string_view text) {
  if (key == "toolhelp" && w_.ToolHelp) w_.ToolHelp->setText(DisplayText(text));
  if (key == "progress" && w_.Progress) w_.Progress->setText(DisplayText(text));
}

}  // namespace kav
