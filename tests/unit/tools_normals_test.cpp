/*
 * Checks how vertex normals are computed from a mesh's faces and how an edit puts them into a
 * model. Small hand-made meshes fix the weighting, the handling of bad indices and degenerate
 * triangles, and random meshes compare VertexNormals with VertexNormalsLiteral bit for bit. The
 * last test runs the result through a ModelEdit and swaps it back. Indices count from 1
 * throughout, and 0 names no vertex.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "model/normals.h"
#include "tools/model_tools.h"
#include "weights/model_edit.h"

namespace kav {
namespace {

// The normal indices 7, 8, 9 differ from the vertex indices used in the regeneration test, so a
// corner that was not rewritten shows there.
Face Tri(int16_t a, int16_t b, int16_t c) {
  Face f;
  f.VertexIndex = {a, b, c};
  f.NormalIndex = {7, 8, 9};
  return f;
}

// Raw() is filled from position 0, but faces and the lists' own indexing count from 1: the first
// vertex given here is vertex 1.
Mesh MeshOf(std::vector<Vec3> vertices, std::vector<Face> faces) {
  Mesh m;
  m.Name = "M";
  m.Vertices.Raw() = std::move(vertices);
  m.Faces.Raw() = std::move(faces);
  return m;
}

// Comparing bytes tells 0 from -0, which a comparison of float values would not.
bool SameNormalBits(const List1<Vec3>& a, const List1<Vec3>& b) {
  return a.Count() == b.Count() &&
         std::memcmp(a.Raw().data(), b.Raw().data(), a.Raw().size() * sizeof(Vec3)) == 0;
}

// The winding sets the side: corners 1, 2, 3 run so that the normal points to +y. Vertices 1 and 3
// lie in both triangles, and the sum must still come out at unit length.
TEST(Normals, AFlatSquareGetsTheSameUpNormalEverywhere) {
  Mesh m = MeshOf({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}, {Tri(1, 2, 3), Tri(1, 3, 4)});
  List1<Vec3> normals = VertexNormals(m);
  ASSERT_EQ(normals.Count(), 4);
  for (const Vec3& n : normals) EXPECT_EQ(n, (Vec3{0, 1, 0}));
}

TEST(Normals, EachFaceCountsByItsAreaAndItsAngleAtTheVertex) {
  // At vertex 1 a right triangle of area 2 (normal +y, angle pi/2) meets an equilateral one of
  // side 1 (normal +z, area sqrt(3)/4, angle pi/3).
  const float h = std::sqrt(3.0f) / 2;
  Mesh m = MeshOf({{0, 0, 0}, {0, 0, 2}, {2, 0, 0}, {1, 0, 0}, {0.5f, h, 0}},
                  {Tri(1, 2, 3), Tri(1, 4, 5)});
  List1<Vec3> normals = VertexNormals(m);
  // Weight is area times angle: y = 2 * pi/2 = 3.142 and z = 0.433 * 1.047 = 0.453. Divided by the
  // length 3.174, the normal is about (0, 0.990, 0.143).
  const double y = 2 * M_PI / 2, z = std::sqrt(3.0) / 4 * M_PI / 3;
  const double length = std::hypot(y, z);
  EXPECT_NEAR(normals[1].x, 0, 1e-6);
  EXPECT_NEAR(normals[1].y, y / length, 1e-6);
  EXPECT_NEAR(normals[1].z, z / length, 1e-6);
  // Vertices 2 and 5 each lie in a single face, so the weight cancels out and the face's own
  // normal remains.
  EXPECT_EQ(normals[2], (Vec3{0, 1, 0}));
  EXPECT_NEAR(normals[5].z, 1, 1e-6);
}

// One bad index drops the whole face: vertices 1 and 2 are valid in all three faces and still get
// zero. The bad values are 0, a negative one and one past the four vertices.
TEST(Normals, VerticesWithoutUsableFacesGetZero) {
  Mesh m = MeshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}},
                  {Tri(1, 2, 0), Tri(1, 2, -4), Tri(1, 2, 99)});
  for (const List1<Vec3>& normals : {VertexNormals(m), VertexNormalsLiteral(m)}) {
    ASSERT_EQ(normals.Count(), 4);
    for (const Vec3& n : normals) EXPECT_EQ(n, Vec3{});
  }
  EXPECT_EQ(VertexNormals(MeshOf({{1, 2, 3}}, {})).Count(), 1);
}

// Corners in a line, a sliver and repeated corners give areas or edges of zero or nearly so, where
// dividing by a length could produce NaN.
TEST(Normals, DegenerateTrianglesStayFinite) {
  Mesh m = MeshOf({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1.0000001f, 1e-7f, 0}, {1, 1, 1}},
                  {Tri(1, 2, 3), Tri(1, 4, 3), Tri(2, 2, 5), Tri(5, 5, 5), Tri(1, 2, 5)});
  for (const Vec3& n : VertexNormals(m))
    EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
}

// Float sums depend on the order of adding, so equal bits require both functions to add up a
// vertex's faces in the same order.
TEST(Normals, OnePassEqualsTheScanOverAllFacesBitForBit) {
  // The fixed seed gives the same meshes on every run, so a failing round can be repeated.
  std::mt19937 random(3);
  for (int round = 0; round < 30; ++round) {
    std::vector<Vec3> vertices;
    const int vertexCount = 40 + round;
    for (int i = 0; i < vertexCount; ++i)  // a coarse lattice: many shared and repeated places
      vertices.push_back({static_cast<float>(random() % 5) * 0.3f,
                          static_cast<float>(random() % 5) * 0.7f - 1,
                          static_cast<float>(random() % 3)});
    std::vector<Face> faces;
    for (int f = 0; f < 150; ++f) {
      auto pick = [&]() -> int16_t {
        // About one pick in 40 is 0 and one in 40 lies just past the last vertex; the others are
        // valid.
        unsigned r = random() % 40;
        if (r == 0) return 0;
        if (r == 1) return static_cast<int16_t>(vertexCount + 1);
        return static_cast<int16_t>(1 + random() % static_cast<unsigned>(vertexCount));
      };
      Face face = Tri(pick(), pick(), pick());
      if (f % 9 == 0) face.VertexIndex[2] = face.VertexIndex[0];  // names a vertex twice
      faces.push_back(face);
    }
    Mesh m = MeshOf(vertices, faces);
    List1<Vec3> fast = VertexNormals(m);
    EXPECT_TRUE(SameNormalBits(fast, VertexNormalsLiteral(m))) << "round " << round;
    for (const Vec3& n : fast)
      ASSERT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
  }
}

TEST(RegenerateNormals, ReplacesNormalsAndPointsEveryCornerAtItsVertex) {
  Model model;
  // The second face has a corner 0 and adds nothing, so the normal expected at vertex 1 comes from
  // the first face alone.
  Mesh m = MeshOf({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}, {Tri(1, 2, 3), Tri(4, 3, 0)});
  // Nine old normals against four vertices make the replacement visible in the count, and keep the
  // old indices 7 to 9 in range.
  m.Normals.Raw() = std::vector<Vec3>(9, Vec3{9, 9, 9});
  m.TexCoords.Append(TexCoord{0.5f, 0.5f});
  model.Meshes.Append(m);
  const Model before = model;

  ModelEdit edit(model, "Re-generate Normals");
  RegenerateNormals(edit, 1);
  RegenerateNormals(edit, 2);  // no such mesh
  const Mesh& after = model.Meshes[1];
  EXPECT_EQ(after.NormalCount(), 4);
  EXPECT_EQ(after.Normals[1], (Vec3{0, 1, 0}));
  EXPECT_EQ(after.Faces[1].NormalIndex, (std::array<int16_t, 3>{1, 2, 3}));
  // A corner without a vertex keeps 0 as its normal index too.
  EXPECT_EQ(after.Faces[2].NormalIndex, (std::array<int16_t, 3>{4, 3, 0}));
  EXPECT_EQ(after.Vertices, before.Meshes[1].Vertices);
  EXPECT_EQ(after.TexCoords, before.Meshes[1].TexCoords);
  EXPECT_EQ(edit.ChangedMeshes(), (std::vector<int32_t>{1}));
  // Swapping must bring back the old normals and the old corner indices together, since either
  // without the other would not match.
  edit.Swap();
  EXPECT_EQ(model.Meshes[1], before.Meshes[1]);
}

}  // namespace
}  // namespace kav
