#include "app/qt_reporter.h"

#include "app/qt_ui.h"
#include "app/text.h"

namespace kav {

void QtReporter::OnProgressVisible(bool visible) {
  if (!w_.Bar || !w_.Percent) return;
  if (visible) {
    w_.Bar->setRange(0, static_cast<int>(ProgressMaximum()));
    w_.Bar->setValue(0);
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
