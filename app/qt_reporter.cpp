#include "app/qt_reporter.h"

#include "app/qt_ui.h"
#include "app/status_panels.h"
#include "app/text.h"

namespace kav {

void QtReporter::OnProgressVisible(bool visible) {
  if (!w_.Bar || !w_.Percent) return;
  if (visible) {
    started_ = std::chrono::steady_clock::now();
    lastRepaint_ = started_;
    pendingText_.clear();
    w_.Bar->setRange(0, static_cast<int>(ProgressMaximum()));  // hidden: no repaint yet
    w_.Bar->setValue(0);
    if (repaintInterval_.count() == 0) ShowBar();
    return;
  }
  if (!pendingText_.empty()) {
    // What the last moves would have shown, for whoever looks at the hidden bar.
    w_.Bar->setValue(pendingValue_);
    w_.Percent->setText(Latin1(pendingText_));
    pendingText_.clear();
  }
  if (barShown_) {
    w_.Bar->hide();
    w_.Percent->hide();
    barShown_ = false;
  }
}

// Showing the bar costs about as much as a whole repaint, so a load too short to see it
// never shows it.
void QtReporter::ShowBar() {
  w_.Bar->show();
  w_.Percent->show();
  w_.Bar->raise();
  w_.Percent->raise();
  barShown_ = true;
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
  if (!barShown_ && ProgressVisible()) ShowBar();
  w_.Bar->setRange(0, static_cast<int>(maximum));
  w_.Bar->setValue(value);
  w_.Percent->setText(Latin1(text));
  RepaintPending();
}

void QtReporter::OnStatus(std::string_view key, std::string_view text) {
  if (key == "toolhelp" && w_.ToolHelp) {
    w_.ToolHelp->SetWholeText(DisplayText(text));
    // A report cut short by the panel is kept whole in the log as well (once: the mirror
    // report is logged by its command already). Not a pending line: the log does not come up
    // for it. A panel not on the screen yet cuts nothing.
    if (w_.ToolHelp->isVisible() && !w_.ToolHelp->Fits() && w_.Log && w_.Log->LastLine() != text)
      w_.Log->AppendLine(text);
  }
  if (key == "progress" && w_.Progress) w_.Progress->setText(DisplayText(text));
}

}  // namespace kav
