// Transferring weights by the nearest surface point: the index finds what a search of every face
// finds, bones go by name, far and unmatched vertices stay unassigned, and the shipped sample
// survives being re-meshed.
#include "weights/weight_transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <random>

#include "editor/commands.h"
#include "model/vhm_writer.h"
#include "tests/support/cli_in_process.h"
#include "tests/support/weights_models.h"
#include "weights/triangle_index.h"

namespace kav {
namespace {

double Distance(const Vec3& a, const double b[3]) {
  return std::sqrt((a.x - b[0]) * (a.x - b[0]) + (a.y - b[1]) * (a.y - b[1]) +
                   (a.z - b[2]) * (a.z - b[2]));
}

TEST(TriangleIndex, FindsTheDistanceEveryFaceWouldGive) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-1, 1);
  Mesh m;
  for (int i = 0; i < 300; ++i)
    m.Vertices.Append(Vec3{coordinate(random), coordinate(random), coordinate(random)});
  std::uniform_int_distribution<int> corner(1, 300);
  for (int f = 0; f < 200; ++f) {
    Face face;
    face.VertexIndex = {static_cast<int16_t>(corner(random)), static_cast<int16_t>(corner(random)),
                        static_cast<int16_t>(corner(random))};
    m.Faces.Append(face);
  }
  Face broken;
  broken.VertexIndex = {1, 2, 301};  // names no vertex: left out
  m.Faces.Append(broken);
  const TriangleIndex index(m);
  EXPECT_EQ(index.FaceCount(), 200);
  for (int q = 0; q < 200; ++q) {
    const Vec3 p{coordinate(random) * 2, coordinate(random) * 2, coordinate(random) * 2};
    double best = INFINITY;
    for (int32_t f = 1; f <= 200; ++f) {
      double c[3][3], out[3];
      for (int k = 0; k < 3; ++k) {
        const Vec3& v = m.Vertices[m.Faces[f].VertexIndex[static_cast<size_t>(k)]];
        c[k][0] = v.x, c[k][1] = v.y, c[k][2] = v.z;
      }
      const double pq[3] = {p.x, p.y, p.z};
      ClosestPointOnTriangle(pq, c[0], c[1], c[2], out);
      best = std::min(best, Distance(p, out));
    }
    EXPECT_NEAR(index.Nearest(p).Distance, best, 1e-9);
  }
  EXPECT_EQ(TriangleIndex(Mesh{}).Nearest(Vec3{}).Face, 0);
}

// Source: one triangle (0,0,0) (2,0,0) (0,2,0) with bones A, B, C, and a quad far away on
// bone D. The destination knows A, C (at other numbers) and D, but not B.
struct TransferFixture : ::testing::Test {
  Model source, target;
  void SetUp() override {
    for (const char* n : {"A", "B", "C", "D"}) source.Bones.Append(test::MakeBone(n));
    for (const char* n : {"X", "C", "A", "D"}) target.Bones.Append(test::MakeBone(n));
    Mesh s;
    s.IsSkin = true;
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{2, 0, 0}, Vec3{0, 2, 0}, Vec3{10, 0, 0}, Vec3{11, 0, 0},
                   Vec3{10, 1, 0}})
      s.Vertices.Append(p);
    for (int16_t b : {1, 2, 3, 4, 4, 0}) s.VertexBones.Append(b);
    Face f1, f2;
    f1.VertexIndex = {1, 2, 3};
    f2.VertexIndex = {4, 5, 6};
    s.Faces.Append(f1);
    s.Faces.Append(f2);
    source.Meshes.Append(s);
    Mesh t;  // plain: the transfer makes it a skin
    for (Vec3 p : {Vec3{0.2f, 0.1f, 0.3f}, Vec3{1.5f, 0.1f, -0.2f}, Vec3{0.1f, 1.6f, 0},
                   Vec3{10.1f, 0.1f, 0.5f}, Vec3{10, 0.9f, 0}, Vec3{5, 5, 5}})
      t.Vertices.Append(p);
    target.Meshes.Append(t);
  }
};

TEST_F(TransferFixture, NearestCornerBoneByNameWithLimitsAndMissingBones) {
  ModelEdit edit(target, "transfer");
  TransferRequest request{&source, 1, 1, 2.0};
  TransferCounts counts;
  ASSERT_TRUE(TransferWeights(edit, request, counts));
  const Mesh& t = target.Meshes[1];
  ASSERT_TRUE(t.IsSkin);
  // A (3 here), B missing, C (2 here), D (4 here), the unassigned corner, and (5,5,5) is more
  // than 2 from any face.
  EXPECT_EQ(std::vector<int16_t>(t.VertexBones.begin(), t.VertexBones.end()),
            (std::vector<int16_t>{3, 0, 2, 4, 0, 0}));
  EXPECT_EQ(counts.Assigned, 3);
  EXPECT_EQ(counts.MissingBone, 1);
  EXPECT_EQ(counts.Unassigned, 1);
  EXPECT_EQ(counts.TooFar, 1);
  EXPECT_EQ(counts.MissingBones, (std::vector<std::string>{"B"}));
  EXPECT_EQ(target.BoneCount(), 4);  // nothing invented
  // Undo makes the mesh plain again.
  edit.Swap();
  EXPECT_FALSE(target.Meshes[1].IsSkin);

  // A source mesh that is no skin, or no mesh at all, transfers nothing.
  ModelEdit none(target, "none");
  source.Meshes[1].IsSkin = false;
  EXPECT_FALSE(TransferWeights(none, request, counts));
  EXPECT_FALSE(TransferWeights(none, TransferRequest{&source, 2, 1}, counts));
  EXPECT_FALSE(none.Changed());
}

// The sample's skin with every face split at its centre and every vertex moved by up to 0.005.
Model Remeshed(const Model& sample, std::mt19937& random) {
  Model out = sample;
  Mesh& m = out.Meshes[sample.SkinMesh];
  const List1<Face> faces = m.Faces;
  m.Faces.Clear();
  for (const Face& f : faces) {
    Vec3 c{};
    for (int16_t v : f.VertexIndex) {
      c.x += m.Vertices[v].x / 3, c.y += m.Vertices[v].y / 3, c.z += m.Vertices[v].z / 3;
    }
    m.Vertices.Append(c);
    m.Normals.Append(Vec3{0, 1, 0});
    m.TexCoords.Append(TexCoord{});
    m.VertexBones.Append(0);
    m.VertexJoints.Append(0);
    const auto centre = static_cast<int16_t>(m.VertexCount());
    for (int k = 0; k < 3; ++k) {
      Face part = f;
      part.VertexIndex[static_cast<size_t>(k)] = centre;
      part.NormalIndex[static_cast<size_t>(k)] = centre;
      part.TexCoordIndex[static_cast<size_t>(k)] = centre;
      m.Faces.Append(part);
    }
  }
  // A random direction and a length up to 0.005.
  std::normal_distribution<float> normal;
  std::uniform_real_distribution<float> length(0, 0.005f);
  for (Vec3& p : m.Vertices) {
    Vec3 d{normal(random), normal(random), normal(random)};
    const float scale = length(random) / std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    p.x += d.x * scale, p.y += d.y * scale, p.z += d.z * scale;
  }
  std::fill(m.VertexBones.begin(), m.VertexBones.end(), int16_t{0});
  return out;
}

TEST(TransferCli, TheSampleComesBackFromARemeshedCopy) {
  test::ScratchFolder scratch;
  const std::string samplePath = KAV_SAMPLES "/raptor.vhm";
  CliUi ui;
  CliReporter report;
  Model sample;
  ASSERT_TRUE(LoadSourceModel(samplePath, sample, report, ui));
  ASSERT_TRUE(sample.IsValidMesh(sample.SkinMesh));
  std::mt19937 random(11);
  ASSERT_TRUE(WriteVHM(Remeshed(sample, random), scratch.File("remeshed.vhm"), ui));
  const test::CliRun run = test::RunCliWith(
      {"transfer", samplePath, scratch.File("remeshed.vhm"), scratch.File("out.vhm")});
  ASSERT_EQ(run.Exit, ExitOk) << run.Err;
  EXPECT_NE(run.Err.find("Transferred weights: "), std::string::npos) << run.Err;

  Model out;
  ASSERT_TRUE(LoadSourceModel(scratch.File("out.vhm"), out, report, ui));
  const Mesh& before = sample.Meshes[sample.SkinMesh];
  const Mesh& after = out.Meshes[out.SkinMesh];
  ASSERT_EQ(after.VertexCount(), before.VertexCount() + before.FaceCount());
  int32_t same = 0;
  for (int32_t v = 1; v <= before.VertexCount(); ++v)
    same += after.VertexBones[v] == before.VertexBones[v];
  EXPECT_GE(same * 100, before.VertexCount() * 99) << same << " of " << before.VertexCount();
  // The centres take the bone of one of their face's corners (but where a thin face lies within
  // 0.005 of another, the moved centre may be nearer that one).
  int32_t fromCorner = 0;
  for (int32_t f = 1; f <= before.FaceCount(); ++f) {
    const int16_t centre = after.VertexBones[before.VertexCount() + f];
    const auto& c = before.Faces[f].VertexIndex;
    fromCorner += centre == before.VertexBones[c[0]] || centre == before.VertexBones[c[1]] ||
                  centre == before.VertexBones[c[2]];
  }
  EXPECT_GE(fromCorner * 100, before.FaceCount() * 99) << fromCorner;
}

TEST(TransferCli, RefusesWhatItCannotTransfer) {
  test::ScratchFolder scratch;
  const std::string sample = KAV_SAMPLES "/raptor.vhm";
  const std::string out = scratch.File("out.vhm");
  EXPECT_EQ(test::RunCliWith({"transfer", sample, sample, out, "--max-distance", "x"}).Exit,
            ExitUsage);
  test::CliRun noMesh = test::RunCliWith({"transfer", sample, sample, out, "--from-mesh", "Rock"});
  EXPECT_EQ(noMesh.Exit, ExitFailed);
  EXPECT_NE(noMesh.Err.find("no mesh named \"Rock\""), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace kav
