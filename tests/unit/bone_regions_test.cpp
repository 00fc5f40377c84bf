// Fill, grow, shrink and the clean-up on small grids whose bones are drawn as text, one character
// per vertex ('.' unassigned, digits bones), and the bone palette.
#include "weights/bone_regions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "weights/bone_palette.h"
#include "weights/clean_up.h"

namespace kav {
namespace {

// A grid of rows.size() x rows[0].size() vertices in the plane z = 0, two triangles per cell.
// A '|' in every row splits the grid into two halves joined only through seam twins: the column
// left of it is doubled at the same positions.
Mesh Grid(const std::vector<std::string>& rows) {
  Mesh m;
  m.IsSkin = true;
  const int32_t h = static_cast<int32_t>(rows.size());
  std::vector<std::vector<int32_t>> id(static_cast<size_t>(h));
  for (int32_t y = 0; y < h; ++y) {
    float x = 0;
    for (char c : rows[static_cast<size_t>(y)]) {
      if (c == '|') {
        x -= 1;  // the next vertex is the twin of the last one
        continue;
      }
      m.Vertices.Append(Vec3{x, static_cast<float>(y), 0});
      m.VertexBones.Append(static_cast<int16_t>(c == '.' ? 0 : c - '0'));
      id[static_cast<size_t>(y)].push_back(m.VertexCount());
      x += 1;
    }
  }
  for (int32_t y = 0; y + 1 < h; ++y) {
    const auto& a = id[static_cast<size_t>(y)];
    const auto& b = id[static_cast<size_t>(y) + 1];
    for (size_t x = 0; x + 1 < a.size(); ++x) {
      // Twins stand side by side in the row: no cell between them.
      if (m.Vertices[a[x]] == m.Vertices[a[x + 1]]) continue;
      Face f1, f2;
      f1.VertexIndex = {static_cast<int16_t>(a[x]), static_cast<int16_t>(a[x + 1]),
                        static_cast<int16_t>(b[x])};
      f2.VertexIndex = {static_cast<int16_t>(a[x + 1]), static_cast<int16_t>(b[x + 1]),
                        static_cast<int16_t>(b[x])};
      m.Faces.Append(f1);
      m.Faces.Append(f2);
    }
  }
  return m;
}

// The bones again as text, in the grid's layout.
std::vector<std::string> Bones(const Mesh& m, const std::vector<std::string>& layout) {
  std::vector<std::string> rows;
  int32_t v = 1;
  for (const std::string& r : layout) {
    std::string row;
    for (char c : r) {
      if (c == '|') {
        row += '|';
        continue;
      }
      const int16_t b = m.VertexBones[v++];
      row += b == 0 ? '.' : static_cast<char>('0' + b);
    }
    rows.push_back(row);
  }
  return rows;
}

struct Fixture {
  Model model;
  ModelEdit edit{model, "test"};
  std::vector<std::string> layout;
  explicit Fixture(std::vector<std::string> rows) : layout(rows) {
    model.Meshes.Append(Grid(rows));
    for (int i = 0; i < 9; ++i) model.Bones.Append(Bone{});
  }
  MeshTopology Topology() const { return MeshTopology(model.Meshes[1]); }
  std::vector<std::string> Now() const { return Bones(model.Meshes[1], layout); }
};

TEST(BoneRegions, FillStopsAtOtherBonesAndCrossesSeams) {
  Fixture f({"1122|2211",  //
             "1222|2331",  //
             "1122|2111"});
  // Vertex 3 (row 0, column 2) is bone 2: its patch runs over the seam into the right half.
  EXPECT_EQ(FillRegion(f.edit, f.Topology(), 1, 3, 5), 11);
  EXPECT_EQ(f.Now(), (std::vector<std::string>{"1155|5511", "1555|5331", "1155|5111"}));
  // Undo through the edit puts every vertex back.
  f.edit.Swap();
  EXPECT_EQ(f.Now(), f.layout);
  // Filling with the patch's own bone, or from no vertex, changes nothing.
  ModelEdit again(f.model, "again");
  EXPECT_EQ(FillRegion(again, f.Topology(), 1, 3, 2), 0);
  EXPECT_EQ(FillRegion(again, f.Topology(), 1, 0, 5), 0);
  EXPECT_EQ(FillRegion(again, f.Topology(), 2, 1, 5), 0);
  EXPECT_FALSE(again.Changed());
}

TEST(BoneRegions, GrowAddsOneRingAndShrinkGivesItToTheNeighbours) {
  Fixture f({".....",  //
             "..2..",  //
             ".....",  //
             "33333"});
  EXPECT_EQ(GrowRegion(f.edit, f.Topology(), 1, 2), 6);
  // The grid's diagonals run from (x+1, y) to (x, y+1): those are edge neighbours too.
  EXPECT_EQ(f.Now(), (std::vector<std::string>{"..22.", ".222.", ".22..", "33333"}));

  Fixture s({"11111",  //
             "12221",  //
             "12221",  //
             "33333"});
  EXPECT_EQ(ShrinkRegion(s.edit, s.Topology(), 1, 2), 6);
  // Each border vertex takes the bone most of its outside neighbours carry: the bottom row of
  // the patch touches bone 3 more than bone 1, except at its right end, where two of each make
  // a tie that the lower bone wins.
  EXPECT_EQ(s.Now(), (std::vector<std::string>{"11111", "11111", "13311", "33333"}));
}

TEST(CleanUp, SeamTwinsTakeTheBoneAroundThemAndStraysTakeTheirSurroundings) {
  Fixture f({"1111|2222",  //
             "1111|1111",  //
             "1111|1111",  //
             "1211|1331",  //
             "1111|1111"});
  const CleanUpCounts counts = CleanUpAssignments(f.edit, f.Topology(), 1, 3);
  // Row 0's twins (1 | 2) disagree: more of their edge neighbours carry bone 1 than bone 2.
  // The lone 2 in row 3 and the pair of 3s are islands of fewer than 3 inside bone 1.
  EXPECT_EQ(f.Now(), (std::vector<std::string>{"1111|1222", "1111|1111", "1111|1111", "1111|1111",
                                               "1111|1111"}));
  EXPECT_EQ(counts.SeamVertices, 1);
  EXPECT_EQ(counts.Islands, 2);
  EXPECT_EQ(counts.IslandVertices, 3);
  const std::vector<std::string> lines = BoneChangeLines(f.model, f.edit);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], ": +4 -0");  // the bones of this fixture have no names
}

TEST(CleanUp, LeavesPatchesBetweenTwoBonesLargeOnesAndUnassignedSurroundings) {
  Fixture f({"11122",  //
             "11322",  //
             "1.1..",  //
             ".4...",  //
             "....."});
  const std::vector<std::string> before = f.Now();
  // The 3 touches 1 and 2; the 4 sits in unassigned vertices; the 1s of row 2 touch both 1 and
  // unassigned; the unassigned patch is large.
  CleanUpAssignments(f.edit, f.Topology(), 1, 2);
  EXPECT_EQ(f.Now(), before);
  EXPECT_FALSE(f.edit.Changed());
}

TEST(BonePalette, SeparatesBonesRelatesMirrorPartnersAndAvoidsTheUnassignedGreen) {
  Model model;
  const char* names[] = {"Pelvis", "LThigh", "RThigh", "Spine", "Tail"};
  const float xs[] = {0, 1, -1, 0, 0};
  for (int i = 0; i < 5; ++i) {
    Bone b;
    b.Name = names[i];
    b.Position = {xs[i], static_cast<float>(i), 0};
    if (i == 2) b.Position.y = 1;  // RThigh stands on the mirror image of LThigh
    model.Bones.Append(b);
  }
  const List1<BoneRgb> colors = BonePalette(model);
  ASSERT_EQ(colors.Count(), 5);
  auto distance = [](BoneRgb a, BoneRgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  };
  for (int32_t a = 1; a <= 5; ++a) {
    EXPECT_GT(distance(colors[a], UnassignedColor), 120) << a;
    for (int32_t b = a + 1; b <= 5; ++b) EXPECT_GT(distance(colors[a], colors[b]), 60) << a << b;
  }
  // Partners are close in hue, everything else far apart.
  auto hueGap = [](BoneRgb a, BoneRgb b) {
    auto hue = [](BoneRgb c) {
      const double r = c.r, g = c.g, b = c.b, hi = std::max({r, g, b}), lo = std::min({r, g, b});
      if (hi == lo) return 0.0;
      double h = hi == r   ? (g - b) / (hi - lo)
                 : hi == g ? 2 + (b - r) / (hi - lo)
                           : 4 + (r - g) / (hi - lo);
      return h < 0 ? h * 60 + 360 : h * 60;
    };
    const double d = std::fabs(hue(a) - hue(b));
    return std::min(d, 360 - d);
  };
  EXPECT_LT(hueGap(colors[2], colors[3]), 20);
  for (int32_t a = 1; a <= 5; ++a)
    for (int32_t b = a + 1; b <= 5; ++b)
      if (!(a == 2 && b == 3)) {
        EXPECT_GT(hueGap(colors[a], colors[b]), 25) << a << b;
      }
  // A mirror partner from the alias files pairs bones that stand anywhere.
  model.Bones[4].Mirror = 5;
  const List1<BoneRgb> aliased = BonePalette(model);
  EXPECT_LT(hueGap(aliased[4], aliased[5]), 20);
}

}  // namespace
}  // namespace kav
