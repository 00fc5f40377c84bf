#include "interchange/png_write.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace kav {
namespace {

void AppendBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// A chunk: length, type, data, and the CRC of type and data.
void AppendChunk(std::string& out, const char (&type)[5], std::string_view data) {
  AppendBigEndian(out, static_cast<uint32_t>(data.size()));
  const size_t typeAt = out.size();
  out.append(type, 4);
  out.append(data);
  uLong crc = crc32(0L, Z_NULL, 0);
  const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + typeAt);
  // crc32 takes at most a uInt at once.
  for (size_t done = 0, size = out.size() - typeAt; done < size;) {
    const uInt piece = static_cast<uInt>(std::min<size_t>(size - done, 1u << 30));
    crc = crc32(crc, bytes + done, piece);
    done += piece;
  }
  AppendBigEndian(out, static_cast<uint32_t>(crc));
}

int Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// One row filtered the way that leaves the smallest sum of its bytes taken as signed, as libpng
// chooses: the filter type byte, then the row. previous is null for the top row.
void FilterRow(const uint8_t* row, const uint8_t* previous, size_t size, std::string& out,
               std::string (&trial)[5]) {
  size_t best = 0;
  long bestSum = -1;
  for (int type = 0; type < 5; ++type) {
    std::string& t = trial[type];
    t.resize(size);
    long sum = 0;
    for (size_t i = 0; i < size; ++i) {
      const int left = i >= 4 ? row[i - 4] : 0;
      const int up = previous ? previous[i] : 0;
      const int upLeft = previous && i >= 4 ? previous[i - 4] : 0;
      int predicted = 0;
      switch (type) {
        case 1:
          predicted = left;
          break;
        case 2:
          predicted = up;
          break;
        case 3:
          predicted = (left + up) / 2;
          break;
        case 4:
          predicted = Paeth(left, up, upLeft);
          break;
        default:
          break;
      }
      const auto value = static_cast<uint8_t>(row[i] - predicted);
      t[i] = static_cast<char>(value);
      sum += value < 128 ? value : 256 - value;
    }
    if (bestSum < 0 || sum < bestSum) {
      bestSum = sum;
      best = static_cast<size_t>(type);
    }
  }
  out += static_cast<char>(best);
  out += trial[best];
}

}  // namespace

std::string EncodePngBottomUp(int32_t width, int32_t height, const std::vector<uint8_t>& rgba,
                              std::string& error) {
  if (width < 1 || height < 1 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    error = "The picture has no pixels to write";
    return {};
  }
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  // PNG rows run top down: the last row of the pixels comes first.
  std::string filtered;
  filtered.reserve((rowBytes + 1) * static_cast<size_t>(height));
  std::string trial[5];
  for (int32_t y = height - 1; y >= 0; --y) {
    const uint8_t* row = rgba.data() + static_cast<size_t>(y) * rowBytes;
    FilterRow(row, y + 1 < height ? row + rowBytes : nullptr, rowBytes, filtered, trial);
  }
  uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<const Bytef*>(filtered.data()),
                static_cast<uLong>(filtered.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
    error = "The picture could not be compressed";
    return {};
  }
  packed.resize(packedSize);

  std::string png("\x89PNG\r\n\x1A\n", 8);
  std::string header;
  AppendBigEndian(header, static_cast<uint32_t>(width));
  AppendBigEndian(header, static_cast<uint32_t>(height));
  header += '\x08';        // 8 bits per sample
  header += '\x06';        // red, green, blue and alpha
  header.append(3, '\0');  // deflate, adaptive filtering, no interlacing
  AppendChunk(png, "IHDR", header);
  // Chunks hold less than 2 GiB each.
  constexpr size_t MaxChunk = size_t{1} << 30;
  for (size_t at = 0; at < packed.size(); at += MaxChunk)
    AppendChunk(png, "IDAT", std::string_view(packed).substr(at, MaxChunk));
  AppendChunk(png, "IEND", {});
  return png;
}

}  // namespace kav
