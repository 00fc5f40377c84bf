#pragma once
// A minimal Windows bitmap writer: uncompressed, bottom-up, the 40-byte info header, and just
// the forms the texture loader reads (8-bit palettised and 24-bit colour, every side a power
// of two). Returns the file's bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace kav::sample {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

// Pixels are given row by row from the bottom row of the picture (texture row 0) upwards.
std::string Bmp8(int32_t width, int32_t height, const std::vector<Rgb>& palette,
                 const std::vector<uint8_t>& pixels);
std::string Bmp24(int32_t width, int32_t height, const std::vector<Rgb>& pixels);

}  // namespace kav::sample
