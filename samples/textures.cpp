#include "samples/textures.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "samples/bmp.h"

namespace kav::sample {
namespace {

// Integer hash noise: the same bytes on every machine, no floating point involved.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

int Noise(int x, int y, uint32_t seed, int amplitude) {
  return static_cast<int>(Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) %
                          static_cast<uint32_t>(2 * amplitude + 1)) -
         amplitude;
}

uint8_t Clamp(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

Rgb Mix(Rgb a, Rgb b, int t, int range) {
  auto one = [&](uint8_t p, uint8_t q) { return Clamp(p + (q - p) * t / range); };
  return Rgb{one(a.r, b.r), one(a.g, b.g), one(a.b, b.b)};
}

// 0 at the centre of a scale, growing towards its rim; scales of `cell` texels in rows that
// are shifted by half a scale every other row.
int ScaleRim(int x, int y, int cell) {
  const int row = y / cell;
  const int sx = (x + (row % 2) * cell / 2) % cell;
  const int sy = y % cell;
  const int dx = 2 * sx + 1 - cell, dy = 2 * sy + 1 - cell;
  return (dx * dx + dy * dy) * 64 / (2 * cell * cell);  // 0 .. 64
}

}  // namespace

std::string BodyColorMap() {
  constexpr int kSize = 128;
  const Rgb dark{34, 40, 26}, mid{104, 98, 52}, light{214, 196, 146};
  std::vector<Rgb> palette(256);
  for (int i = 0; i < 256; ++i)
    palette[i] = i < 128 ? Mix(dark, mid, i, 128) : Mix(mid, light, i - 128, 127);
  std::vector<uint8_t> pixels(kSize * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int fromTop = std::abs(x - kSize / 2);  // 0 on the back, 64 on the belly
      int v = 96 + fromTop;                         // paler towards the belly
      if (fromTop < 40 && y % 32 < 9) v -= 60;      // dark bands across the back
      v -= ScaleRim(x, y, 8);
      v += Noise(x, y, 1, 6);
      pixels[y * kSize + x] = Clamp(v);
    }
  return Bmp8(kSize, kSize, palette, pixels);
}

std::string LimbColorMap() {
  constexpr int kSize = 64;
  const Rgb dark{72, 62, 40}, light{176, 156, 104};
  std::vector<Rgb> pixels(kSize * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int fromTop = std::abs(x - kSize / 2);  // the limb's outer side is lighter
      int t = 40 + fromTop - ScaleRim(x, y, 4) / 2 + Noise(x, y, 2, 5);
      pixels[y * kSize + x] = Mix(dark, light, std::clamp(t, 0, 64), 64);
    }
  return Bmp24(kSize, kSize, pixels);
}

std::string CrestColorMap() {
  constexpr int kSize = 64;
  std::vector<Rgb> palette(16);
  for (int i = 0; i < 16; ++i)
    palette[i] = Rgb{Clamp(120 + 8 * i), Clamp(30 + 9 * i), Clamp(18 + 3 * i)};
  std::vector<uint8_t> pixels(kSize * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int barb = (std::abs(x - kSize / 2) + y) % 8;  // slanted barbs off the shaft
      const int band = (y / 16) % 2;
      pixels[y * kSize + x] = static_cast<uint8_t>((barb + 8 * band) & 15);
    }
  return Bmp8(kSize, kSize, palette, pixels);
}

std::string CrestOpacityMap() {
  constexpr int kSize = 64;
  std::vector<Rgb> palette(256);
  for (int i = 0; i < 256; ++i) palette[i] = Rgb{Clamp(i), Clamp(i), Clamp(i)};
  std::vector<uint8_t> pixels(kSize * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Feather tips along the crest's top edge (u = 0.5): a saw-tooth outline, one tooth
      // every 16 texels, with a two-texel soft rim.
      const int tooth = std::abs(y % 16 - 8);
      const int cut = 3 + 2 * tooth;
      const int fromTop = std::abs(2 * x + 1 - kSize) / 2;
      const int alpha = fromTop < cut ? 0 : fromTop < cut + 2 ? 128 : 255;
      pixels[y * kSize + x] = static_cast<uint8_t>(alpha);
    }
  return Bmp8(kSize, kSize, palette, pixels);
}

}  // namespace kav::sample
