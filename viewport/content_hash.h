#pragma once
// 64-bit hashes of what a pass draws from, so that arrays built for one frame serve the next
// while the model stays as it was.
#include <cstddef>
#include <cstdint>

#include "model/model.h"
#include "platform/list1.h"

namespace kav {

// A hash of raw bytes, 32 at a time in four independent lanes: cheap enough for every frame and
// every pick. The size takes part, so an empty list differs from a missing one only by seed.
uint64_t HashBytes(uint64_t seed, const void* data, size_t size);

// For lists of plain values without padding (positions, faces, bones).
template <class T>
uint64_t HashList(uint64_t seed, const List1<T>& list) {
  return HashBytes(seed, list.Raw().data(), list.Raw().size() * sizeof(T));
}

// Everything a mesh's corner arrays are built from: positions, normals, texture coordinates,
// faces and the materials the faces name.
uint64_t CornerSourceHash(const Mesh& mesh);

}  // namespace kav
