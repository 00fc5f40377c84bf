/*
 * Builds the bytes of an uncompressed Windows bitmap in memory. Both writers first call Headers,
 * which refuses bad sides and reserves room for the whole file, then append the pixel rows in the
 * order given and pad each one to a multiple of 4 bytes. Numbers are written byte by byte, lowest
 * first, so the result does not depend on the host's byte order.
 */
#include "samples/bmp.h"

#include <stdexcept>

namespace kav::sample {
namespace {

void Put16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>((v >> 8) & 0xff));
}

// The low half goes first: 2835 (0x0B13) comes out as 13 0B 00 00.
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

// n & (n - 1) clears the lowest set bit, so only a single-bit number gives 0; a side of 1 is
// refused too.
bool PowerOfTwo(int32_t n) { return n >= 2 && (n & (n - 1)) == 0; }

// File header, info header and palette; the pixel rows follow.
std::string Headers(int32_t width, int32_t height, uint16_t bits, const std::vector<Rgb>& palette) {
  if (!PowerOfTwo(width) || !PowerOfTwo(height))
    throw std::invalid_argument("bitmap sides must be powers of two");
  // Rounded up to a multiple of 4: width 2 at 24 bits is 6 bytes, stored as 8. The padding loops
  // of both writers must agree with this.
  const uint32_t rowBytes = (static_cast<uint32_t>(width) * bits / 8 + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height);
  const uint32_t dataOffset = 14 + 40 + 4 * static_cast<uint32_t>(palette.size());
  std::string out;
  out.reserve(dataOffset + imageBytes);
  out.append("BM");
  Put32(out, dataOffset + imageBytes);
  Put32(out, 0);  // two reserved words
  Put32(out, dataOffset);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));  // positive: the rows run bottom-up
  Put16(out, 1);                              // planes
  Put16(out, bits);
  Put32(out, 0);  // BI_RGB, no compression
  Put32(out, imageBytes);
  Put32(out, 2835);  // 72 dots per inch, as metres
  Put32(out, 2835);
  Put32(out, static_cast<uint32_t>(palette.size()));  // colours used, at offset 46
  Put32(out, 0);                                      // all colours important
  for (const Rgb& c : palette) {
    out.push_back(static_cast<char>(c.b));
    out.push_back(static_cast<char>(c.g));
    out.push_back(static_cast<char>(c.r));
    out.push_back(0);
  }
  return out;
}

}  // namespace

std::string Bmp8(int32_t width, int32_t height, const std::vector<Rgb>& palette,
                 const std::vector<uint8_t>& pixels) {
  if (palette.empty() || palette.size() > 256) throw std::invalid_argument("bad palette size");
  std::string out = Headers(width, height, 8, palette);
  const size_t w = static_cast<size_t>(width);
  for (int32_t y = 0; y < height; ++y) {
    // at() throws std::out_of_range when there are fewer pixels than width * height; extra ones
    // are ignored.
    for (size_t x = 0; x < w; ++x) out.push_back(static_cast<char>(pixels.at(y * w + x)));
    for (size_t pad = w; pad % 4 != 0; ++pad) out.push_back(0);
  }
  return out;
}

std::string Bmp24(int32_t width, int32_t height, const std::vector<Rgb>& pixels) {
  std::string out = Headers(width, height, 24, {});
  const size_t w = static_cast<size_t>(width);
  for (int32_t y = 0; y < height; ++y) {
    for (size_t x = 0; x < w; ++x) {
      const Rgb& c = pixels.at(y * w + x);
      out.push_back(static_cast<char>(c.b));
      out.push_back(static_cast<char>(c.g));
      out.push_back(static_cast<char>(c.r));
    }
    for (size_t pad = 3 * w; pad % 4 != 0; ++pad) out.push_back(0);
  }
  return out;
}

}  // namespace kav::sample
