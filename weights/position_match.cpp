#include "weights/position_match.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kav {
namespace {

// Larger than the match distance with room for rounding: two points that match never lie
// more than one cell apart on any axis.
constexpr double CellSize = 0.0025;

int64_t CellOf(float coordinate) {
  double cell = std::floor(static_cast<double>(coordinate) / CellSize);
  // Clamping is monotone, so far-away points may share a cell but matches are never lost.
  return static_cast<int64_t>(std::clamp(cell, -1e18, 1e18));
}

bool IsFinite(const Vec3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

struct CellEntry {
  std::array<int64_t, 3> Key;  // y cell, z cell, x cell: one run of x cells per (y, z)
  int32_t Vertex;
};

}  // namespace

bool WithinMatchDistance(const Vec3& vertex, const Vec3& record) {
  return std::fabs(static_cast<double>(vertex.x) - record.x) < WeightsMatchDistance &&
         std::fabs(static_cast<double>(vertex.y) - record.y) < WeightsMatchDistance &&
         std::fabs(static_cast<double>(vertex.z) - record.z) < WeightsMatchDistance;
}

std::vector<int32_t> LastMatchingRecords(const List1<Vec3>& vertices,
                                         const std::vector<Vec3>& records) {
  std::vector<int32_t> last(static_cast<size_t>(vertices.Count()), 0);
  // Points that are not finite match nothing, so they stay out of the grid.
  std::vector<CellEntry> cells;
  cells.reserve(last.size());
  for (int32_t v = 1; v <= vertices.Count(); ++v) {
    const Vec3& p = vertices[v];
    if (IsFinite(p)) cells.push_back({{CellOf(p.y), CellOf(p.z), CellOf(p.x)}, v});
  }
  std::sort(cells.begin(), cells.end(),
            [](const CellEntry& a, const CellEntry& b) { return a.Key < b.Key; });

  for (size_t r = 0; r < records.size(); ++r) {
    const Vec3& p = records[r];
    if (!IsFinite(p)) continue;
    const int64_t cx = CellOf(p.x), cy = CellOf(p.y), cz = CellOf(p.z);
    for (int64_t dy = -1; dy <= 1; ++dy)
      for (int64_t dz = -1; dz <= 1; ++dz) {
        const std::array<int64_t, 3> from{cy + dy, cz + dz, cx - 1};
        auto it = std::lower_bound(
            cells.begin(), cells.end(), from,
            [](const CellEntry& e, const std::array<int64_t, 3>& k) { return e.Key < k; });
        for (; it != cells.end() && it->Key[0] == from[0] && it->Key[1] == from[1] &&
               it->Key[2] <= cx + 1;
             ++it)
          if (WithinMatchDistance(vertices[it->Vertex], p))
            last[static_cast<size_t>(it->Vertex - 1)] = static_cast<int32_t>(r + 1);
      }
  }
  return last;
}

std::vector<int32_t> LastMatchingRecordsLiteral(const List1<Vec3>& vertices,
                                                const std::vector<Vec3>& records) {
  std::vector<int32_t> last(static_cast<size_t>(vertices.Count()), 0);
  for (size_t r = 0; r < records.size(); ++r)
    for (int32_t v = 1; v <= vertices.Count(); ++v)
      if (WithinMatchDistance(vertices[v], records[r]))
        last[static_cast<size_t>(v - 1)] = static_cast<int32_t>(r + 1);
  return last;
}

}  // namespace kav
