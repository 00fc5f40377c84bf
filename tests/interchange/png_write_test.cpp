/*
 * Encodes RGBA pixels to PNG in memory and checks the bytes in two independent ways. The chunk
 * walk verifies the signature and each CRC with zlib, then tinygltf decodes the same bytes for a
 * pixel comparison. Input rows run bottom to top and decoded rows top to bottom, so the comparison
 * flips them. Refused input must give an empty string and an error text.
 */
#include "interchange/png_write.h"

#include <gtest/gtest.h>
#include <tiny_gltf.h>
#include <zlib.h>

#include <random>

namespace kav {
namespace {

uint32_t BigEndian(const std::string& s, size_t at) {
  uint32_t v = 0;
  // The cast keeps bytes from 0x80 up from sign-extending over the higher bits where char is
  // signed.
  for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(s[at + i]);
  return v;
}

// The chunk types in order, each chunk's CRC checked against its type and data.
std::vector<std::string> CheckedChunks(const std::string& png) {
  std::vector<std::string> types;
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
  // A chunk takes 12 bytes besides its data: length, type and CRC, 4 each. IHDR at 8 with 13 data
  // bytes puts the next chunk at 33.
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = BigEndian(png, at);
    if (at + 12 + length > png.size()) break;
    types.push_back(png.substr(at + 4, 4));
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(png.data() + at + 4), length + 4);
    EXPECT_EQ(BigEndian(png, at + 8 + length), crc) << types.back();
    at += 12 + length;
  }
  return types;
}

// Sides that exercise a single pixel, odd widths and every row filter; pixels from smooth
// gradients (where the predicting filters win) and from noise (where none does).
TEST(PngWrite, DecodesToThePixelsTopRowFirst) {
  std::mt19937 random(7);
  for (auto [width, height, noise] :
       {std::tuple{1, 1, true}, {3, 2, false}, {17, 5, true}, {64, 48, false}, {300, 7, true}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    // The gradient wraps at 256: in 64x48 the last byte is 120 + 189 + 47 = 356, stored as 100.
    for (size_t i = 0; i < rgba.size(); ++i)
      rgba[i] = noise ? static_cast<uint8_t>(random())
                      : static_cast<uint8_t>(i % 4 * 40 + (i / 4) % width * 3 + i / 4 / width);
    std::string error;
    const std::string png = EncodePngBottomUp(width, height, rgba, error);
    ASSERT_FALSE(png.empty()) << error;
    const std::vector<std::string> chunks = CheckedChunks(png);
    ASSERT_GE(chunks.size(), 3u);
    EXPECT_EQ(chunks.front(), "IHDR");
    EXPECT_EQ(chunks.back(), "IEND");

    tinygltf::Image image;
    std::string warning;
    ASSERT_TRUE(tinygltf::LoadImageData(&image, 0, &error, &warning, 0, 0,
                                        reinterpret_cast<const unsigned char*>(png.data()),
                                        static_cast<int>(png.size()), nullptr))
        << error;
    // The sides must match before the row comparison, which would otherwise read outside the
    // decoded pixels.
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    ASSERT_EQ(image.component, 4);
    ASSERT_EQ(image.bits, 8);
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
      ASSERT_TRUE(std::equal(image.image.begin() + y * row, image.image.begin() + (y + 1) * row,
                             rgba.begin() + (height - 1 - y) * row))
          << "row " << y;
  }
}

TEST(PngWrite, RefusesPixelsThatDoNotFillTheSides) {
  // Zero sides come with a matching size of 0, so the size check alone would not refuse them; 2x2
  // needs 16 bytes, missed by one either way.
  for (auto [width, height, size] : {std::tuple{0, 1, 0}, {1, 0, 0}, {2, 2, 15}, {2, 2, 17}}) {
    std::string error;
    EXPECT_TRUE(EncodePngBottomUp(width, height, std::vector<uint8_t>(size), error).empty());
    EXPECT_EQ(error, "The picture has no pixels to write");
  }
}

}  // namespace
}  // namespace kav
