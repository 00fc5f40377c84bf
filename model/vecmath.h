#pragma once
// Small vector routines used by the model tools, automatic assignment and the texture loader.
// Arithmetic runs in double and is rounded to float when a result is stored.
#include <cstdint>

#include "model/model.h"

namespace kav {

Vec3 VecSub(const Vec3& a, const Vec3& b);
float VecLength(const Vec3& a);
Vec3 VecNormalize(const Vec3& a);
float VecDot(const Vec3& a, const Vec3& b);
Vec3 VecCross(const Vec3& a, const Vec3& b);
Vec3 FaceNormal(const Vec3& p1, const Vec3& p2, const Vec3& p3);
// Heron's formula; a product that rounding makes slightly negative gives 0, not NaN.
float TriangleArea(const Vec3& p1, const Vec3& p2, const Vec3& p3);
float VecAngle(const Vec3& a, const Vec3& b);
// Arguments beyond [-1, 1] (rounding of a dot product) are clamped, so the result is finite.
float ArcCos(float x);
bool IsPowerOfTwo(int32_t n);

inline constexpr float Pi = 3.1415927f;

}  // namespace kav
