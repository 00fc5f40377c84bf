#pragma once
// A new creature from a preset and a skin model file, without the window: the preset list,
// the choices of the New dialog (frmNew), loading both files into one model, and the choice of
// the skin mesh afterwards. The window keeps one NewModelDialog for as long as frmNew lives.
#include <cstdint>
#include <string>
#include <vector>

#include "model/vhm_reader.h"
#include "platform/ui.h"
#include "weights/choosers.h"

namespace kav {

struct PresetEntry {
  std::string DisplayName;  // the file name without its ".preset"
  std::string Path;         // the file itself, whatever the letter case of its extension
  bool operator==(const PresetEntry&) const = default;
};

// The presets in programFolder/presets, ordered by file name. A missing folder is reported in
// a message box and gives an empty list.
std::vector<PresetEntry> ListPresets(const std::string& programFolder, Ui& ui);

// What the window does around a new model; implemented by frmMain and frmNew.
class NewModelHost {
 public:
  virtual ~NewModelHost() = default;
  // FileOpen is set, FileName stays empty, Save, Save As and Close are enabled.
  virtual void NewModelOpened() = 0;
  virtual void RefreshBoneLists() = 0;
  // After success the dialog is discarded; after a failed load it is only hidden, so the next
  // New shows the same choices again.
  virtual void CloseNewDialog() = 0;
  virtual void HideNewDialog() = 0;
  // Called only when the "Bone Alias Names" option is on.
  virtual void ApplyAliases() = 0;
};

class NewModelDialog {
 public:
  // Fills the preset list; the model path is empty and OK disabled.
  void Build(const std::string& programFolder, Ui& ui);

  const std::vector<PresetEntry>& Presets() const { return presets_; }
  int32_t SelectedPreset() const { return selected_; }         // row, -1 when none
  const std::string& ModelPath() const { return modelPath_; }  // what txtModel shows
  bool OkEnabled() const { return okEnabled_; }

  // "Browse...": the file dialog; dialogPath follows the chosen file. False when cancelled.
  bool Browse(Ui& ui, std::string& dialogPath);
  // The selected line of lstPresets changed; -1 when no line is selected any more.
  void ClickPreset(int32_t row);

  // "OK": loads the preset, then the skin model into the same model, then lets the user
  // choose the skin mesh. On a failed load the model is cleared and the dialog hidden. True
  // when the new model is open.
  bool Ok(Model& model, LoadServices services, NewModelHost& host, Choosers& choosers,
          bool useAliases);

 private:
  bool Fail(Model& model, LoadServices services, NewModelHost& host, const char* message);

  std::vector<PresetEntry> presets_;
  int32_t selected_ = -1;
  std::string modelPath_;
  bool okEnabled_ = false;
};

}  // namespace kav
