#pragma once
// The New dialog: a preset from the program's presets folder plus a skin model file chosen
// anywhere. The choices live in NewModelDialog; this is its window. The owner keeps the
// dialog alive (hidden) after a failed load, so that the next New shows the same choices.
#include <QDialog>
#include <functional>
#include <string>

#include "new_model/new_model.h"
#include "platform/ui.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace kav {

class NewDialog : public QDialog {
  Q_OBJECT
 public:
  // Builds the preset list from programFolder/presets (a missing folder is reported).
  NewDialog(Ui& ui, std::string& dialogPath, const std::string& programFolder, QWidget* parent);

  NewModelDialog& Logic() { return logic_; }
  // Run when OK is clicked; the owner loads through Logic().Ok(...).
  std::function<void()> OnOk;

 private:
  void Browse();
  void Sync();

  Ui& ui_;
  std::string& dialogPath_;
  NewModelDialog logic_;
  QLineEdit* txtModel_;
  QListWidget* lstPresets_;
  QPushButton* cmdOK_;
};

}  // namespace kav
