#include "weights/mesh_topology.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kav {
namespace {

std::vector<int32_t> Ids(MeshTopology::Range r) { return {r.begin(), r.end()}; }

Mesh MakeMesh(const std::vector<Vec3>& points, const std::vector<std::array<int16_t, 3>>& faces) {
  Mesh m;
  for (const Vec3& p : points) m.Vertices.Append(p);
  for (const auto& f : faces) {
    Face face;
    face.VertexIndex = f;
    m.Faces.Append(face);
  }
  return m;
}

// Two triangles 1-2-3 and 4-5-6 that meet only through seam twins (3 sits on 4, 2 on 5), a
// lone triangle 7-8-9 apart, a face with a corner outside the list, and a NaN vertex 10.
Mesh SeamFixture() {
  const float nan = std::nanf("");
  return MakeMesh({{0, 0, 0},
                   {1, 0, 0},
                   {0, 1, 0},
                   {0, 1, 0},
                   {1, 0, 0},
                   {1, 1, 0},
                   {5, 5, 5},
                   {6, 5, 5},
                   {5, 6, 5},
                   {nan, 0, 0}},
                  {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {7, 8, 42}});
}

TEST(MeshTopology, EdgesTwinsAndSurfaceNeighbours) {
  MeshTopology t(SeamFixture());
  ASSERT_EQ(t.VertexCount(), 10);
  EXPECT_EQ(Ids(t.EdgeNeighbours(1)), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(Ids(t.EdgeNeighbours(6)), (std::vector<int32_t>{4, 5}));
  // The face naming vertex 42 adds nothing, so 7 keeps only its own triangle.
  EXPECT_EQ(Ids(t.EdgeNeighbours(7)), (std::vector<int32_t>{8, 9}));
  EXPECT_TRUE(Ids(t.EdgeNeighbours(10)).empty());
  EXPECT_TRUE(Ids(t.EdgeNeighbours(0)).empty());
  EXPECT_TRUE(Ids(t.EdgeNeighbours(11)).empty());

  EXPECT_EQ(Ids(t.Twins(3)), (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(Ids(t.Twins(5)), (std::vector<int32_t>{2, 5}));
  EXPECT_EQ(Ids(t.Twins(1)), (std::vector<int32_t>{1}));
  EXPECT_EQ(Ids(t.Twins(10)), (std::vector<int32_t>{10}));
  EXPECT_EQ(t.TwinGroup(2), t.TwinGroup(5));
  EXPECT_NE(t.TwinGroup(1), t.TwinGroup(2));

  // Across the seam: vertex 1 reaches 4 and 5 (twins of its edge neighbours are not added,
  // only the neighbours of its own twins; 1 has none), vertex 3 reaches 6 through twin 4.
  EXPECT_EQ(Ids(t.SurfaceNeighbours(1)), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(Ids(t.SurfaceNeighbours(3)), (std::vector<int32_t>{1, 2, 4, 5, 6}));
}

TEST(MeshTopology, PiecesAndFloodFill) {
  MeshTopology t(SeamFixture());
  EXPECT_EQ(t.PieceCount(), 3);
  const auto& piece = t.Pieces();
  for (int v : {2, 3, 4, 5, 6}) EXPECT_EQ(piece[static_cast<size_t>(v - 1)], piece[0]) << v;
  EXPECT_NE(piece[6], piece[0]);
  EXPECT_NE(piece[9], piece[6]);

  std::vector<int32_t> all = FloodFill(t, 1, [](int32_t) { return true; });
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  // Bounded by what keep refuses: without 3 and 4 the walk cannot reach 6 from 1 except
  // through 2's twin 5.
  std::vector<int32_t> bounded = FloodFill(t, 1, [](int32_t v) { return v != 3 && v != 4; });
  std::sort(bounded.begin(), bounded.end());
  EXPECT_EQ(bounded, (std::vector<int32_t>{1, 2, 5, 6}));
  EXPECT_TRUE(FloodFill(t, 1, [](int32_t v) { return v != 1; }).empty());
  EXPECT_TRUE(FloodFill(t, 99, [](int32_t) { return true; }).empty());
}

}  // namespace
}  // namespace kav
