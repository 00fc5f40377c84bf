// Opening a model whose colour map comes from another tool, or lies about its size.
#include "tests/ui/window_fixture.h"

namespace kav::test {
namespace {

// The worked example names "hide.bmp"; beside the copy lies a bitmap written by a common image
// tool (124-byte info header), or a 54-byte header that claims 64 x 64 pixels, which loads grey.
TEST(TextureWindow, TheModelOpensWhateverItsBitmapHolds) {
  std::string lying = Slurp(KAV_FIXTURES "/bitmaps/picture24_v3.bmp").substr(0, 54);
  lying.replace(18, 8, std::string("\x40\x00\x00\x00\x40\x00\x00\x00", 8));
  struct Case {
    const char* name;
    std::string bitmap;
    int16_t textureId;
    std::string logLine;  // expected in the Info Log, if any
  };
  const Case cases[] = {
      {"larger header", Slurp(KAV_FIXTURES "/bitmaps/picture24_v5.bmp"), 1, ""},
      {"header alone", lying, 1,
       "\" is cut short: its 64 x 64 pixels need 12342 bytes, the file has 54; the missing "
       "pixels show mid grey."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir, programFolder;
    Spit(dir / "model.vhm", Slurp(kExample));
    Spit(dir / "hide.bmp", c.bitmap);
    ScriptedUi ui;
    frmMain window(PlainWindowOptions(ui, programFolder));
    window.Start(dir / "model.vhm");
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_TRUE(window.State().Doc.FileOpen);
    ASSERT_EQ(window.State().TheModel.MaterialCount(), 1);
    EXPECT_EQ(window.State().TheModel.Materials[1].TextureId, c.textureId);
    const std::string log = window.Log().Text();
    if (!c.logLine.empty()) {
      EXPECT_NE(log.find("Texture \"" + dir / "hide.bmp" + c.logLine), std::string::npos) << log;
    }
    for (const auto& m : ui.Messages) EXPECT_EQ(m.Text.find("LoadTexture"), std::string::npos);
    window.State().Doc.FileOpen = false;
    window.close();
  }
}

}  // namespace
}  // namespace kav::test
