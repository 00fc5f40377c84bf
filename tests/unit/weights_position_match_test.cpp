#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "weights/position_match.h"

namespace kav {
namespace {

// Points packed more closely than the match distance, around cell borders, far away and not
// finite: the grid must find exactly what the double loop finds, in the same record order.
struct Cloud {
  List1<Vec3> Vertices;
  std::vector<Vec3> Records;
};

Cloud MakeCloud(unsigned seed, float spacing, int count) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> step(-6, 6);
  std::uniform_real_distribution<float> jitter(-0.003f, 0.003f);
  Cloud c;
  for (int i = 0; i < count; ++i) {
    Vec3 p{step(random) * spacing, step(random) * spacing, step(random) * spacing};
    if (i % 7 == 0) p.x = 0.0025f * static_cast<float>(step(random));  // on a cell border
    if (i % 11 == 0) p = Vec3{p.x + 1e30f, p.y, -1e30f};
    c.Vertices.Append(p);
  }
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  c.Vertices.Append(Vec3{nan, 0, 0});
  c.Vertices.Append(Vec3{inf, inf, inf});
  for (int i = 0; i < count; ++i) {
    Vec3 p = c.Vertices[1 + static_cast<int32_t>(random() % static_cast<unsigned>(count))];
    c.Records.push_back(Vec3{p.x + jitter(random), p.y + jitter(random), p.z});
  }
  c.Records.push_back(Vec3{nan, nan, nan});
  c.Records.push_back(Vec3{inf, inf, inf});
  c.Records.push_back(Vec3{-inf, 0, 0});
  return c;
}

TEST(PositionMatch, GridFindsExactlyWhatTheDoubleLoopFinds) {
  for (float spacing : {0.0f, 0.0005f, 0.001f, 0.0019f, 0.0025f, 0.01f})
    for (unsigned seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(testing::Message() << "spacing " << spacing << " seed " << seed);
      Cloud c = MakeCloud(seed, spacing, 400);
      std::vector<int32_t> literal = LastMatchingRecordsLiteral(c.Vertices, c.Records);
      EXPECT_EQ(LastMatchingRecords(c.Vertices, c.Records), literal);
      // The cloud really is crowded: most vertices are matched, by more than one record.
      EXPECT_GT(std::count_if(literal.begin(), literal.end(), [](int32_t r) { return r != 0; }),
                100);
    }
}

TEST(PositionMatch, TheDistanceIsStrictOnEveryAxis) {
  List1<Vec3> vertices;
  vertices.Append(Vec3{0.0019f, -0.0019f, 0.0019f});
  vertices.Append(Vec3{0.002f, 0, 0});
  vertices.Append(Vec3{0, 0, -0.0021f});
  const std::vector<Vec3> records{Vec3{}};
  EXPECT_EQ(LastMatchingRecordsLiteral(vertices, records), (std::vector<int32_t>{1, 0, 0}));
  EXPECT_EQ(LastMatchingRecords(vertices, records), (std::vector<int32_t>{1, 0, 0}));
}

}  // namespace
}  // namespace kav
