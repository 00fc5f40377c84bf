/*
 * Holds the window flags the dialogs share and the OK and Cancel row, whose buttons end a dialog
 * through accept and reject.
 */
#include "app/dialog_frame.h"

#include <QPushButton>

namespace kav {

Qt::WindowFlags DialogFrame(bool fixedSize) {
  // Without the customize hint the toolkit asks the window manager for its default buttons.
  Qt::WindowFlags flags =
      Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
  if (fixedSize) flags |= Qt::MSWindowsFixedSizeDialogHint;
  return flags;
}

void UseDialogFrame(QWidget* dialog, bool fixedSize) {
  // Qt hides a widget when its window flags are set, so this belongs before the dialog is shown.
  dialog->setWindowFlags(DialogFrame(fixedSize));
}

QHBoxLayout* OkCancelRow(QDialog* dialog) {
  auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
  cancel->setObjectName(QStringLiteral("cmdCancel"));
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  // The row has no parent yet: the caller must add it to a layout, while the dialog already owns
  // the buttons.
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

}  // namespace kav
