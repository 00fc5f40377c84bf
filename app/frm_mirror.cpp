/*
 * Asks for a mirror direction and two options and returns them as one MirrorOptions value. The
 * widgets themselves hold the state: Choice() reads them afresh on each call, both while the
 * dialog is open, to update the enabled state of a check box, and after it was accepted.
 */
#include "app/frm_mirror.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/dialog_frame.h"

namespace kav {

MirrorDialog::MirrorDialog(QWidget* parent) : QDialog(parent, DialogFrame()) {
  setObjectName(QStringLiteral("frmMirror"));
  setWindowTitle(QStringLiteral("Mirror Weights"));
  setModal(true);
  leftToRight_ = new QRadioButton(QStringLiteral("Left To Right"), this);
  leftToRight_->setObjectName(QStringLiteral("optMirror"));
  leftToRight_->setProperty("index", 0);
  rightToLeft_ = new QRadioButton(QStringLiteral("Right To Left"), this);
  rightToLeft_->setObjectName(QStringLiteral("optMirror"));
  rightToLeft_->setProperty("index", 1);
  leftToRight_->setChecked(true);
  auto* group = new QButtonGroup(this);
  group->addButton(leftToRight_, 0);
  group->addButton(rightToLeft_, 1);

  keep_ = new QCheckBox(QStringLiteral("Keep Existing Weights"), this);
  keep_->setObjectName(QStringLiteral("chkReassign"));
  unassign_ = new QCheckBox(QStringLiteral("Un-assign if no match found"), this);
  unassign_->setObjectName(QStringLiteral("chkUnassign"));
  // A default-constructed MirrorOptions supplies the starting state, so a change of its defaults
  // shows up here without further edits.
  const MirrorOptions defaults;
  // If the default is left to right, this changes nothing, as the other button is already checked;
  // if it is right to left, the exclusive group unchecks that one.
  rightToLeft_->setChecked(defaults.Direction == MirrorDirection::RightToLeft);
  keep_->setChecked(defaults.KeepExisting);
  unassign_->setChecked(defaults.UnassignIfNoMatch);
  unassign_->setEnabled(UnassignEnabled(defaults));
  // clicked comes only from the user, not from setChecked(), which is why the line above sets the
  // first state itself. The box has already changed when the handler runs, so Choice() sees the
  // new value.
  connect(keep_, &QCheckBox::clicked, this,
          [this] { unassign_->setEnabled(UnassignEnabled(Choice())); });

  auto* note = new QLabel(
      QStringLiteral("Note: Mirroring assumes the creature is viewed from the rear."), this);
  note->setObjectName(QStringLiteral("labMisc"));
  note->setWordWrap(true);

  QHBoxLayout* buttons = OkCancelRow(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(leftToRight_);
  layout->addWidget(rightToLeft_);
  layout->addWidget(keep_);
  layout->addWidget(unassign_);
  layout->addWidget(note);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed dialog border
}

// Disabling a check box does not clear its tick, so UnassignIfNoMatch reports the tick even while
// the box is greyed.
MirrorOptions MirrorDialog::Choice() const {
  return MirrorOptions{
      rightToLeft_->isChecked() ? MirrorDirection::RightToLeft : MirrorDirection::LeftToRight,
      keep_->isChecked(), unassign_->isChecked()};
}

std::optional<MirrorOptions> RunMirrorDialog(QWidget* parent) {
  MirrorDialog dialog(parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Choice();
}

}  // namespace kav
