#include "viewport/bitmap_decode.h"

#include <gtest/gtest.h>

#include "tests/support/fakes.h"

namespace kav {
namespace {

// A handmade bitmap: the info header fields the loader reads, then palette and pixel bytes
// exactly as given (rows padded by the caller where a test wants padding).
struct Bmp {
  int32_t Width = 4, Height = 4;
  int16_t Bits = 24;
  int32_t Compression = 0;
  int32_t ColorsUsed = 0;
  std::vector<uint8_t> Palette;  // blue, green, red, reserved per entry
  std::vector<uint8_t> Pixels;

  std::string Bytes() const {
    std::string b(54, '\0');
    auto put = [&b](size_t at, uint32_t v, int n) {
      for (int i = 0; i < n; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
    };
    b[0] = 'B';
    b[1] = 'M';
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(Width), 4);
    put(22, static_cast<uint32_t>(Height), 4);
    put(26, 1, 2);
    put(28, static_cast<uint16_t>(Bits), 2);
    put(30, static_cast<uint32_t>(Compression), 4);
    put(46, static_cast<uint32_t>(ColorsUsed), 4);
    b.append(Palette.begin(), Palette.end());
    b.append(Pixels.begin(), Pixels.end());
    return b;
  }
};

// An 8-bit map whose palette entry i is (red i, green 255 - i, blue 7) for all 256 entries.
Bmp Grey8(int32_t w, int32_t h, std::vector<uint8_t> pixels) {
  Bmp b;
  b.Width = w;
  b.Height = h;
  b.Bits = 8;
  b.ColorsUsed = 256;
  for (int i = 0; i < 256; ++i)
    b.Palette.insert(b.Palette.end(), {7, uint8_t(255 - i), uint8_t(i), 0});
  b.Pixels = std::move(pixels);
  return b;
}

Bmp Solid24(int32_t w, int32_t h) {
  Bmp b;
  b.Width = w;
  b.Height = h;
  b.Pixels.assign(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0) * 3, 0x40);
  return b;
}

std::vector<uint8_t> Texel(const Texels& t, int i) {
  return {t.Rgba.begin() + 4 * i, t.Rgba.begin() + 4 * i + 4};
}

TEST(BitmapDecode, SidesMustBePowersOfTwoOfAtLeastTwoAndBottomUp) {
  struct Case {
    int32_t w, h;
    bool accepted;
  };
  for (Case c : {Case{1, 1, false}, Case{3, 4, false}, Case{64, 48, false}, Case{2, 2, true},
                 Case{256, 64, true}, Case{4, -4, false}, Case{0, 4, false}, Case{2, 1, false}}) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    test::RecordingReporter log;
    auto t = DecodeColorMap(Solid24(c.w, c.h).Bytes(), "a\\b.bmp", log);
    EXPECT_EQ(t.has_value(), c.accepted);
    if (c.accepted) {
      EXPECT_TRUE(log.Lines.empty());
      EXPECT_EQ(t->Width, c.w);
      EXPECT_EQ(t->Height, c.h);
    } else {
      EXPECT_EQ(log.Lines, std::vector<std::string>{
                               "Bitmap \"a\\b.bmp\" does not have power of two dimensions."});
    }
  }
}

TEST(BitmapDecode, OnlyEightAndTwentyFourBitColourMapsAreRead) {
  for (int16_t bits : {1, 4, 16, 32, 0}) {
    SCOPED_TRACE(bits);
    Bmp b = Solid24(4, 4);
    b.Bits = bits;
    test::RecordingReporter log;
    EXPECT_FALSE(DecodeColorMap(b.Bytes(), "c.bmp", log));
    EXPECT_EQ(log.Lines, std::vector<std::string>{"Texture \"c.bmp\" is not 8-bit or 24-bit."});
  }
}

TEST(BitmapDecode, TwentyFourBitPixelsBecomeOpaqueRgbBottomRowFirst) {
  Bmp b;
  b.Width = 4;
  b.Height = 2;
  // Bottom row first, blue-green-red per pixel.
  for (int i = 0; i < 8; ++i)
    b.Pixels.insert(b.Pixels.end(), {uint8_t(i), uint8_t(10 + i), uint8_t(20 + i)});
  test::RecordingReporter log;
  auto t = DecodeColorMap(b.Bytes(), "c.bmp", log);
  ASSERT_TRUE(t);
  ASSERT_EQ(t->Rgba.size(), 32u);
  EXPECT_EQ(Texel(*t, 0), (std::vector<uint8_t>{20, 10, 0, 255}));
  EXPECT_EQ(Texel(*t, 5), (std::vector<uint8_t>{25, 15, 5, 255}));
}

TEST(BitmapDecode, EightBitPixelsLookUpThePaletteAndIndicesBeyondItAreBlack) {
  Bmp b = Grey8(4, 2, {0, 1, 2, 3, 200, 5, 6, 7});
  b.ColorsUsed = 8;
  b.Palette.resize(8 * 4);
  test::RecordingReporter log;
  auto t = DecodeColorMap(b.Bytes(), "c.bmp", log);
  ASSERT_TRUE(t);
  EXPECT_TRUE(log.Lines.empty());
  EXPECT_EQ(Texel(*t, 3), (std::vector<uint8_t>{3, 252, 7, 255}));
  EXPECT_EQ(Texel(*t, 4), (std::vector<uint8_t>{0, 0, 0, 255})) << "index 200 of 8 entries";
  EXPECT_EQ(Texel(*t, 7), (std::vector<uint8_t>{7, 248, 7, 255}));
}

TEST(BitmapDecode, ColoursUsedZeroMeansAllEntriesAndIsLoggedAsCorrupted) {
  Bmp b = Grey8(4, 4, std::vector<uint8_t>(16, 200));
  b.ColorsUsed = 0;
  test::RecordingReporter log;
  auto t = DecodeColorMap(b.Bytes(), "c.bmp", log);
  ASSERT_TRUE(t);
  EXPECT_EQ(log.Lines, std::vector<std::string>{
                           "Texture \"c.bmp\" is corrupted, see readme FAQ for details."});
  EXPECT_EQ(Texel(*t, 15), (std::vector<uint8_t>{200, 55, 7, 255}));
}

TEST(BitmapDecode, APureBlueFirstPaletteEntryShowsDarkGrey) {
  struct Case {
    uint8_t blue;
    std::vector<uint8_t> shown;
  };
  for (const Case& c : {Case{255, {63, 63, 63, 255}}, Case{254, {0, 0, 254, 255}}}) {
    SCOPED_TRACE(int(c.blue));
    Bmp b = Grey8(2, 2, {0, 0, 9, 9, 0, 1, 9, 9});  // rows of 2 padded to 4 bytes
    b.Palette[0] = c.blue;
    b.Palette[1] = 0;
    b.Palette[2] = 0;
    test::RecordingReporter log;
    auto t = DecodeColorMap(b.Bytes(), "c.bmp", log);
    ASSERT_TRUE(t);
    EXPECT_EQ(Texel(*t, 0), c.shown);
    EXPECT_EQ(Texel(*t, 2), c.shown);
    EXPECT_EQ(Texel(*t, 3), (std::vector<uint8_t>{1, 254, 7, 255}));
  }
}

// Real files pad rows to 4 bytes; at 2 pixels wide that padding lies between the rows.
TEST(BitmapDecode, RowsTwoPixelsWideSkipTheirPadding) {
  Bmp b;
  b.Width = 2;
  b.Height = 2;
  b.Pixels = {1, 2, 3, 4, 5, 6, 0xEE, 0xEE, 7, 8, 9, 10, 11, 12, 0xEE, 0xEE};
  test::RecordingReporter log;
  auto t = DecodeColorMap(b.Bytes(), "c.bmp", log);
  ASSERT_TRUE(t);
  EXPECT_EQ(Texel(*t, 2), (std::vector<uint8_t>{9, 8, 7, 255}));
  EXPECT_EQ(Texel(*t, 3), (std::vector<uint8_t>{12, 11, 10, 255}));
}

// Whatever a short file promises, nothing is read past its end: missing pixels are black.
TEST(BitmapDecode, TruncatedFilesNeverReadPastTheirEnd) {
  Bmp b = Solid24(4, 4);
  std::string bytes = b.Bytes();
  struct Case {
    size_t keep;
    std::vector<uint8_t> lastTexel;
  };
  for (const Case& c : {Case{bytes.size() - 1, {0, 0x40, 0x40, 255}}, Case{60, {0, 0, 0, 255}},
                        Case{54, {0, 0, 0, 255}}, Case{30, {0, 0, 0, 255}}}) {
    SCOPED_TRACE(c.keep);
    test::RecordingReporter log;
    auto t = DecodeColorMap(std::string_view(bytes).substr(0, c.keep), "c.bmp", log);
    ASSERT_TRUE(t);
    EXPECT_EQ(Texel(*t, 15), c.lastTexel);
    EXPECT_EQ(Texel(*t, 0), c.keep >= 57 ? (std::vector<uint8_t>{0x40, 0x40, 0x40, 255})
                                         : (std::vector<uint8_t>{0, 0, 0, 255}));
  }
  test::RecordingReporter log;
  EXPECT_FALSE(DecodeColorMap(std::string_view(bytes).substr(0, 20), "c.bmp", log));
  EXPECT_EQ(log.Lines.size(), 1u) << "a header cut short has no sides";
  Bmp p = Grey8(4, 4, {});
  p.Palette.resize(40);
  EXPECT_TRUE(DecodeColorMap(p.Bytes(), "c.bmp", log)) << "palette cut short";
}

TEST(BitmapDecode, HugeSidesAreRefusedBeforeAnyMemoryIsTaken) {
  Bmp b = Solid24(2, 2);
  b.Width = 1 << 20;
  b.Height = 1 << 20;
  test::RecordingReporter log;
  EXPECT_THROW(DecodeColorMap(b.Bytes(), "c.bmp", log), BitmapError);
}

TEST(BitmapDecode, OpacityMapIndexBecomesTheAlphaOfEachTexel) {
  Bmp color = Solid24(4, 2);
  Bmp opacity = Grey8(4, 2, {0, 1, 127, 128, 254, 255, 9, 0});
  test::RecordingReporter log;
  auto t = DecodeTexture(color.Bytes(), "c.bmp", opacity.Bytes(), "o.bmp", log);
  ASSERT_TRUE(t);
  EXPECT_TRUE(log.Lines.empty());
  std::vector<uint8_t> alpha;
  for (int i = 0; i < 8; ++i) alpha.push_back(t->Rgba[4 * i + 3]);
  EXPECT_EQ(alpha, (std::vector<uint8_t>{0, 1, 127, 128, 254, 255, 9, 0}));
  EXPECT_EQ(Texel(*t, 0)[0], 0x40) << "colour untouched";
}

TEST(BitmapDecode, OpacityMapsThatDoNotFitAreRefusedWithTheirReason) {
  struct Case {
    const char* name;
    Bmp opacity;
    std::string line;
  };
  auto with = [](auto change) {
    Bmp b = Grey8(4, 4, std::vector<uint8_t>(16, 255));
    change(b);
    return b;
  };
  const std::string o = "Texture \"o.bmp\"";
  const Case cases[] = {
      {"width", with([](Bmp& b) { b.Width = 8; }), o + " width does not match \"c.bmp\"."},
      {"width and height", with([](Bmp& b) { b.Width = 2, b.Height = 2; }),
       o + " width does not match \"c.bmp\"."},
      {"height", with([](Bmp& b) { b.Height = 8; }), o + " height does not match \"c.bmp\"."},
      {"top-down", with([](Bmp& b) { b.Height = -4; }), o + " height does not match \"c.bmp\"."},
      {"24-bit", with([](Bmp& b) { b.Bits = 24; }), o + " is not 8-bit."},
      {"RLE compressed", with([](Bmp& b) { b.Compression = 1; }), o + " is not 8-bit."},
      {"255 entries", with([](Bmp& b) { b.ColorsUsed = 255; }),
       o + " does not have 256 palette entries."},
      {"colours used 0", with([](Bmp& b) { b.ColorsUsed = 0; }),
       o + " does not have 256 palette entries."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::RecordingReporter log;
    EXPECT_FALSE(DecodeTexture(Solid24(4, 4).Bytes(), "c.bmp", c.opacity.Bytes(), "o.bmp", log));
    EXPECT_EQ(log.Lines, std::vector<std::string>{c.line});
  }
}

TEST(BitmapDecode, AnEmptyOpacityPathMeansOpaque) {
  test::RecordingReporter log;
  auto t = DecodeTexture(Solid24(2, 2).Bytes(), "c.bmp", "", "", log);
  ASSERT_TRUE(t);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(t->Rgba[4 * i + 3], 255);
}

}  // namespace
}  // namespace kav
