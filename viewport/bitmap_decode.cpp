#include "viewport/bitmap_decode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "model/vecmath.h"
#include "platform/files.h"

namespace kav {
namespace {

// The fixed places of the two headers; every info header from 40 bytes on starts alike. Of the
// 14-byte file header only the pixel-data offset is used.
constexpr size_t PixelOffsetAt = 10, HeaderSizeAt = 14, WidthAt = 18, HeightAt = 22,
                 BitCountAt = 28, ColorsUsedAt = 46, ShortHeadersEnd = 54;
constexpr size_t OpacityPaletteEntries = 256;
// What a file cut short shows where its colours or pixels are missing: mid grey, which stands
// out from a picture's own colours without hiding the rest of the model; a missing opacity is
// full opacity, for the same reason.
constexpr uint8_t MissingGrey = 128;

// A bitmap read as bytes where everything past the end of the file reads as 0, so that a header
// cut short reads as zeros. Palettes and pixels cut short are not read at all: they take the
// stand-in values below.
class Bytes {
 public:
  explicit Bytes(std::string_view data) : data_(data) {}
  size_t Size() const { return data_.size(); }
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

// Where one bitmap keeps its palette and its pixel rows.
struct Layout {
  size_t PaletteAt = ShortHeadersEnd;
  size_t PixelsAt = ShortHeadersEnd;
  size_t RowBytes = 0;
  size_t Needed = 0;  // the file must reach this far: up to the last pixel of the last row
};

// The palette follows the info header. The game's tools wrote the 40-byte header; image editors
// and converters often write the larger ones (124 bytes is common), which move the palette on.
size_t PaletteStart(const Bytes& file) {
  const int32_t headerSize = file.Int32(HeaderSizeAt);
  switch (headerSize) {
    case 52:
    case 56:
    case 64:
    case 108:
    case 124:
      return 14 + static_cast<size_t>(headerSize);
    default:
      return ShortHeadersEnd;
  }
}

// Pixels start at the file header's pixel-data offset when it points behind the palette and
// into the file; otherwise right after the palette, as the game's tools laid them out.
// Rows are padded to 4 bytes as in every real bitmap file; at the sides accepted here only rows
// 2 pixels wide carry padding, so every wider bitmap reads as one contiguous block. A map 2
// pixels wide that holds its rows only without padding is read without it.
Layout PixelLayout(const Bytes& file, size_t paletteEntries, int32_t width, int32_t height,
                   int32_t bytesPerPixel) {
  Layout l;
  l.PaletteAt = PaletteStart(file);
  const size_t afterPalette = l.PaletteAt + 4 * paletteEntries;
  const uint32_t offset = static_cast<uint32_t>(file.Int32(PixelOffsetAt));
  l.PixelsAt = offset >= afterPalette && offset < file.Size() ? offset : afterPalette;
  const size_t rowPixels = static_cast<size_t>(width) * bytesPerPixel;
  const auto needed = [&](size_t rowBytes) {
    return l.PixelsAt + (static_cast<size_t>(height) - 1) * rowBytes + rowPixels;
  };
  l.RowBytes = (rowPixels + 3) & ~size_t{3};
  if (file.Size() < needed(l.RowBytes) && file.Size() >= needed(rowPixels)) l.RowBytes = rowPixels;
  l.Needed = needed(l.RowBytes);
  return l;
}

// A file that ends before the pixels its header claims still loads: what it holds shows, and the
// rest shows the stand-in. The log says so.
bool CutShort(const Bytes& file, const Layout& l, int32_t width, int32_t height,
              std::string_view path, std::string_view standIn, Reporter& report) {
  if (file.Size() >= l.Needed) return false;
  report.LogLine("Texture " + Quoted(path) + " is cut short: its " + std::to_string(width) + " x " +
                 std::to_string(height) + " pixels need " + std::to_string(l.Needed) +
                 " bytes, the file has " + std::to_string(file.Size()) + "; the missing pixels " +
                 std::string(standIn) + ".");
  return true;
}

// How many whole pixels of row y the file holds, from 0 to width.
int32_t PixelsInRow(const Bytes& file, const Layout& l, int32_t y, int32_t width,
                    int32_t bytesPerPixel) {
  const size_t rowAt = l.PixelsAt + static_cast<size_t>(y) * l.RowBytes;
  if (rowAt >= file.Size()) return 0;
  const size_t held = (file.Size() - rowAt) / static_cast<size_t>(bytesPerPixel);
  return held < static_cast<size_t>(width) ? static_cast<int32_t>(held) : width;
}

bool WithinPixelBudget(int32_t width, int32_t height, std::string_view path, Reporter& report) {
  if (int64_t{width} * height <= MaxBitmapPixels) return true;
  report.LogLine("Texture " + Quoted(path) + " has " + std::to_string(width) + " x " +
                 std::to_string(height) + " pixels, more than the " +
                 std::to_string(MaxBitmapPixels) + " a texture may have.");
  return false;
}

// Opaque texels, of the stand-in colour where the file is cut short (every texel it holds is
// written over).
Texels Blank(int32_t width, int32_t height, bool cutShort) {
  Texels t;
  t.Width = width;
  t.Height = height;
  t.Rgba.assign(static_cast<size_t>(width) * height * 4, 255);
  if (cutShort)
    for (size_t i = 0; i < t.Rgba.size(); i += 4)
      t.Rgba[i] = t.Rgba[i + 1] = t.Rgba[i + 2] = MissingGrey;
  return t;
}

// Reads the palette; indices at or beyond its size (colours used) draw black, entries that the
// file ends before draw the stand-in grey.
void ReadPalette(const Bytes& file, size_t at, int32_t colorsUsed, uint8_t (&palette)[256][3]) {
  const int32_t entries = colorsUsed < 256 ? colorsUsed : 256;
  for (int32_t e = 0; e < entries; ++e, at += 4) {
    if (at + 2 >= file.Size()) {
      palette[e][0] = palette[e][1] = palette[e][2] = MissingGrey;
      continue;
    }
    palette[e][0] = file.At(at + 2);
    palette[e][1] = file.At(at + 1);
    palette[e][2] = file.At(at);
  }
  // A pure blue first entry marks the background of the game's tools: shown dark grey.
  if (entries > 0 && palette[0][0] == 0 && palette[0][1] == 0 && palette[0][2] == 255)
    palette[0][0] = palette[0][1] = palette[0][2] = 63;
}

std::optional<Texels> Decode8(const Bytes& file, int32_t width, int32_t height,
                              std::string_view colorPath, Reporter& report) {
  int32_t colorsUsed = file.Int32(ColorsUsedAt);
  if (colorsUsed == 0) {
    colorsUsed = 256;
    report.LogLine("Texture " + Quoted(colorPath) + " is corrupted, see readme FAQ for details.");
  }
  if (colorsUsed < 0) throw BitmapError("Bitmap palette size " + std::to_string(colorsUsed));
  const Layout l = PixelLayout(file, static_cast<size_t>(colorsUsed), width, height, 1);
  const bool cut = CutShort(file, l, width, height, colorPath, "show mid grey", report);
  uint8_t palette[256][3] = {};
  ReadPalette(file, l.PaletteAt, colorsUsed, palette);
  Texels t = Blank(width, height, cut);
  for (int32_t y = 0; y < height; ++y) {
    const int32_t held = PixelsInRow(file, l, y, width, 1);
    if (held == 0) break;  // the rows after it are missing too
    uint8_t* out = t.Rgba.data() + static_cast<size_t>(y) * width * 4;
    for (int32_t x = 0; x < held; ++x, out += 4) {
      const uint8_t index = file.At(l.PixelsAt + y * l.RowBytes + x);
      out[0] = palette[index][0];
      out[1] = palette[index][1];
      out[2] = palette[index][2];
    }
  }
  return t;
}

std::optional<Texels> Decode24(const Bytes& file, int32_t width, int32_t height,
                               std::string_view colorPath, Reporter& report) {
  const Layout l = PixelLayout(file, 0, width, height, 3);
  const bool cut = CutShort(file, l, width, height, colorPath, "show mid grey", report);
  Texels t = Blank(width, height, cut);
  for (int32_t y = 0; y < height; ++y) {
    const int32_t held = PixelsInRow(file, l, y, width, 3);
    if (held == 0) break;
    uint8_t* out = t.Rgba.data() + static_cast<size_t>(y) * width * 4;
    for (int32_t x = 0; x < held; ++x, out += 4) {
      const size_t at = l.PixelsAt + y * l.RowBytes + 3 * static_cast<size_t>(x);
      out[0] = file.At(at + 2);
      out[1] = file.At(at + 1);
      out[2] = file.At(at);
    }
  }
  return t;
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
  if (!WithinPixelBudget(width, height, colorPath, report)) return std::nullopt;
  return bits == 8 ? Decode8(file, width, height, colorPath, report)
                   : Decode24(file, width, height, colorPath, report);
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
  const Layout l = PixelLayout(file, OpacityPaletteEntries, texels.Width, texels.Height, 1);
  CutShort(file, l, texels.Width, texels.Height, opacityPath, "are opaque", report);
  // The palette index itself is the opacity: 0 transparent, 255 opaque. Where the map is cut
  // short the colour map's texels keep their full opacity.
  for (int32_t y = 0; y < texels.Height; ++y) {
    const int32_t held = PixelsInRow(file, l, y, texels.Width, 1);
    if (held == 0) break;
    uint8_t* out = texels.Rgba.data() + static_cast<size_t>(y) * texels.Width * 4;
    for (int32_t x = 0; x < held; ++x, out += 4) out[3] = file.At(l.PixelsAt + y * l.RowBytes + x);
  }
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

std::string ReadBitmapFile(const std::string& path) {
  auto fail = [&path](const char* what) {
    return BitmapError(std::string(what) + " file \"" + path + "\": " + std::strerror(errno));
  };
  std::string error;
  const int fd = OpenOrdinaryFile(path, error);  // a pipe would keep the open waiting
  if (fd < 0) throw BitmapError(error);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const BitmapError failed = fail("Cannot read");
    ::close(fd);
    throw failed;
  }
  std::string bytes(std::min(static_cast<size_t>(st.st_size), MaxBitmapFileBytes), '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const BitmapError error = fail("Cannot read");
      ::close(fd);
      throw error;
    }
    if (n == 0) break;  // the file shrank meanwhile
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  return bytes;
}

}  // namespace kav
