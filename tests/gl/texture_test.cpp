#include <gtest/gtest.h>

#include "samples/bmp.h"
#include "tests/gl/scene_fixture.h"
#include "tests/support/fakes.h"
#include "tests/support/scratch_folder.h"

namespace kav {
namespace {

using sample::Bmp24;
using sample::Bmp8;
using test::IsBackground;
using test::Near;
using test::Scene;

// A 4 x 4 map, the left two columns red and the right two blue.
std::string RedBlue() {
  std::vector<sample::Rgb> pixels;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      pixels.push_back(x < 2 ? sample::Rgb{255, 0, 0} : sample::Rgb{0, 0, 255});
  return Bmp24(4, 4, pixels);
}

// An opacity map: left half index 100 (below the cut-off of one half), right half 255
// (opaque). Its palette is
// black to white the other way round, to show that the index, not the colour, is the opacity.
std::string LeftTransparent() {
  std::vector<sample::Rgb> palette(256);
  for (int i = 0; i < 256; ++i) palette[i] = {uint8_t(255 - i), uint8_t(255 - i), uint8_t(255 - i)};
  std::vector<uint8_t> pixels;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) pixels.push_back(x < 2 ? 100 : 255);
  return Bmp8(4, 4, palette, pixels);
}

struct Textured : Scene {
  test::ScratchFolder folder;
  test::RecordingReporter log;
  test::ScriptedUi ui;

  int16_t Load(const std::string& color, const std::string& opacity = {}) {
    return LoadTexture(textures, color, opacity, log, ui);
  }
  // A quad from (60, 40) to (140, 110) with one material showing the given texture.
  void Quad(int16_t textureId) {
    Material m;
    m.Name = "M";
    m.TextureId = textureId;
    model.Materials.Append(m);
    Mesh quad = test::Rectangle(60, 40, 140, 110);
    quad.MaterialRefs.Append({"M", 1});
    model.Meshes.Append(quad);
  }
};

TEST(Textures, AColourMapShowsOnTheQuadAndGreyWithTexturesOff) {
  Textured s;
  ASSERT_TRUE(s.gl.Valid());
  int16_t id = s.Load(s.folder.Write("rb.bmp", RedBlue()));
  ASSERT_EQ(id, 1);
  s.Quad(id);
  s.Render();
  EXPECT_TRUE(Near(s.At(70, 75), 255, 0, 0)) << s.At(70, 75);
  EXPECT_TRUE(Near(s.At(110, 75), 0, 0, 255)) << s.At(110, 75);
  EXPECT_TRUE(IsBackground(s.At(150, 75)));
  s.view.ViewTextures = false;
  s.Render();
  EXPECT_TRUE(Near(s.At(70, 75), 191, 191, 191)) << s.At(70, 75);
  EXPECT_TRUE(s.ui.Messages.empty());
  EXPECT_TRUE(s.log.Lines.empty());
}

// Each texel spans 20 pixels; at the middle of the quad red meets blue.
TEST(Textures, FilteringBlendsNeighbouringTexelsAndNearestKeepsThemApart) {
  Textured s;
  ASSERT_TRUE(s.gl.Valid());
  s.Quad(s.Load(s.folder.Write("rb.bmp", RedBlue())));
  auto mixed = [&s] {
    int most = 0;
    for (int x = 95; x <= 105; ++x) most = std::max(most, std::min(s.At(x, 75).r, s.At(x, 75).b));
    return most;
  };
  s.Render();
  EXPECT_GT(mixed(), 60) << "filtered: purple between red and blue";
  s.view.OptionFilterTextures = false;
  s.Render();
  EXPECT_LT(mixed(), 3) << "nearest: every pixel red or blue";
  s.view.OptionFilterTextures = true;
  s.Render();
  EXPECT_GT(mixed(), 60) << "on again at the next frame";
}

TEST(Textures, AnOpacityMapCutsHolesThroughTheAlphaTest) {
  Textured s;
  ASSERT_TRUE(s.gl.Valid());
  int16_t id =
      s.Load(s.folder.Write("rb.bmp", RedBlue()), s.folder.Write("o.bmp", LeftTransparent()));
  ASSERT_EQ(id, 1);
  s.Quad(id);
  s.Render();
  EXPECT_TRUE(IsBackground(s.At(70, 75))) << s.At(70, 75);
  EXPECT_TRUE(Near(s.At(110, 75), 0, 0, 255)) << s.At(110, 75);
  // The cut-out is the same after the "Editing" tab drew its overlay, which tests against 0.01.
  s.view.ActiveTab = 1;
  s.Render();
  s.view.ActiveTab = 0;
  s.Render();
  EXPECT_TRUE(IsBackground(s.At(70, 75))) << s.At(70, 75);
}

TEST(Textures, APureBlueFirstPaletteEntryDrawsDarkGrey) {
  Textured s;
  ASSERT_TRUE(s.gl.Valid());
  std::vector<uint8_t> pixels(16, 0);
  pixels[15] = 1;
  s.Quad(s.Load(s.folder.Write("p.bmp", Bmp8(4, 4, {{0, 0, 255}, {0, 255, 0}}, pixels))));
  s.view.OptionFilterTextures = false;  // the top-right texel alone, not blended
  s.Render();
  EXPECT_TRUE(Near(s.At(70, 50), 63, 63, 63)) << s.At(70, 50);
  EXPECT_TRUE(Near(s.At(135, 105), 0, 255, 0)) << s.At(135, 105);
}

TEST(Textures, IdsCountFromOneAndAFailedLoadAddsNoEntry) {
  Textured s;
  ASSERT_TRUE(s.gl.Valid());
  const std::string good = s.folder.Write("rb.bmp", RedBlue());
  const std::string odd =
      s.folder.Write("odd.bmp", Bmp24(4, 4, std::vector<sample::Rgb>(16)).replace(18, 1, "\x03"));
  EXPECT_EQ(s.Load(good), 1);
  EXPECT_EQ(s.Load(odd), 0);
  EXPECT_EQ(s.Load(good), 2);
  EXPECT_EQ(s.Load(good), 3);
  EXPECT_EQ(s.log.Lines, std::vector<std::string>{"Bitmap \"" + odd +
                                                  "\" does not have power of two dimensions."});
  ClearTextures(s.textures, true);
  EXPECT_EQ(s.textures.TextureCount(), 0);
  EXPECT_EQ(s.Load(good), 1);
}

// A header that claims more pixels than its file holds is one log line, not a box, and the map
// loads with grey for what is missing; a long thin map within the pixel budget loads.
TEST(Textures, AShortFileIsLoggedAndALongThinMapLoads) {
  Textured s;
  ASSERT_TRUE(s.gl.Valid());
  std::string lying = Bmp24(2, 2, std::vector<sample::Rgb>(4)).substr(0, 54);
  lying.replace(18, 8, std::string("\x40\x00\x00\x00\x40\x00\x00\x00", 8));
  const std::string path = s.folder.Write("lying.bmp", lying);
  EXPECT_EQ(s.Load(path), 1);
  EXPECT_EQ(s.log.Lines, std::vector<std::string>{"Texture \"" + path +
                                                  "\" is cut short: its 64 x 64 pixels need "
                                                  "12342 bytes, the file has 54; the missing "
                                                  "pixels show mid grey."});
  EXPECT_TRUE(s.ui.Messages.empty());
  EXPECT_EQ(s.textures.TextureCount(), 1);
  EXPECT_EQ(s.Load(s.folder.Write("thin.bmp", Bmp24(16384, 2, std::vector<sample::Rgb>(32768)))),
            2);
  EXPECT_EQ(s.log.Lines.size(), 1u);
  EXPECT_TRUE(s.ui.Messages.empty());
}

TEST(Textures, AnUnreadableFileShowsTheRuntimeErrorBox) {
  Textured s;
  ASSERT_TRUE(s.gl.Valid());
  const std::string good = s.folder.Write("rb.bmp", RedBlue());
  const std::string missing = s.folder.File("gone.bmp");
  for (auto [color, opacity] : {std::pair{missing, std::string()}, std::pair{good, missing}}) {
    s.ui.Messages.clear();
    EXPECT_EQ(s.Load(color, opacity), 0);
    ASSERT_EQ(s.ui.Messages.size(), 1u);
    const std::string& text = s.ui.Messages[0].Text;
    EXPECT_EQ(text.rfind("Runtime error in LoadTexture\n", 0), 0u) << text;
    const std::string tail =
        "\n\"" + color + "\"\r\nMake sure your textures have power-of-two dimensions!";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
    EXPECT_EQ(s.ui.Messages[0].Icon, MsgIcon::Critical);
  }
  EXPECT_EQ(s.textures.TextureCount(), 0);
}

}  // namespace
}  // namespace kav
