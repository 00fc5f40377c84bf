#pragma once
// The dialog that asks how to mirror the edited mesh's assignments.
#include <QDialog>
#include <optional>

class QCheckBox;
class QRadioButton;

namespace kav {

struct MirrorChoice {
  bool RightToLeft = false;  // false: destination side is x > 0
  bool Keep = true;          // "Keep Existing Weights"
  bool Unassign = false;     // "Un-assign if no match found"
};

class MirrorDialog : public QDialog {
  Q_OBJECT
 public:
  explicit MirrorDialog(QWidget* parent = nullptr);
  MirrorChoice Choice() const;

 private:
  QRadioButton* leftToRight_;
  QRadioButton* rightToLeft_;
  QCheckBox* keep_;
  QCheckBox* unassign_;
};

// Every opening shows the defaults; nullopt when the user cancels.
std::optional<MirrorChoice> RunMirrorDialog(QWidget* parent);

}  // namespace kav
