#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "tests/support/run_cli.h"
#include "tests/support/scratch_folder.h"

namespace kav {
namespace {

using test::ScratchFolder;

struct Picture {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Rgb;  // top row first
  std::array<int, 3> At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * Width + x) * 3;
    return {Rgb[i], Rgb[i + 1], Rgb[i + 2]};
  }
  // Pixels that are not a grey: the textured creature, the coloured points.
  int Coloured() const {
    int n = 0;
    for (size_t i = 0; i < Rgb.size(); i += 3)
      n += Rgb[i] != Rgb[i + 1] || Rgb[i + 1] != Rgb[i + 2];
    return n;
  }
};

Picture ReadPng(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  Picture p;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << "not a PNG: " << path;
    return p;
  }
  image.format = PNG_FORMAT_RGB;
  p.Width = static_cast<int>(image.width);
  p.Height = static_cast<int>(image.height);
  p.Rgb.resize(PNG_IMAGE_SIZE(image));
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, p.Rgb.data(), 0, nullptr));
  return p;
}

// The renderer needs no X server: every run here goes without DISPLAY.
struct RenderCli : ::testing::Test {
  ScratchFolder folder;
  const std::string sample = std::string(KAV_SAMPLES) + "/raptor.vhm";
  void SetUp() override { unsetenv("DISPLAY"); }
  Picture Render(const std::string& name, std::vector<std::string> flags) {
    std::vector<std::string> args{"render", sample, folder.File(name)};
    args.insert(args.end(), flags.begin(), flags.end());
    const test::CliResult r = test::RunCli(args);
    EXPECT_EQ(r.Status, 0) << r.Err;
    return ReadPng(folder.File(name));
  }
};

TEST_F(RenderCli, DrawsTheStartViewWithoutADisplay) {
  const Picture solid = Render("solid.png", {});
  // The window's view at its start size, grey where neither the creature nor the grid is.
  ASSERT_EQ(solid.Width, 477);
  ASSERT_EQ(solid.Height, 467);
  EXPECT_EQ(solid.At(470, 40), (std::array<int, 3>{128, 128, 128}));
  EXPECT_GT(solid.Coloured(), solid.Width * solid.Height / 50);

  const Picture wire = Render("wire.png", {"--wireframe", "--size", "320x200"});
  EXPECT_EQ(wire.Width, 320);
  EXPECT_EQ(wire.Height, 200);
  const Picture wireFull = Render("wire_full.png", {"--wireframe"});
  // Between the lines of the wire the background shows where the solid creature covers it.
  int through = 0;
  for (size_t i = 0; i < solid.Rgb.size(); i += 3)
    through += (solid.Rgb[i] != solid.Rgb[i + 1] || solid.Rgb[i + 1] != solid.Rgb[i + 2]) &&
               wireFull.Rgb[i] == 128 && wireFull.Rgb[i + 1] == 128 && wireFull.Rgb[i + 2] == 128;
  EXPECT_GT(through, solid.Coloured() / 10);

  // The Editing tab from the front, with the points coloured by the active bone.
  const Picture edit =
      Render("edit.png", {"--edit", "--camera", "3", "--mode", "shaded", "--active-bone", "2"});
  const Picture front = Render("front.png", {"--camera", "3"});
  EXPECT_NE(edit.Rgb, front.Rgb);
  const Picture other =
      Render("other.png", {"--edit", "--camera", "3", "--mode", "shaded", "--active-bone", "5"});
  EXPECT_NE(edit.Rgb, other.Rgb);
}

// How many of twelve 30-degree hue sectors hold at least 100 clearly coloured pixels.
int HueSectors(const Picture& p) {
  std::array<int, 12> count{};
  for (size_t i = 0; i < p.Rgb.size(); i += 3) {
    const double r = p.Rgb[i], g = p.Rgb[i + 1], b = p.Rgb[i + 2];
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
    if (hi - lo < 60) continue;
    double h = hi == r   ? (g - b) / (hi - lo)
               : hi == g ? 2 + (b - r) / (hi - lo)
                         : 4 + (r - g) / (hi - lo);
    if (h < 0) h += 6;
    ++count[static_cast<size_t>(h * 2) % 12];
  }
  return static_cast<int>(
      std::count_if(count.begin(), count.end(), [](int n) { return n >= 100; }));
}

TEST_F(RenderCli, TheBonesModeShowsEveryBoneInAColourOfItsOwn) {
  const Picture bones = Render("bones.png", {"--edit", "--camera", "5", "--mode", "bones"});
  const Picture shaded = Render("shaded.png", {"--edit", "--camera", "5", "--mode", "shaded"});
  // Shaded: blues and the yellow bones; Bones: the whole circle but the unassigned green.
  EXPECT_LE(HueSectors(shaded), 4);
  EXPECT_GE(HueSectors(bones), 8);
  // Every vertex of the sample is assigned: nothing shows the unassigned green.
  int green = 0;
  for (size_t i = 0; i < bones.Rgb.size(); i += 3)
    green += bones.Rgb[i] < 40 && bones.Rgb[i + 1] > 215 && bones.Rgb[i + 2] < 40;
  EXPECT_EQ(green, 0);
}

TEST_F(RenderCli, RefusesWhatItCannotDraw) {
  struct Case {
    std::vector<std::string> Args;
    int Status;
  };
  const std::vector<Case> cases = {
      {{"render", sample, folder.File("a.png"), "--camera", "9"}, 2},
      {{"render", sample, folder.File("a.png"), "--size", "0x10"}, 2},
      {{"render", sample, folder.File("a.png"), "--size", "wide"}, 2},
      {{"render", sample, folder.File("a.png"), "--active-bone", "999"}, 1},
      {{"render", folder.File("none.vhm"), folder.File("a.png")}, 1},
      {{"render", sample, folder.File("no/such/folder/a.png")}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Args.back());
    const test::CliResult r = test::RunCli(c.Args);
    EXPECT_EQ(r.Status, c.Status) << r.Err;
    EXPECT_FALSE(r.Err.empty());
    EXPECT_FALSE(FileExists(folder.File("a.png")));
  }
}

}  // namespace
}  // namespace kav

namespace kav {
namespace {

TEST_F(RenderCli, PosesBonesByNameWithTheirChildrenAndShadowTwins) {
  const Picture front = Render("front.png", {"--camera", "3"});
  // No turn at all draws the bind pose, pixel for pixel.
  EXPECT_EQ(Render("still.png", {"--camera", "3", "--pose", "LThigh07=0,0,0"}).Rgb, front.Rgb);
  const Picture leg = Render("leg.png", {"--camera", "3", "--pose", "LThigh07=0,0,90"});
  EXPECT_NE(leg.Rgb, front.Rgb);
  // The left leg swings out of place; the right half of the picture (the creature's left, seen
  // from the front) changes, the other half keeps its pixels.
  int changedLeft = 0, changedRight = 0;
  for (int y = 0; y < front.Height; ++y)
    for (int x = 0; x < front.Width; ++x)
      (x < front.Width / 2 - 20 ? changedLeft : changedRight) += front.At(x, y) != leg.At(x, y);
  EXPECT_EQ(changedLeft, 0);
  EXPECT_GT(changedRight, 100);
  // Repeated: the shin bent as well moves the foot further.
  EXPECT_NE(
      Render("knee.png", {"--camera", "3", "--pose", "LThigh07=0,0,90", "--pose", "LShin08=60,0,0"})
          .Rgb,
      leg.Rgb);
  // The shadow skin poses with its own bones.
  const std::vector<std::string> shadow{"--edit", "--shadow", "--camera", "3"};
  std::vector<std::string> shadowPosed = shadow;
  shadowPosed.insert(shadowPosed.end(), {"--pose", "LThigh07=0,0,90"});
  EXPECT_NE(Render("shadow_posed.png", shadowPosed).Rgb, Render("shadow.png", shadow).Rgb);
}

TEST_F(RenderCli, RefusesAPoseOfABoneTheModelLacksOrWithoutThreeAngles) {
  for (const std::string pose : {"Tail99=0,0,10", "LThigh07=1,2", "LThigh07=1,2,3,4",
                                 "LThigh07=1,x,3", "=1,2,3", "LThigh07", "LThigh07=1,,3"}) {
    SCOPED_TRACE(pose);
    const test::CliResult r = test::RunCli(
        {"render", sample, folder.File("a.png"), "--pose", "LShin08=0,0,5", "--pose", pose});
    EXPECT_EQ(r.Status, 2) << r.Err;
    EXPECT_NE(r.Err.find("'" + pose + "'"), std::string::npos) << r.Err;
    EXPECT_FALSE(FileExists(folder.File("a.png")));
  }
}

}  // namespace
}  // namespace kav
