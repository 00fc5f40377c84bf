#pragma once
// The dialog that asks how "Auto-Assign Weights..." assigns the chosen mesh.
#include <QDialog>
#include <optional>

#include "weights/auto_assign.h"

class QCheckBox;
class QRadioButton;

namespace kav {

class AutoAssignDialog : public QDialog {
  Q_OBJECT
 public:
  explicit AutoAssignDialog(QWidget* parent = nullptr);
  AutoAssignOptions Choice() const;

 private:
  QRadioButton* point_;
  QRadioButton* skeleton_;
  QCheckBox* all_;
};

// Every opening shows the defaults (the nearest bone point, unassigned vertices only); nullopt
// when the user cancels.
std::optional<AutoAssignOptions> RunAutoAssignDialog(QWidget* parent);

}  // namespace kav
