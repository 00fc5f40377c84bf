#pragma once
// The bytes of a weights information file (.wif): a 40-byte header and one 14-byte record per
// vertex, little-endian, no padding. Positions are in the held frame of the model.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/model.h"

namespace kav {

inline constexpr size_t WifHeaderSize = 40;
inline constexpr size_t WifRecordSize = 14;
inline constexpr size_t WifNameSize = 24;
inline constexpr std::string_view WifIdentifier = "KVRN";

// The version this program writes into the header and expects when reading.
struct WifVersion {
  int16_t Major = 0, Minor = 2, Revision = 7;
  bool operator==(const WifVersion&) const = default;
};
inline constexpr WifVersion ProgramWifVersion{};

struct WifHeader {
  std::string Identifier;  // 4 bytes
  WifVersion Version;
  int16_t BoneCount = 0;
  std::string MeshName;  // 24 bytes, space-filled
  int32_t VertexCount = 0;
};

struct WifRecord {
  Vec3 Position;
  int16_t Bone = 0;
};

// The whole file for the mesh: header, then every vertex with its bone (0 where the mesh holds
// no bone for it). The mesh must exist.
std::string WifBytes(const Model& model, int32_t mesh);

// The mesh name as the header holds it: cut after 24 bytes or filled up with spaces.
std::string WifMeshName(std::string_view name);

// The identifier alone, when the file has at least its 4 bytes.
std::optional<std::string> WifIdentifierOf(std::string_view bytes);
// The header, when the file holds all 40 bytes of it.
std::optional<WifHeader> ParseWifHeader(std::string_view bytes);
// The complete records that follow the header, at most `wanted` of them; a cut-off record at
// the end is not read.
std::vector<WifRecord> ParseWifRecords(std::string_view bytes, int32_t wanted);

}  // namespace kav
