/*
 * Builds two small modal dialogs and turns the user's answer into a plain return value. Each Run
 * function puts its dialog on the stack, blocks in exec() and reads Result() before the dialog
 * goes out of scope. The result members are written only in the OK handlers, so Cancel, Escape and
 * the close box all leave the starting value. Both dialogs share one helper for the button row.
 */
#include "app/frm_choosers.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/dialog_frame.h"

namespace kav {
namespace {

// Wires Cancel only. The caller must connect *ok itself, since each dialog stores a different
// result, and must add the returned row to a layout, which then takes ownership of it.
QHBoxLayout* OkCancelRow(QDialog* dialog, QPushButton** ok) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  *ok = new QPushButton(QStringLiteral("OK"), dialog);
  (*ok)->setObjectName(QStringLiteral("cmdOK"));
  (*ok)->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
  cancel->setObjectName(QStringLiteral("cmdCancel"));
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  row->addWidget(*ok);
  row->addWidget(cancel);
  return row;
}

}  // namespace

ListChooserDialog::ListChooserDialog(const QString& objectName, const QString& caption,
                                     const QString& listName, const QStringList& lines, int current,
                                     QWidget* parent)
    : QDialog(parent, DialogFrame(false)) {
  setObjectName(objectName);
  setWindowTitle(caption);
  setModal(true);
  list_ = new QListWidget(this);
  list_->setObjectName(listName);
  list_->addItems(lines);
  // With three lines, 0 to 2 preselects a line; -1 or 3 leaves the list without a selection.
  if (current >= 0 && current < list_->count()) list_->setCurrentRow(current);
  QPushButton* ok = nullptr;
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(OkCancelRow(this, &ok));
  // Only OK confirms; a double click on a line is not a shortcut for it.
  connect(ok, &QPushButton::clicked, this, [this] {
    // A line can be current without being selected, for example when keyboard focus enters the
    // list, so the row counts only when it is selected as well.
    bool selected = list_->currentItem() && list_->currentItem()->isSelected();
    result_ = ChooserResult(true, selected ? list_->currentRow() : -1);
    accept();
  });
  resize(240, 300);
}

int RunListChooser(const QString& objectName, const QString& caption, const QString& listName,
                   const QStringList& lines, int current, QWidget* parent) {
  ListChooserDialog dialog(objectName, caption, listName, lines, current, parent);
  // The code exec() returns is not needed: Result() is still -1 unless OK stored a row.
  dialog.exec();
  return dialog.Result();
}

WeightsModeDialog::WeightsModeDialog(QWidget* parent, const QString& title)
    : QDialog(parent, DialogFrame()) {
  setObjectName(QStringLiteral("frmWeights"));
  setWindowTitle(title);
  setModal(true);
  byIndex_ = new QRadioButton(QStringLiteral("Assign By Index"), this);
  // Both buttons carry the same object name; the "index" property tells them apart and matches the
  // ids in the button group.
  byIndex_->setObjectName(QStringLiteral("optAssignMode"));
  byIndex_->setProperty("index", 0);
  byPosition_ = new QRadioButton(QStringLiteral("Assign By Position"), this);
  byPosition_->setObjectName(QStringLiteral("optAssignMode"));
  byPosition_->setProperty("index", 1);
  byIndex_->setChecked(true);
  auto* group = new QButtonGroup(this);
  group->addButton(byIndex_, 0);
  group->addButton(byPosition_, 1);
  QPushButton* ok = nullptr;
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(byIndex_);
  layout->addWidget(byPosition_);
  layout->addLayout(OkCancelRow(this, &ok));
  // Wide enough for the title bar to show the whole title beside the frame's buttons (the
  // frame's font is often bold, hence the quarter more).
  const QMargins margins = layout->contentsMargins();
  // The spacer sets the least width of the content. A title 120 pixels wide with margins of 9 on
  // each side gives 120 * 5 / 4 + 100 - 18 = 232, and the margins bring the dialog to 250.
  layout->addSpacerItem(new QSpacerItem(
      fontMetrics().horizontalAdvance(title) * 5 / 4 + 100 - margins.left() - margins.right(), 0,
      QSizePolicy::Fixed, QSizePolicy::Fixed));
  layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed dialog border
  connect(ok, &QPushButton::clicked, this, [this] {
    result_ = WeightsChooserResult(true, byPosition_->isChecked() ? 1 : 0);
    accept();
  });
}

WeightsMode RunWeightsModeDialog(QWidget* parent, const QString& title) {
  WeightsModeDialog dialog(parent, title);
  dialog.exec();
  return dialog.Result();
}

}  // namespace kav
