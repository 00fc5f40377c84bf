// libFuzzer target: any bytes as a weights file, loaded by index and by position into the skin
// and the shadow skin of a small creature, then the edit taken back and done again.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "fuzz/small_creature.h"
#include "weights/wif.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kav;
  const std::string path = fuzz::WriteScratchFile(
      "weights.wif", std::string_view(reinterpret_cast<const char*>(data), size));
  for (WeightsMode mode : {WeightsMode::ByIndex, WeightsMode::ByPosition}) {
    Model model = fuzz::SmallCreature();
    for (int32_t mesh :
         {static_cast<int32_t>(model.SkinMesh), static_cast<int32_t>(model.ShadowMesh)}) {
      fuzz::YesUi ui;
      fuzz::QuietReporter report;
      fuzz::FirstChoosers choosers(mode);
      ModelEdit edit(model, "Load Weights");
      LoadWeights(edit, path, mesh, ui, report, choosers);
      (void)edit.VertexChanges();
      edit.Swap();
      edit.Swap();
    }
  }
  return 0;
}
