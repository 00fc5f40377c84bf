#pragma once
// The New dialog: a preset from the program's presets folder plus a skin model file chosen
// anywhere. It stays alive (hidden, with its choices) after a failed load, so that the next
// New shows it again as the user left it.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace kav {

class NewDialog : public QDialog {
  Q_OBJECT
 public:
  // presetNames: the display names found in the presets folder, or nullopt when the folder is
  // missing (the dialog then shows the message and opens with an empty list).
  NewDialog(Ui& ui, std::string& dialogPath, const std::string& presetsFolder,
            const std::optional<std::vector<std::string>>& presetNames, QWidget* parent);

  // Called on OK with the preset file and the skin model file; returns true when both loaded.
  std::function<bool(const std::string& presetFile, const std::string& skinFile)> LoadBoth;

  enum class Outcome { Cancelled, Loaded, Failed };
  // Shows the dialog modally until Cancel, a successful OK or a failed OK.
  Outcome Run();

  std::string SkinFile() const;
  std::string SelectedPresetFile() const;

 private:
  void Browse();
  void UpdateOk();

  Ui& ui_;
  std::string& dialogPath_;
  std::string presetsFolder_;
  QLineEdit* txtModel_;
  QListWidget* lstPresets_;
  QPushButton* cmdOK_;
  Outcome outcome_ = Outcome::Cancelled;
};

}  // namespace kav
