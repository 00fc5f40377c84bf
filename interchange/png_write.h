#pragma once
// PNG files from RGBA texels, for exported textures and rendered pictures.
#include <cstdint>
#include <string>
#include <vector>

namespace kav {

// Encodes width x height RGBA pixels whose first row is the bottom of the picture (as GL and
// the bitmap decoder keep them). Returns the PNG bytes; empty with a description in error when
// the sides are not positive or the pixels do not fill them.
std::string EncodePngBottomUp(int32_t width, int32_t height, const std::vector<uint8_t>& rgba,
                              std::string& error);

}  // namespace kav
