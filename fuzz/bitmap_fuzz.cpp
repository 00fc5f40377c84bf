// libFuzzer target: any bytes through the bitmap decoder as the loader uses it. A second "BM"
// in the input starts the opacity map; without one, the bytes serve as their own opacity map.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "viewport/bitmap_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kav;
  std::string_view all(reinterpret_cast<const char*>(data), size);
  size_t second = all.size() > 2 ? all.find("BM", 2) : std::string_view::npos;
  std::string_view color = all.substr(0, second);
  std::string_view opacity = second == std::string_view::npos ? all : all.substr(second);
  fuzz::QuietReporter report;
  try {
    std::optional<Texels> texels = DecodeTexture(color, "c.bmp", opacity, "o.bmp", report);
    if (texels && texels->Rgba.size() !=
                      4 * static_cast<size_t>(texels->Width) * static_cast<size_t>(texels->Height))
      __builtin_trap();  // the texels must fill exactly the sides they claim
    (void)DecodeTexture(color, "c.bmp", {}, {}, report);
  } catch (const BitmapError&) {
  }
  return 0;
}
