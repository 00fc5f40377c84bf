/*
 * Pins the lines that StatsLines returns for its listings, comparing whole lists so that order,
 * blank lines, padding and labels all count. One test takes a model with nothing in it; the other
 * fills a small model once and then asks it for one listing after another.
 */
#include "model/stats.h"

#include <gtest/gtest.h>

namespace kav {
namespace {

using Lines = std::vector<std::string>;

TEST(Stats, EmptyModelGivesHeaderWithZero) {
  Model m;
  EXPECT_EQ(StatsLines(m, StatsListing::MeshNames), (Lines{"", "Meshes (0):"}));
  EXPECT_EQ(StatsLines(m, StatsListing::Bones), (Lines{"", "Bones (0):"}));
  EXPECT_EQ(StatsLines(m, StatsListing::TextureFilenames), (Lines{"", "Texture Filenames:"}));
}

TEST(Stats, RecordBlocksWithExactLabels) {
  Model m;
  Material& a = m.Materials.Append();
  a.Name = "hide";
  a.ColorMap = "hide.bmp";
  Material& b = m.Materials.Append();
  b.Name = "eyes";
  b.OpacityMap = "eyes_a.bmp";
  b.BumpMap = "hide.bmp";
  Mesh& mesh = m.Meshes.Append();
  mesh.Name = "Raptor";
  mesh.Vertices.Resize(3);
  mesh.TexCoords.Resize(2);
  mesh.Faces.Resize(1);
  Bone& bone = m.Bones.Append();
  bone.Name = "Jaw05";
  // The third coordinate has eight digits, one more than the text keeps, so the bone listing shows
  // it as 1.234568E+07.
  bone.Position = {1.5f, -0.25f, 12345678.0f};
  Instance& inst = m.Instances.Append();
  inst.Name = "Raptor";
  inst.Scale = 0.5f;

  EXPECT_EQ(StatsLines(m, StatsListing::Materials),
            (Lines{"", "Materials (2):", "hide:", "  Color map: hide.bmp", "", "eyes:",
                   "  Alpha map: eyes_a.bmp", "  bumpmap:  hide.bmp", ""}));
  EXPECT_EQ(StatsLines(m, StatsListing::Meshes),
            (Lines{"", "Meshes (1):", "Raptor:", " Vertices:            3",
                   " Texture coordinates: 2", " Vertex normals:      0", " Faces/polygons:      1",
                   " Materials:           0", ""}));
  EXPECT_EQ(StatsLines(m, StatsListing::Bones),
            (Lines{"", "Bones (1):", "Jaw05:", " Position: 1.5,-0.25,1.234568E+07",
                   " Rotation: 0,0,0", " Ratio:    0", ""}));
  // The last argument is the decimal separator: the scale 0.5 prints as 0,5, while the commas
  // between coordinates stay as they are.
  EXPECT_EQ(StatsLines(m, StatsListing::Instances, ','),
            (Lines{"", "Instances (1):", "Raptor:", " Position: 0,0,0", " Rotation: 0,0,0",
                   " Scale:    0,5", ""}));
  // File names follow material order, within a material the opacity map before the bump map, and
  // repeats are kept, so hide.bmp appears twice.
  EXPECT_EQ(StatsLines(m, StatsListing::TextureFilenames),
            (Lines{"", "Texture Filenames:", "hide.bmp", "eyes_a.bmp", "hide.bmp"}));
  EXPECT_EQ(StatsLines(m, StatsListing::InstanceNames), (Lines{"", "Instances (1):", "Raptor"}));
}

}  // namespace
}  // namespace kav
