// libFuzzer target: a model file read from disk, where the file is read in pieces of 256 KB,
// against the same bytes read in memory in one piece. The first two input bytes choose where in
// the model text the first piece ends (lines of blanks in front move it there); both reads must
// agree: both fail, or both give a model that writes out the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "model/textures.h"
#include "model/vhm_reader.h"
#include "model/vhm_writer.h"

namespace {

class NoSelection : public kav::SkinSelector {
 public:
  void SelectSkinMesh(int16_t) override {}
  void SelectShadowMesh(int16_t) override {}
};

// The written text of the model, or a mark when it cannot be written.
std::string Written(const kav::Model& model) {
  try {
    return kav::VhmText(model);
  } catch (const kav::FormatError&) {
    return "(cannot be written)";
  }
}

constexpr size_t FirstPiece = size_t{256} << 10;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kav;
  if (size < 2) return 0;
  std::string_view model(reinterpret_cast<const char*>(data) + 2, size - 2);
  const size_t cutAt = (data[0] | data[1] << 8) % std::min(model.size() + 1, FirstPiece);
  // Lines of blanks rather than empty lines: the same place, far fewer lines to read.
  std::string text;
  const size_t padding = FirstPiece - cutAt;
  while (text.size() < padding) {
    const size_t line = std::min<size_t>(1024, padding - text.size());
    text.append(line - 1, ' ');
    text.push_back('\n');
  }
  text.append(model);
  const std::string path = fuzz::WriteScratchFile("pieces.vhm", text);

  fuzz::YesUi ui;
  fuzz::QuietReporter report;
  NoTextures textures;
  NoSelection selection;
  Model fromFile;
  const bool fileRead = LoadVHM(fromFile, path, LoadServices{report, ui, textures, selection});

  Model inMemory;
  bool memoryRead = true;
  try {
    // A text without a model block keeps none of the records its lines gave, as the load does.
    if (ReadVhmText(inMemory, text, nullptr).Blocks == 0)
      inMemory = Model();
    else
      ResolveModel(inMemory);
  } catch (const FormatError&) {
    memoryRead = false;
  }
  if (fileRead != memoryRead) __builtin_trap();
  if (fileRead && Written(fromFile) != Written(inMemory)) __builtin_trap();
  return 0;
}
