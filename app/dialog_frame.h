#pragma once
// The frame of every dialog and message box: a title with a close box, and neither a minimise
// nor a maximise box, which a window manager would otherwise add to any window. A fixed
// dialog's frame cannot be resized either.
#include <QDialog>
#include <QHBoxLayout>
#include <QWidget>

namespace kav {

Qt::WindowFlags DialogFrame(bool fixedSize = true);
void UseDialogFrame(QWidget* dialog, bool fixedSize = true);

// The row of OK (the default, accepting) and Cancel (rejecting) at the foot of a dialog, pushed to
// its right, with the object names cmdOK and cmdCancel.
QHBoxLayout* OkCancelRow(QDialog* dialog);

}  // namespace kav
