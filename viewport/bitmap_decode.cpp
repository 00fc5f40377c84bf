#include "viewport/bitmap_decode.h"

#include "model/vecmath.h"

namespace kav {
namespace {

// The fixed places of the info header. The 14-byte file header is not read: the pixel data is
// found after the palette, as the game's tools wrote it.
constexpr size_t WidthAt = 18, HeightAt = 22, BitCountAt = 28, ColorsUsedAt = 46, PaletteAt = 54;
constexpr size_t OpacityPixelsAt = PaletteAt + 256 * 4;

// A bitmap read as bytes where everything past the end of the file reads as 0, so a short file
// can never make us read outside it: missing pixels come out black, missing opacity transparent.
class Bytes {
 public:
  explicit Bytes(std::string_view data) : data_(data) {}
  uint8_t At(size_t offset) const {
    return offset < data_.size() ? static_cast<uint8_t>(data_[offset]) : 0;
  }
  int32_t Int32(size_t offset) const {
    uint32_t v = At(offset) | At(offset + 1) << 8 | At(offset + 2) << 16 |
                 static_cast<uint32_t>(At(offset + 3)) << 24;
    return static_cast<int32_t>(v);
  }
  int16_t Int16(size_t offset) const {
    return static_cast<int16_t>(At(offset) | At(offset + 1) << 8);
  }

 private:
  std::string_view data_;
};

std::string Quoted(std::string_view path) { return "\"" + std::string(path) + "\""; }

// Rows of real bitmap files are padded to 4 bytes. Only rows 2 pixels wide carry padding at
// the sides accepted here, so every wider bitmap reads as one contiguous block.
size_t RowBytes(int32_t width, int32_t bytesPerPixel) {
  return (static_cast<size_t>(width) * bytesPerPixel + 3) & ~size_t{3};
}

void CheckSize(int32_t width, int32_t height) {
  if (width > MaxBitmapSide || height > MaxBitmapSide)
    throw BitmapError("Bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                      " pixels is too large (at most " + std::to_string(MaxBitmapSide) +
                      " per side)");
}

Texels Blank(int32_t width, int32_t height) {
  Texels t;
  t.Width = width;
  t.Height = height;
  t.Rgba.assign(static_cast<size_t>(width) * height * 4, 255);
  return t;
}

void Decode8(const Bytes& file, Texels& t, std::string_view colorPath, Reporter& report) {
  int32_t colorsUsed = file.Int32(ColorsUsedAt);
  if (colorsUsed == 0) {
    colorsUsed = 256;
    report.LogLine("Texture " + Quoted(colorPath) + " is corrupted, see readme FAQ for details.");
  }
  if (colorsUsed < 0) throw BitmapError("Bitmap palette size " + std::to_string(colorsUsed));
  // Indices at or beyond the palette's size draw black, like entries missing from the file.
  uint8_t palette[256][3] = {};
  const int32_t entries = colorsUsed < 256 ? colorsUsed : 256;
  for (int32_t e = 0; e < entries; ++e) {
    size_t at = PaletteAt + 4 * static_cast<size_t>(e);
    palette[e][0] = file.At(at + 2);
    palette[e][1] = file.At(at + 1);
    palette[e][2] = file.At(at);
  }
  // A pure blue first entry marks the background of the game's tools: shown dark grey.
  if (entries > 0 && palette[0][0] == 0 && palette[0][1] == 0 && palette[0][2] == 255)
    palette[0][0] = palette[0][1] = palette[0][2] = 63;
  const size_t pixelsAt = PaletteAt + 4 * static_cast<size_t>(colorsUsed);
  const size_t row = RowBytes(t.Width, 1);
  uint8_t* out = t.Rgba.data();
  for (int32_t y = 0; y < t.Height; ++y)
    for (int32_t x = 0; x < t.Width; ++x, out += 4) {
      uint8_t index = file.At(pixelsAt + y * row + x);
      out[0] = palette[index][0];
      out[1] = palette[index][1];
      out[2] = palette[index][2];
    }
}

void Decode24(const Bytes& file, Texels& t) {
  const size_t row = RowBytes(t.Width, 3);
  uint8_t* out = t.Rgba.data();
  for (int32_t y = 0; y < t.Height; ++y)
    for (int32_t x = 0; x < t.Width; ++x, out += 4) {
      size_t at = PaletteAt + y * row + 3 * static_cast<size_t>(x);
      out[0] = file.At(at + 2);
      out[1] = file.At(at + 1);
      out[2] = file.At(at);
    }
}

}  // namespace

std::optional<Texels> DecodeColorMap(std::string_view bytes, std::string_view colorPath,
                                     Reporter& report) {
  Bytes file(bytes);
  const int32_t width = file.Int32(WidthAt), height = file.Int32(HeightAt);
  if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height)) {
    report.LogLine("Bitmap " + Quoted(colorPath) + " does not have power of two dimensions.");
    return std::nullopt;
  }
  const int16_t bits = file.Int16(BitCountAt);
  if (bits != 8 && bits != 24) {
    report.LogLine("Texture " + Quoted(colorPath) + " is not 8-bit or 24-bit.");
    return std::nullopt;
  }
  CheckSize(width, height);
  Texels t = Blank(width, height);
  if (bits == 8)
    Decode8(file, t, colorPath, report);
  else
    Decode24(file, t);
  return t;
}

bool ApplyOpacityMap(Texels& texels, std::string_view bytes, std::string_view opacityPath,
                     std::string_view colorPath, Reporter& report) {
  Bytes file(bytes);
  const std::string prefix = "Texture " + Quoted(opacityPath);
  if (file.Int32(WidthAt) != texels.Width) {
    report.LogLine(prefix + " width does not match " + Quoted(colorPath) + ".");
    return false;
  }
  if (file.Int32(HeightAt) != texels.Height) {
    report.LogLine(prefix + " height does not match " + Quoted(colorPath) + ".");
    return false;
  }
  // Four bytes: the bit count with the low half of the compression field, so a compressed
  // 8-bit map fails here too.
  if (file.Int32(BitCountAt) != 8) {
    report.LogLine(prefix + " is not 8-bit.");
    return false;
  }
  if (file.Int32(ColorsUsedAt) != 256) {
    report.LogLine(prefix + " does not have 256 palette entries.");
    return false;
  }
  // The palette index itself is the opacity: 0 transparent, 255 opaque.
  const size_t row = RowBytes(texels.Width, 1);
  uint8_t* out = texels.Rgba.data();
  for (int32_t y = 0; y < texels.Height; ++y)
    for (int32_t x = 0; x < texels.Width; ++x, out += 4)
      out[3] = file.At(OpacityPixelsAt + y * row + x);
  return true;
}

std::optional<Texels> DecodeTexture(std::string_view colorBytes, std::string_view colorPath,
                                    std::string_view opacityBytes, std::string_view opacityPath,
                                    Reporter& report) {
  std::optional<Texels> texels = DecodeColorMap(colorBytes, colorPath, report);
  if (!texels || opacityPath.empty()) return texels;
  if (!ApplyOpacityMap(*texels, opacityBytes, opacityPath, colorPath, report)) return std::nullopt;
  return texels;
}

}  // namespace kav
