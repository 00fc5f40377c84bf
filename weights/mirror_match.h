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

// The differences of b from the mirror image of a, axis by axis. They run in double, where the
// sum or difference of two floats is exact or nearly so; either way each grows (x) or shrinks
// (y, z) with b's coordinate, which lets a box of candidates be judged by its corners.
inline double MirrorDifferenceX(const Vec3& a, float bx) { return static_cast<double>(a.x) + bx; }
inline double DifferenceY(const Vec3& a, float by) { return static_cast<double>(a.y) - by; }
inline double DifferenceZ(const Vec3& a, float bz) { return static_cast<double>(a.z) - bz; }
inline bool WithinThreshold(double d, double threshold) { return (d < 0 ? -d : d) < threshold; }

// b lies within threshold of the mirror image of a on every axis (strictly).
inline bool IsMirrorImage(const Vec3& a, const Vec3& b, double threshold) {
  return WithinThreshold(MirrorDifferenceX(a, b.x), threshold) &&
         WithinThreshold(DifferenceY(a, b.y), threshold) &&
         WithinThreshold(DifferenceZ(a, b.z), threshold);
}

// A bone this close to the plane is its own mirror image.
inline bool OnMirrorPlane(const Vec3& p, float threshold) {
  return WithinThreshold(p.x, threshold);
}

// The mirror partner table by bone positions: for each destination bone b in index order the
// first source bone c of the same skeleton (skin or shadow) within the threshold gets partner b
// (a later b replaces an earlier one).
// Every pair found is passed to onPair as (b, c). A bone on the plane that no pair holds is its
// own partner (not passed to onPair); entries are 0 where no partner was found.
List1<int16_t> MatchMirrorBones(const Model& model, MirrorDirection direction, float threshold,
                                const std::function<void(int32_t, int32_t)>& onPair = {});

enum class MirrorMatcher {
  Grid,     // an index over the source vertices: a uniform grid for every pair, a tree for
            // the deciding pairs
  Literal,  // every destination vertex against every vertex, as the procedure reads
};

// Calls visit(v, w) for every destination vertex v in index order and, for each, for every
// source vertex w that is its mirror image, in index order. Both matchers visit exactly the
// same pairs in exactly the same order.
void ForEachMirrorMatch(const List1<Vec3>& vertices, MirrorDirection direction, float threshold,
                        MirrorMatcher matcher, const std::function<void(int32_t, int32_t)>& visit);

// Kinds of source vertex, as up to eight bits.
using MirrorKinds = uint8_t;

// The pairs that decide each destination vertex when many source vertices match it. kindsOf(w)
// gives the kinds of source vertex w (asked once per source vertex, before any visit). Calls
// visit(v, w) for every destination vertex v in index order and, for each, for the first and
// the last matching source vertex of each kind, in index order and each pair once; the literal
// matcher visits every matching pair instead.
// These pairs leave v as all its matches in order would whenever a match's effect on v depends
// on its source only through the source's kinds, and either only the last match with an effect
// counts or only the first one does (effects that merely accumulate, such as noting that a kind
// was seen, are kept too). Many vertices on one spot then cost no more than one.
void ForEachDecidingMirrorMatch(const List1<Vec3>& vertices, MirrorDirection direction,
                                float threshold, MirrorMatcher matcher,
                                const std::function<MirrorKinds(int32_t)>& kindsOf,
                                const std::function<void(int32_t, int32_t)>& visit);

}  // namespace kav
