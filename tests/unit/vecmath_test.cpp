/*
 * Checks the vector helpers on small inputs with known results and at their edges, where zero
 * vectors, collinear points and rounding must still give finite values.
 */
#include "model/vecmath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kav {
namespace {

TEST(VecMath, NormalCrossAreaAngle) {
  EXPECT_EQ(VecNormalize({0, 0, 0}), (Vec3{0, 0, 0}));
  EXPECT_EQ(VecNormalize({0, 0, 5}), (Vec3{0, 0, 1}));
  EXPECT_EQ(VecCross({1, 0, 0}, {0, 1, 0}), (Vec3{0, 0, 1}));
  // The sign is the opposite of (b - a) x (c - a), which is +z for these points.
  EXPECT_EQ(FaceNormal({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), (Vec3{0, 0, -1}));
  EXPECT_EQ(FaceNormal({0, 0, 0}, {1, 0, 0}, {2, 0, 0}), (Vec3{0, 0, 0})) << "collinear";
  EXPECT_FLOAT_EQ(TriangleArea({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 0.5f);
  EXPECT_EQ(ArcCos(1), 0.0f);
  EXPECT_EQ(ArcCos(-1), 3.1415927f);
  EXPECT_FLOAT_EQ(ArcCos(0), 3.14159265358979f / 2);
  EXPECT_NEAR(VecAngle({1, 1, 0}, {3, 3, 0}), 0.0f, 1e-3f);
  // A zero vector has no direction; the angle comes out as pi/2, the arccosine of 0.
  EXPECT_FLOAT_EQ(VecAngle({1, 0, 0}, {0, 0, 0}), 3.14159265358979f / 2);
}

TEST(VecMath, DegenerateInputStaysFinite) {
  // Rounding pushes these past the domain of arccos and of Heron's root.
  EXPECT_EQ(ArcCos(1.0000001f), 0.0f);
  EXPECT_EQ(ArcCos(-1.0000001f), 3.1415927f);
  float area = TriangleArea({0, 0, 0}, {1e-3f, 1e-3f, 0}, {2e-3f, 2e-3f + 1e-10f, 0});
  EXPECT_TRUE(std::isfinite(area));
  EXPECT_GE(area, 0.0f);
}

TEST(VecMath, PowerOfTwo) {
  struct Case {
    int32_t n;
    // 1 counts as no power of two here, although it is 2 to the 0; 1 << 30 is the largest one an
    // int32_t holds.
    bool yes;
  } cases[] = {{1, false}, {2, true}, {256, true}, {384, false}, {0, false}, {-2, false},
               {1 << 30, true}};
  for (const Case& c : cases) EXPECT_EQ(IsPowerOfTwo(c.n), c.yes) << c.n;
}

}  // namespace
}  // namespace kav
