#pragma once
// Matching stored weights to vertices by position: a vertex matches a record when it lies less
// than WeightsMatchDistance from it in x, in y and in z.
#include <cstdint>
#include <vector>

#include "model/model.h"

namespace kav {

inline constexpr double WeightsMatchDistance = 0.002;

bool WithinMatchDistance(const Vec3& vertex, const Vec3& record);

// For every vertex (row v - 1), the 1-based index of the last record it matches; 0 when none.
// Found through a tree over the records that knows the last record of each of its parts, so a
// vertex looks only where later records lie within its reach, however many records and
// vertices crowd one spot.
std::vector<int32_t> LastMatchingRecords(const List1<Vec3>& vertices,
                                         const std::vector<Vec3>& records);

// The same result by testing every vertex against every record; the reference for the tree.
std::vector<int32_t> LastMatchingRecordsLiteral(const List1<Vec3>& vertices,
                                                const std::vector<Vec3>& records);

}  // namespace kav
