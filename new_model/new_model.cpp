#include "new_model/new_model.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "model/strings.h"

namespace kav {
namespace {

constexpr std::string_view PresetExtension = ".preset";

}  // namespace

std::vector<PresetEntry> ListPresets(const std::string& programFolder, Ui& ui) {
  namespace fs = std::filesystem;
  const std::string folder = programFolder + "/presets";
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    ui.MessageBox("Folder \"" + programFolder + "/presets\" does not exist.\n" +
                      "Cannot generate list of presets.",
                  MsgIcon::Exclamation, MsgButtons::Ok);
    return {};
  }
  std::vector<PresetEntry> presets;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string name = it->path().filename().string();
    if (!EndsWithIgnoringCase(name, PresetExtension)) continue;
    presets.push_back({name.substr(0, name.size() - PresetExtension.size()), it->path().string()});
  }
  // The listing order of the file system is arbitrary; file-name order keeps it stable.
  std::sort(presets.begin(), presets.end(),
            [](const PresetEntry& a, const PresetEntry& b) { return a.Path < b.Path; });
  return presets;
}

void NewModelDialog::Build(const std::string& programFolder, Ui& ui) {
  presets_ = ListPresets(programFolder, ui);
  selected_ = -1;
  modelPath_.clear();
  okEnabled_ = false;
}

bool NewModelDialog::Browse(Ui& ui, std::string& dialogPath) {
  std::optional<std::string> file = ui.OpenFileDialog(
      "Dinosaur Skin Model File", "Varnholt Models (*.vhm)|*.vhm|All Files (*.*)|*.*", dialogPath);
  // Cancelling leaves the earlier path, the dialog folder and the OK state as they were.
  if (!file) return false;
  dialogPath = *file;
  modelPath_ = *file;
  if (selected_ >= 0) okEnabled_ = true;
  return true;
}

void NewModelDialog::ClickPreset(int32_t row) {
  // A row outside the list counts as no selection, so selected_ is either -1 or a valid index into
  // presets_.
  selected_ = row >= 0 && static_cast<size_t>(row) < presets_.size() ? row : -1;
  // OK only while a line is selected: a list that merely has the focus offers no preset.
  okEnabled_ = selected_ >= 0 && !modelPath_.empty();
}

bool NewModelDialog::Fail(Model& model, LoadServices services, NewModelHost& host,
                          const char* message) {
  // The preset list, selection and path are not touched here, so the hidden dialog can be shown
  // again with the same choices.
  services.Dialogs.MessageBox(message, MsgIcon::Exclamation, MsgButtons::Ok);
  ClearModel(model);
  services.Textures.ClearTextures();
  // The preset may have made its meshes the skin and shadow; those indices would point into
  // the next model loaded.
  model.SkinMesh = 0;
  model.ShadowMesh = 0;
  host.HideNewDialog();
  return false;
}

bool NewModelDialog::Ok(Model& model, LoadServices services, NewModelHost& host, Choosers& choosers,
                        bool useAliases) {
  if (!okEnabled_ || selected_ < 0 || static_cast<size_t>(selected_) >= presets_.size())
    return false;
  // A file with no model block (a note given by mistake) is read without a failure, but there
  // is no model in it: the loader has said so, and it fails as an unreadable file does.
  ReadSummary read;
  services.Summary = &read;
  if (!LoadVHM(model, presets_[static_cast<size_t>(selected_)].Path, services) || read.Blocks == 0)
    return Fail(model, services, host,
                "Cannot load selected preset. Please verify the content of this file.");
  if (!LoadVHM(model, modelPath_, services) || read.Blocks == 0)
    return Fail(model, services, host,
                "Cannot load skin model file. Please verify the content of this file.");
  host.NewModelOpened();
  host.RefreshBoneLists();
  host.CloseNewDialog();
  services.Dialogs.MessageBox("Please select the model you want to use as skin.",
                              MsgIcon::Information, MsgButtons::Ok);
  int32_t r = ChooseMesh(choosers, model, 0);
  if (r != -1) {
    services.Selector.SelectSkinMesh(static_cast<int16_t>(r));
    if (useAliases) host.ApplyAliases();
  }
  return true;
}

}  // namespace kav
