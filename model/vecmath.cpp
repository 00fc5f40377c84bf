/*
 * Vector arithmetic on float triples, from differences and products up to face normals, areas and
 * angles. The larger routines chain the small ones, so values are rounded to float between steps.
 * A vector without a usable length normalizes to zero instead of dividing by it.
 */
#include "model/vecmath.h"

#include <cmath>

namespace kav {

Vec3 VecSub(const Vec3& a, const Vec3& b) {
  return Vec3{static_cast<float>(double(a.x) - b.x), static_cast<float>(double(a.y) - b.y),
              static_cast<float>(double(a.z) - b.z)};
}

float VecLength(const Vec3& a) {
  double x = a.x, y = a.y, z = a.z;
  return static_cast<float>(std::sqrt(x * x + y * y + z * z));
}

Vec3 VecNormalize(const Vec3& a) {
  double x = a.x, y = a.y, z = a.z;
  double length = std::sqrt(x * x + y * y + z * z);
  if (length == 0 || std::isnan(length)) return Vec3{};
  return Vec3{static_cast<float>(x / length), static_cast<float>(y / length),
              static_cast<float>(z / length)};
}

float VecDot(const Vec3& a, const Vec3& b) {
  return static_cast<float>(double(a.y) * b.y + double(a.x) * b.x + double(a.z) * b.z);
}

Vec3 VecCross(const Vec3& a, const Vec3& b) {
  return Vec3{static_cast<float>(double(a.y) * b.z - double(a.z) * b.y),
              static_cast<float>(double(a.z) * b.x - double(a.x) * b.z),
              static_cast<float>(double(a.x) * b.y - double(a.y) * b.x)};
}

// The order of the edges sets the side: (0,0,0), (1,0,0), (0,1,0) gives (0,0,-1). Swapping p2 and
// p3 flips it.
Vec3 FaceNormal(const Vec3& p1, const Vec3& p2, const Vec3& p3) {
  return VecNormalize(VecCross(VecSub(p3, p1), VecSub(p2, p1)));
}

float TriangleArea(const Vec3& p1, const Vec3& p2, const Vec3& p3) {
  double a = VecLength(VecSub(p1, p2));
  double b = VecLength(VecSub(p2, p3));
  double c = VecLength(VecSub(p3, p1));
  // Sides 3, 4 and 5 give s = 6, product 36 and area 6.
  double s = (a + b + c) * 0.5;
  double product = s * (s - a) * (s - b) * (s - c);
  return product > 0 ? static_cast<float>(std::sqrt(product)) : 0.0f;
}

float ArcCos(float x) {
  // These exits also keep the divisor below from reaching zero.
  if (x >= 1.0f) return 0.0f;
  if (x <= -1.0f) return Pi;
  double d = x;
  return static_cast<float>(3.14159265358979 / 2 - std::atan(d / std::sqrt(1 - d * d)));
}

// A zero vector gives dot product 0, hence a right angle.
float VecAngle(const Vec3& a, const Vec3& b) {
  return ArcCos(VecDot(VecNormalize(a), VecNormalize(b)));
}

bool IsPowerOfTwo(int32_t n) { return n >= 2 && (n & (n - 1)) == 0; }

}  // namespace kav
