// The grid must visit exactly the pairs of the literal double loop, in the same order, or the
// "later match wins" rule gives other bones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "tests/support/fakes.h"
#include "tests/unit/mirror_test_models.h"
#include "weights/mirror.h"

namespace kav {
namespace {

using Pairs = std::vector<std::pair<int32_t, int32_t>>;

Pairs Visits(const List1<Vec3>& vertices, MirrorDirection direction, float threshold,
             MirrorMatcher matcher) {
  Pairs out;
  ForEachMirrorMatch(vertices, direction, threshold, matcher,
                     [&](int32_t v, int32_t w) { out.emplace_back(v, w); });
  return out;
}

// Clusters of vertices 0.001 apart around mirrored centres, on and near the plane, with
// duplicates as at texture seams and coordinates on a 1/8 lattice so that many differences
// equal the threshold exactly.
List1<Vec3> CrowdedMesh(unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> lattice(-16, 16);
  std::uniform_int_distribution<int> jitter(-3, 3);
  std::uniform_int_distribution<int> pick(0, 9);
  List1<Vec3> v;
  for (int cluster = 0; cluster < 40; ++cluster) {
    Vec3 centre{lattice(rng) / 8.0f, lattice(rng) / 8.0f, lattice(rng) / 8.0f};
    if (cluster % 5 == 0) centre.x = 0;
    for (int i = 0; i < 30; ++i) {
      Vec3 p{centre.x + jitter(rng) * 0.001f, centre.y + jitter(rng) * 0.001f,
             centre.z + jitter(rng) * 0.001f};
      if (pick(rng) < 5) p.x = -p.x;
      v.Append(p);
      if (pick(rng) == 0) v.Append(p);                          // seam duplicate
      if (pick(rng) == 0) v.Append({-p.x, p.y, p.z + 0.125f});  // lattice step away
    }
  }
  v.Append({std::numeric_limits<float>::quiet_NaN(), 0, 0});
  v.Append({-std::numeric_limits<float>::quiet_NaN(), 0, 0});
  v.Append({std::numeric_limits<float>::infinity(), 0, 0});
  v.Append({-std::numeric_limits<float>::infinity(), 0, 0});
  v.Append({0.001f, std::numeric_limits<float>::infinity(), 0});
  v.Append({-0.0f, 0, 0});
  return v;
}

TEST(MirrorGrid, VisitsTheSamePairsInTheSameOrderAsTheDoubleLoop) {
  const float thresholds[] = {
      0.01f, 0.125f, 0.0005f, 0.0015f, 10.0f, 1e-30f, std::numeric_limits<float>::infinity()};
  for (unsigned seed : {1u, 2u, 3u}) {
    List1<Vec3> mesh = CrowdedMesh(seed);
    for (float t : thresholds)
      for (MirrorDirection d : {MirrorDirection::LeftToRight, MirrorDirection::RightToLeft}) {
        Pairs literal = Visits(mesh, d, t, MirrorMatcher::Literal);
        Pairs grid = Visits(mesh, d, t, MirrorMatcher::Grid);
        EXPECT_EQ(grid, literal) << "seed " << seed << " threshold " << t;
        // The threshold of 0.01 exceeds the spacing: every cluster gives many matches.
        if (t == 0.01f) {
          EXPECT_GT(literal.size(), 2000u);
        }
      }
  }
}

TEST(MirrorGrid, WidelySpreadCoordinatesAndThresholdsThatMatchNothing) {
  List1<Vec3> mesh;
  for (float x : {1e30f, -1e30f, 3e-3f, -3e-3f, -3.0001e-3f, 1e-38f, -1e-38f, 0.0f})
    for (float y : {0.0f, 1e-7f, -1e30f}) mesh.Append({x, y, 0});
  for (float t : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 1e-6f, 1e-3f, 1e29f,
                  std::numeric_limits<float>::max()})
    for (MirrorDirection d : {MirrorDirection::LeftToRight, MirrorDirection::RightToLeft})
      EXPECT_EQ(Visits(mesh, d, t, MirrorMatcher::Grid), Visits(mesh, d, t, MirrorMatcher::Literal))
          << "threshold " << t;
  EXPECT_TRUE(Visits(mesh, MirrorDirection::LeftToRight, 0.0f, MirrorMatcher::Literal).empty());
}

// What the deciding pairs must be, read off the literal double loop: per destination vertex the
// first and the last match of each kind, in index order.
Pairs DecidingPairsOf(const Pairs& every, const std::function<MirrorKinds(int32_t)>& kindsOf) {
  Pairs out;
  for (size_t from = 0; from < every.size();) {
    size_t to = from;
    while (to < every.size() && every[to].first == every[from].first) ++to;
    std::vector<int32_t> ws;
    for (int k = 0; k < 8; ++k) {
      std::vector<int32_t> ofKind;
      for (size_t i = from; i < to; ++i)
        if (kindsOf(every[i].second) & (1u << k)) ofKind.push_back(every[i].second);
      if (ofKind.empty()) continue;
      ws.push_back(ofKind.front());
      ws.push_back(ofKind.back());
    }
    std::sort(ws.begin(), ws.end());
    ws.erase(std::unique(ws.begin(), ws.end()), ws.end());
    for (int32_t w : ws) out.emplace_back(every[from].first, w);
    from = to;
  }
  return out;
}

// Many vertices on two spots mirrored onto each other, in mixed order, and a few near them.
List1<Vec3> CoLocatedMesh(int32_t count) {
  List1<Vec3> v;
  for (int32_t i = 0; i < count; ++i) v.Append({i % 3 == 0 ? 0.5f : -0.5f, 0, 0});
  v.Append({0.5f, 0.0099f, 0});
  v.Append({-0.5f, -0.0101f, 0});
  v.Append({-0.505f, 0.005f, -0.005f});
  return v;
}

// Uniform positions on a coarse lattice, so that a threshold of a few steps finds many matches.
List1<Vec3> RandomMesh(unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> step(-12, 12);
  List1<Vec3> v;
  for (int i = 0; i < 1500; ++i)
    v.Append({step(rng) / 16.0f, step(rng) / 16.0f, step(rng) / 16.0f});
  return v;
}

TEST(MirrorGrid, TheDecidingPairsAreTheFirstAndLastMatchOfEachKind) {
  // Kinds of every shape: none, one, several bits, the highest bit.
  const MirrorKinds shapes[] = {0, 1, 2, 4, 3, 0x80, 0x81, 1};
  const auto kindsOf = [&](int32_t w) { return shapes[(w * 7 + w / 5) % 8]; };
  struct Case {
    const char* name;
    List1<Vec3> mesh;
    std::vector<float> thresholds;
  };
  const Case cases[] = {
      {"crowded",
       CrowdedMesh(4),
       {0.01f, 0.125f, 0.0015f, 10.0f, std::numeric_limits<float>::infinity()}},
      {"co-located", CoLocatedMesh(600), {0.01f, 1e-6f, 0.006f}},
      {"random", RandomMesh(5), {0.07f, 0.2f, 0.0625f}},
  };
  for (const Case& c : cases)
    for (float t : c.thresholds)
      for (MirrorDirection d : {MirrorDirection::LeftToRight, MirrorDirection::RightToLeft}) {
        SCOPED_TRACE(std::string(c.name) + " threshold " + std::to_string(t));
        Pairs deciding;
        ForEachDecidingMirrorMatch(c.mesh, d, t, MirrorMatcher::Grid, kindsOf,
                                   [&](int32_t v, int32_t w) { deciding.emplace_back(v, w); });
        EXPECT_EQ(deciding, DecidingPairsOf(Visits(c.mesh, d, t, MirrorMatcher::Literal), kindsOf));
      }
}

// The literal procedure (every matching pair in order) and the fast one (the deciding pairs)
// give the same bones, the same log and the same counts for every choice of the dialog.
TEST(MirrorGrid, GivesTheSameBonesAsTheDoubleLoopForEveryChoice) {
  Model bones;
  for (int b = 0; b < 12; ++b) {
    float x = (b % 2 ? 1.0f : -1.0f) * (b / 2) * 0.125f;
    bones.Bones.Append(test::MakeBone("B" + std::to_string(b), {x, b * 0.25f, 0}));
  }
  struct Case {
    const char* name;
    List1<Vec3> positions;
    float threshold;
  };
  const Case cases[] = {
      {"crowded", CrowdedMesh(7), 0.01f},
      {"co-located", CoLocatedMesh(900), 0.01f},
      {"random", RandomMesh(11), 0.07f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model model = bones;
    std::vector<test::SkinVertex> vertices;
    // -1 and 0 are unassigned, 13 is no bone; some bones have no partner.
    for (int32_t i = 1; i <= c.positions.Count(); ++i)
      vertices.push_back({c.positions[i], static_cast<int16_t>((i * 5 + i / 7) % 15 - 1)});
    test::AddSkin(model, "Raptor", vertices);
    for (MirrorDirection d : {MirrorDirection::LeftToRight, MirrorDirection::RightToLeft})
      for (bool keep : {true, false})
        for (bool unassign : {true, false}) {
          SCOPED_TRACE(std::to_string(keep) + std::to_string(unassign));
          Model byLoop = model, byGrid = model;
          MirrorRequest request;
          request.Mesh = 1;
          request.Options = {d, keep, unassign};
          request.Thresholds = {c.threshold, 0.3f};
          test::ScriptedUi ui;
          test::RecordingReporter loopLog, gridLog;
          ModelEdit loopEdit(byLoop, "Mirror"), gridEdit(byGrid, "Mirror");
          MirrorCounts loopCounts, gridCounts;
          request.Matcher = MirrorMatcher::Literal;
          ASSERT_TRUE(MirrorWeights(loopEdit, request, loopLog, ui, &loopCounts));
          request.Matcher = MirrorMatcher::Grid;
          ASSERT_TRUE(MirrorWeights(gridEdit, request, gridLog, ui, &gridCounts));
          EXPECT_EQ(test::BonesOf(byGrid, 1), test::BonesOf(byLoop, 1));  // NaN: not Meshes
          EXPECT_EQ(MirrorReportText(gridCounts), MirrorReportText(loopCounts));
          EXPECT_EQ(gridLog.Lines, loopLog.Lines);
          EXPECT_FALSE(loopEdit.VertexChanges().empty());
        }
  }
}

}  // namespace
}  // namespace kav
