/*
 * Serialises one mesh of a model into weights-file bytes and parses such bytes back into a header
 * and records. Both directions share one fixed layout: WifBytes appends fields in order, while the
 * parsers read them at literal offsets, so a change to one side must be mirrored in the other. The
 * parsers check sizes only; comparing identifier, version or counts with a model is left to the
 * caller.
 */
#include "weights/wif_format.h"

#include <algorithm>
#include <bit>

namespace kav {
namespace {

void Put16(std::string& out, int16_t value) {
  // Going through unsigned keeps the bit pattern: -2 becomes 0xFFFE and is written as FE FF.
  uint16_t u = static_cast<uint16_t>(value);
  out.push_back(static_cast<char>(u & 0xFF));
  out.push_back(static_cast<char>(u >> 8));
}

void Put32(std::string& out, uint32_t u) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((u >> shift) & 0xFF));
}

uint32_t Get32(std::string_view bytes, size_t at) {
  uint32_t u = 0;
  // Without the cast, a byte from 0x80 up could sign-extend where char is signed and overwrite the
  // higher bits. No bounds check here: callers test the size first.
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(bytes[at + i]);
  return u;
}

int16_t Get16(std::string_view bytes, size_t at) {
  return static_cast<int16_t>(static_cast<uint16_t>(
      static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8));
}

float GetFloat(std::string_view bytes, size_t at) { return std::bit_cast<float>(Get32(bytes, at)); }

}  // namespace

std::string WifMeshName(std::string_view name) {
  // The cut counts bytes, so it can split a multi-byte character.
  std::string field(name.substr(0, WifNameSize));
  field.resize(WifNameSize, ' ');
  return field;
}

std::string WifBytes(const Model& model, int32_t meshIndex) {
  const Mesh& mesh = model.Meshes[meshIndex];
  std::string out;
  out.reserve(WifHeaderSize + WifRecordSize * static_cast<size_t>(mesh.VertexCount()));
  out += WifIdentifier;
  Put16(out, ProgramWifVersion.Major);
  Put16(out, ProgramWifVersion.Minor);
  Put16(out, ProgramWifVersion.Revision);
  Put16(out, static_cast<int16_t>(model.BoneCount()));
  out += WifMeshName(mesh.Name);
  Put32(out, static_cast<uint32_t>(mesh.VertexCount()));
  // Vertices are numbered from 1, so record r in the file, counted from 0, belongs to vertex r +
  // 1.
  for (int32_t v = 1; v <= mesh.VertexCount(); ++v) {
    const Vec3& p = mesh.Vertices[v];
    Put32(out, std::bit_cast<uint32_t>(p.x));
    Put32(out, std::bit_cast<uint32_t>(p.y));
    Put32(out, std::bit_cast<uint32_t>(p.z));
    const int16_t* bone = mesh.VertexBones.At(v);
    Put16(out, bone ? *bone : int16_t{0});
  }
  return out;
}

std::optional<std::string> WifIdentifierOf(std::string_view bytes) {
  if (bytes.size() < WifIdentifier.size()) return std::nullopt;
  return std::string(bytes.substr(0, WifIdentifier.size()));
}

std::optional<WifHeader> ParseWifHeader(std::string_view bytes) {
  if (bytes.size() < WifHeaderSize) return std::nullopt;
  WifHeader h;
  h.Identifier = std::string(bytes.substr(0, 4));
  h.Version = {Get16(bytes, 4), Get16(bytes, 6), Get16(bytes, 8)};
  h.BoneCount = Get16(bytes, 10);
  h.MeshName = std::string(bytes.substr(12, WifNameSize));
  // Taken as stored, so it may be negative or exceed the records present; ParseWifRecords copes
  // with both.
  h.VertexCount = static_cast<int32_t>(Get32(bytes, 36));
  return h;
}

std::vector<WifRecord> ParseWifRecords(std::string_view bytes, int32_t wanted) {
  std::vector<WifRecord> records;
  // Both tests must precede the unsigned arithmetic below, where a short input or negative count
  // would wrap to a huge value.
  if (bytes.size() < WifHeaderSize || wanted <= 0) return records;
  // Division drops a partial record: 70 bytes leave 30 after the header, giving 2 records.
  size_t available = (bytes.size() - WifHeaderSize) / WifRecordSize;
  size_t count = std::min(available, static_cast<size_t>(wanted));
  records.reserve(count);
  for (size_t r = 0; r < count; ++r) {
    size_t at = WifHeaderSize + r * WifRecordSize;
    records.push_back({{GetFloat(bytes, at), GetFloat(bytes, at + 4), GetFloat(bytes, at + 8)},
                       Get16(bytes, at + 12)});
  }
  return records;
}

}  // namespace kav
