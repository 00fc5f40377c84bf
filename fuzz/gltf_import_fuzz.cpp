// libFuzzer target: any bytes as the .glb file of "import-weights", read into the skin and the
// shadow skin of a small creature by index and by position, then the edit taken back.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "fuzz/small_creature.h"
#include "interchange/gltf_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kav;
  const std::string path = fuzz::WriteScratchFile(
      "weights.glb", std::string_view(reinterpret_cast<const char*>(data), size));
  for (GltfMatch match : {GltfMatch::ByIndex, GltfMatch::ByPosition}) {
    Model model = fuzz::SmallCreature();
    for (int32_t mesh :
         {static_cast<int32_t>(model.SkinMesh), static_cast<int32_t>(model.ShadowMesh)}) {
      fuzz::YesUi ui;
      fuzz::QuietReporter report;
      ModelEdit edit(model, "Import Weights from glTF");
      ImportGltfWeights(edit, mesh, path, match, ui, report);
      edit.Swap();
    }
  }
  return 0;
}
