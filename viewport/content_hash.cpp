/*
 * Condenses raw bytes into 64-bit keys that tell whether mesh content changed. CornerSourceHash
 * chains the lists by passing each result on as the next seed, so their order counts as well as
 * their bytes.
 */
#include "viewport/content_hash.h"

#include <cstring>
#include <vector>

namespace kav {

uint64_t HashBytes(uint64_t seed, const void* data, size_t size) {
  constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
  const auto* bytes = static_cast<const unsigned char*>(data);
  uint64_t lane[4] = {seed, seed ^ 0x1234567ull, seed ^ 0x89ABCDEFull, seed ^ 0xFEDCBAull};
  size_t i = 0;
  for (; i + 32 <= size; i += 32) {
    for (int k = 0; k < 4; ++k) {
      uint64_t word;
      std::memcpy(&word, bytes + i + 8 * k, 8);
      lane[k] = (lane[k] ^ word) * kMul;
      lane[k] ^= lane[k] >> 29;
    }
  }
  uint64_t h = size;
  for (uint64_t l : lane) h = (h ^ l) * kMul;
  // The tail goes in byte by byte: of 70 bytes, 64 pass through the lanes and 6 come here.
  for (; i < size; ++i) h = (h ^ bytes[i]) * kMul;
  return h ^ (h >> 32);
}

uint64_t CornerSourceHash(const Mesh& mesh) {
  uint64_t h = 0x6A09E667F3BCC908ull;
  h = HashList(h, mesh.Vertices);
  h = HashList(h, mesh.Normals);
  h = HashList(h, mesh.TexCoords);
  h = HashList(h, mesh.Faces);
  // Only the material index is copied out, so nothing else in a MaterialRef changes the key.
  std::vector<int32_t> materials;
  materials.reserve(mesh.MaterialRefs.Raw().size());
  for (const MaterialRef& ref : mesh.MaterialRefs.Raw()) materials.push_back(ref.MaterialIndex);
  return HashBytes(h, materials.data(), materials.size() * sizeof(int32_t));
}

}  // namespace kav
