/*
 * Encodes RGBA texels as a PNG in memory through libpng's simplified API, calling the writer once
 * to learn the size and again to fill the buffer.
 */
#include "interchange/png_write.h"

#include <png.h>

#include <cstring>

namespace kav {

std::string EncodePngBottomUp(int32_t width, int32_t height, const std::vector<uint8_t>& rgba,
                              std::string& error) {
  // The sides are widened before multiplying so the product does not overflow int32_t; 2 x 3
  // pixels need 24 bytes.
  if (width < 1 || height < 1 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    error = "The picture has no pixels to write";
    return {};
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  // A negative stride makes libpng start at the last row, which is the top of the picture.
  const png_int_32 stride = -static_cast<png_int_32>(width) * 4;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), stride, nullptr)) {
    error = image.message;
    return {};
  }
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), stride, nullptr)) {
    error = image.message;
    return {};
  }
  // The second call set size to the bytes actually written, so any surplus is cut off.
  bytes.resize(size);
  return bytes;
}

}  // namespace kav
