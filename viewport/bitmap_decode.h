#pragma once
// Turns the bytes of a colour map (8-bit palettised or 24-bit) and of an optional 8-bit
// opacity map into RGBA texels, with every check the loader reports in the Info Log. No GL and
// no window here, so the checks run in plain unit tests.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reporter.h"

namespace kav {

struct Texels {
  int32_t Width = 0;
  int32_t Height = 0;
  // Red, green, blue, alpha per texel; the bottom row of the picture first (t = 0).
  std::vector<uint8_t> Rgba;
};

// A failure that is not one of the logged checks (a negative palette size, for instance);
// the loader turns it into its runtime-error box.
class BitmapError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The most pixels one texture may have, refused with a log line before any memory is taken: the
// area of 8192 x 8192, the largest picture that ever loaded, in any shape (16384 x 2 is fine).
// As RGBA that is 256 MB, and the mipmap chain a third more.
inline constexpr int64_t MaxBitmapPixels = int64_t{8192} * 8192;

// No bitmap within that budget reaches further into its file than this: at most 4 bytes per
// pixel (rows 2 pixels wide pad 6 bytes to 8), behind headers and a palette far smaller than the
// margin. Reading a bitmap can stop here, whatever the size of the file named.
inline constexpr size_t MaxBitmapFileBytes = 4 * MaxBitmapPixels + 65536;

// The bytes of a bitmap file, read no further than MaxBitmapFileBytes, so that a huge file named
// as a map costs no more memory than the largest texture. Throws BitmapError when the file cannot
// be read.
std::string ReadBitmapFile(const std::string& path);

// The colour map alone. Logs and returns nullopt when the map is refused; throws BitmapError. A
// file too short for the pixels its header claims loads with a log line: its missing palette
// entries and pixels show mid grey (128, 128, 128).
std::optional<Texels> DecodeColorMap(std::string_view bytes, std::string_view colorPath,
                                     Reporter& report);

// Puts the opacity map's bytes into the alpha of the texels. Logs and returns false when the map
// is refused. Where an opacity map is cut short, the missing texels stay opaque (with a log
// line).
bool ApplyOpacityMap(Texels& texels, std::string_view bytes, std::string_view opacityPath,
                     std::string_view colorPath, Reporter& report);

// Both steps; an empty opacity path means no opacity map.
std::optional<Texels> DecodeTexture(std::string_view colorBytes, std::string_view colorPath,
                                    std::string_view opacityBytes, std::string_view opacityPath,
                                    Reporter& report);

}  // namespace kav
