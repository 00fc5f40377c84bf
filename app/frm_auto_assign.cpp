/*
 * Asks in a modal dialog how weights are to be assigned automatically and to which vertices, and
 * hands the answer back as a value. The constructor sets the controls from a default
 * AutoAssignOptions, Choice reads them back, and RunAutoAssignDialog joins the two around exec.
 */
#include "app/frm_auto_assign.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/dialog_frame.h"

namespace kav {

AutoAssignDialog::AutoAssignDialog(QWidget* parent) : QDialog(parent, DialogFrame()) {
  setObjectName(QStringLiteral("frmAutoAssign"));
  setWindowTitle(QStringLiteral("Auto-Assign Weights"));
  setModal(true);
  point_ = new QRadioButton(QStringLiteral("Nearest bone point"), this);
  point_->setObjectName(QStringLiteral("optMethod"));
  // Both buttons share one object name; the index property, 0 or 1, tells them apart.
  point_->setProperty("index", 0);
  skeleton_ = new QRadioButton(QStringLiteral("Along the skeleton"), this);
  skeleton_->setObjectName(QStringLiteral("optMethod"));
  skeleton_->setProperty("index", 1);
  auto* group = new QButtonGroup(this);
  group->addButton(point_, 0);
  group->addButton(skeleton_, 1);
  // The start values come from the options type itself, so a default changed there shows here too,
  // and no earlier choice is remembered.
  const AutoAssignOptions defaults;
  point_->setChecked(defaults.Method == AutoAssignMethod::NearestBonePoint);
  skeleton_->setChecked(defaults.Method == AutoAssignMethod::AlongSkeleton);

  all_ = new QCheckBox(QStringLiteral("Assign every vertex, not only unassigned ones"), this);
  all_->setObjectName(QStringLiteral("chkAllVertices"));
  all_->setChecked(defaults.AllVertices);

  QHBoxLayout* buttons = OkCancelRow(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(point_);
  layout->addWidget(skeleton_);
  layout->addWidget(all_);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed dialog border
}

AutoAssignOptions AutoAssignDialog::Choice() const {
  AutoAssignOptions options;
  options.Method =
      skeleton_->isChecked() ? AutoAssignMethod::AlongSkeleton : AutoAssignMethod::NearestBonePoint;
  options.AllVertices = all_->isChecked();
  return options;
}

std::optional<AutoAssignOptions> RunAutoAssignDialog(QWidget* parent) {
  AutoAssignDialog dialog(parent);
  // Cancel, Escape and the close box end here, so the caller can tell them from an OK with
  // unchanged defaults.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Choice();
}

}  // namespace kav
