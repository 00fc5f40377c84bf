#pragma once
// The dialog that asks how to mirror the edited mesh's assignments.
#include <QDialog>
#include <optional>

#include "weights/mirror_options.h"

class QCheckBox;
class QRadioButton;

namespace kav {

class MirrorDialog : public QDialog {
  Q_OBJECT
 public:
  explicit MirrorDialog(QWidget* parent = nullptr);
  MirrorOptions Choice() const;

 private:
  QRadioButton* leftToRight_;
  QRadioButton* rightToLeft_;
  QCheckBox* keep_;
  QCheckBox* unassign_;
};

// Every opening shows the defaults; nullopt when the user cancels.
std::optional<MirrorOptions> RunMirrorDialog(QWidget* parent);

}  // namespace kav
