// libFuzzer target: any bytes through the model reader, the resolution passes and the writer.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/vhm_reader.h"
#include "model/vhm_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kav::Model model;
  try {
    kav::ReadVhmText(model, std::string_view(reinterpret_cast<const char*>(data), size), nullptr);
  } catch (const kav::FormatError&) {
    return 0;
  }
  kav::ResolveModel(model);
  try {
    (void)kav::VhmText(model);
  } catch (const kav::FormatError&) {
  }
  return 0;
}
