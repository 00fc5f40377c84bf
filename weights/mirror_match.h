#pragma once
// Finding mirror images across the plane x = 0: bone partners by position, and the source
// vertices that match each destination vertex.
#include <cstdint>
#include <functional>

#include "model/model.h"
#include "platform/list1.h"
#include "weights/mirror_options.h"

namespace kav {

// A position lies on the destination side when x > 0 ("Left To Right") or x < 0 ("Right To
// Left"); everything else, x = 0 included, is the source side.
inline bool OnDestinationSide(float x, MirrorDirection direction) {
  return direction == MirrorDirection::LeftToRight ? x > 0 : x < 0;
}

// b lies within threshold of the mirror image of a on every axis (strictly). The arithmetic
// runs in double, where the sum or difference of two floats is exact or nearly so.
inline bool IsMirrorImage(const Vec3& a, const Vec3& b, double threshold) {
  auto abs = [](double d) { return d < 0 ? -d : d; };
  return abs(static_cast<double>(a.x) + b.x) < threshold &&
         abs(static_cast<double>(a.y) - b.y) < threshold &&
         abs(static_cast<double>(a.z) - b.z) < threshold;
}

// The mirror partner table by bone positions: for each destination bone b in index order the
// first source bone c of the same skeleton (skin or shadow) within the threshold gets partner b
// (a later b replaces an earlier one).
// Every pair found is passed to onPair as (b, c). Entries are 0 where no partner was found.
List1<int16_t> MatchMirrorBones(const Model& model, MirrorDirection direction, float threshold,
                                const std::function<void(int32_t, int32_t)>& onPair = {});

enum class MirrorMatcher {
  Grid,     // a uniform grid over the source vertices
  Literal,  // every destination vertex against every vertex, as the procedure reads
};

// Calls visit(v, w) for every destination vertex v in index order and, for each, for every
// source vertex w that is its mirror image, in index order. Both matchers visit exactly the
// same pairs in exactly the same order.
void ForEachMirrorMatch(const List1<Vec3>& vertices, MirrorDirection direction, float threshold,
                        MirrorMatcher matcher, const std::function<void(int32_t, int32_t)>& visit);

}  // namespace kav
