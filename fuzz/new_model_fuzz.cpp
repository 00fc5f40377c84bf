// libFuzzer target: the New dialog from a preset and a skin model file. The input is the
// preset's text, then a NUL byte and the skin model's text; both go through the real loader
// into one model, and the first mesh becomes the skin.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "model/textures.h"
#include "new_model/new_model.h"
#include "weights/edit_state.h"
#include "weights/skin_select.h"

namespace {

class QuietHost : public kav::NewModelHost {
 public:
  void NewModelOpened() override {}
  void RefreshBoneLists() override {}
  void CloseNewDialog() override {}
  void HideNewDialog() override {}
  void ApplyAliases() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kav;
  static const std::string program = [] {
    std::filesystem::create_directories(fuzz::ScratchFolder() + "/program/presets");
    return fuzz::ScratchFolder() + "/program";
  }();
  fuzz::ModelAndBitmap parts = fuzz::SplitModelAndBitmap(data, size);
  fuzz::WriteScratchFile("program/presets/Creature.preset", parts.Model);
  const std::string skin = fuzz::WriteScratchFile("skin.vhm", parts.Bitmap.value_or(""));

  fuzz::YesUi ui;
  ui.File = skin;
  fuzz::QuietReporter report;
  fuzz::FirstChoosers choosers;
  QuietHost host;
  Model model;
  EditState edit;
  NoTextures textures;
  MeshSelection selection(model, edit, ui);
  NewModelDialog dialog;
  dialog.Build(program, ui);
  dialog.ClickPreset(0);
  std::string dialogPath;
  dialog.Browse(ui, dialogPath);
  dialog.Ok(model, LoadServices{report, ui, textures, selection}, host, choosers, true);
  return 0;
}
