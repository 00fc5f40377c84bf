#pragma once
// The frame of every dialog and message box: a title with a close box, and neither a minimise
// nor a maximise box, which a window manager would otherwise add to any window. A fixed
// dialog's frame cannot be resized either.
#include <QWidget>

namespace kav {

Qt::WindowFlags DialogFrame(bool fixedSize = true);
void UseDialogFrame(QWidget* dialog, bool fixedSize = true);

}  // namespace kav
