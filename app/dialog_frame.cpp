#include "app/dialog_frame.h"

namespace kav {

Qt::WindowFlags DialogFrame(bool fixedSize) {
  // Without the customize hint the toolkit asks the window manager for its default buttons.
  Qt::WindowFlags flags =
      Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
  if (fixedSize) flags |= Qt::MSWindowsFixedSizeDialogHint;
  return flags;
}

void UseDialogFrame(QWidget* dialog, bool fixedSize) {
  dialog->setWindowFlags(DialogFrame(fixedSize));
}

}  // namespace kav
