/*
 * Tests the decoding of BMP bytes into RGBA texels, from bitmaps put together in memory by Bmp and
 * from fixture files. DecodeColorMap reads a colour map alone, and DecodeTexture adds the alpha
 * from a second, 8-bit opacity map. Both return an empty result when they refuse their input, and
 * the tests compare the log lines to learn the reason or a warning about a map that still loads.
 * ReadBitmapFile, which fetches the bytes from disk, reports failure by throwing BitmapError
 * instead. Texels are counted from the bottom row up, as the file stores them.
 */
#include "viewport/bitmap_decode.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "samples/bmp.h"
#include "tests/support/fakes.h"
#include "tests/support/scratch_folder.h"

namespace kav {
namespace {

// A handmade bitmap: the info header fields the loader reads, then palette and pixel bytes
// exactly as given (rows padded by the caller where a test wants padding).
struct Bmp {
  // Both are signed as in the file format, where a negative height marks rows stored top-down.
  int32_t Width = 4, Height = 4;
  int16_t Bits = 24;
  int32_t Compression = 0;
  int32_t ColorsUsed = 0;
  // The default of 0 points into the headers, so the loader takes the pixels from right after the
  // palette.
  uint32_t PixelOffset = 0;      // the file header's pixel-data offset
  std::vector<uint8_t> Palette;  // blue, green, red, reserved per entry
  std::vector<uint8_t> Pixels;

  // Writes the fields as they are and never checks them against Palette or Pixels, so a test can
  // make a header that contradicts its data. The 54 bytes are the 14-byte file header and the
  // 40-byte info header; what is not put stays zero.
  std::string Bytes() const {
    std::string b(54, '\0');
    // Stores the low n bytes of v, lowest first, as BMP files need on any machine: 1094 in 4 bytes
    // becomes 0x46, 0x04, 0, 0.
    auto put = [&b](size_t at, uint32_t v, int n) {
      for (int i = 0; i < n; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
    };
    b[0] = 'B';
    b[1] = 'M';
    put(10, PixelOffset, 4);
    // The info header starts at 14 with its own size, which tells the 40-byte form from longer
    // ones.
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(Width), 4);
    // The cast keeps the bits of a negative height: -4 is stored as 0xFC, 0xFF, 0xFF, 0xFF.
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
  // Red repeats the index, so a decoded texel tells which entry it came from: index 200 gives 200,
  // 55, 7.
  for (int i = 0; i < 256; ++i)
    b.Palette.insert(b.Palette.end(), {7, uint8_t(255 - i), uint8_t(i), 0});
  b.Pixels = std::move(pixels);
  return b;
}

// Every colour byte is 0x40, so channel order and row order cannot show in these pixels. Rows get
// no padding, which matters only where 3 * w is not a multiple of 4.
Bmp Solid24(int32_t w, int32_t h) {
  Bmp b;
  b.Width = w;
  b.Height = h;
  // Negative sides count as 0 here; cast to size_t directly, -4 would ask for an enormous vector.
  b.Pixels.assign(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0) * 3, 0x40);
  return b;
}

// Returns red, green, blue and alpha of texel i, counted along the rows from the bottom left. The
// caller must keep i below Width * Height, as nothing checks it here.
std::vector<uint8_t> Texel(const Texels& t, int i) {
  return {t.Rgba.begin() + 4 * i, t.Rgba.begin() + 4 * i + 4};
}

TEST(BitmapDecode, SidesMustBePowersOfTwoOfAtLeastTwoAndBottomUp) {
  struct Case {
    int32_t w, h;
    bool accepted;
  };
  // A side of 1 is a power of two but too small, which refuses 1 x 1 and 2 x 1. 64 x 48 fails by
  // its height alone, and 4 x -4 because its rows run top-down.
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
      // One message serves every refusal of the sides, and the backslash of the name comes through
      // unchanged.
      EXPECT_EQ(log.Lines, std::vector<std::string>{
                               "Bitmap \"a\\b.bmp\" does not have power of two dimensions."});
    }
  }
}

TEST(BitmapDecode, OnlyEightAndTwentyFourBitColourMapsAreRead) {
  for (int16_t bits : {1, 4, 16, 32, 0}) {
    SCOPED_TRACE(bits);
    Bmp b = Solid24(4, 4);
    // Only the header field changes while the 24-bit pixel bytes stay, so the refusal rests on the
    // bit count alone.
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
  // Texel 5 is the second pixel of the second stored row. Its bytes 5, 15, 25 are blue, green, red
  // and come out reversed.
  EXPECT_EQ(Texel(*t, 5), (std::vector<uint8_t>{25, 15, 5, 255}));
}

TEST(BitmapDecode, EightBitPixelsLookUpThePaletteAndIndicesBeyondItAreBlack) {
  Bmp b = Grey8(4, 2, {0, 1, 2, 3, 200, 5, 6, 7});
  b.ColorsUsed = 8;
  // The palette must shrink together with ColorsUsed. The pixels are looked for right after the 8
  // declared entries, at 54 + 32 = 86, where leftover entries would otherwise be read as pixels.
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
  // The file still holds all 256 entries, so the pixels start at 54 + 1024. The log line is only a
  // warning here: the map loads with its proper colours.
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
  // Only the exact value 255 is replaced; 254 keeps its blue.
  for (const Case& c : {Case{255, {63, 63, 63, 255}}, Case{254, {0, 0, 254, 255}}}) {
    SCOPED_TRACE(int(c.blue));
    // Texels 0 to 2 use entry 0 and texel 3 uses entry 1. A padding byte taken for a pixel would
    // show as 9, 246, 7.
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

// Real files pad rows to 4 bytes; at 2 pixels wide that padding lies between the rows. A file
// that holds the rows only without padding is read without it.
TEST(BitmapDecode, RowsTwoPixelsWideSkipTheirPaddingWhereTheFileHasIt) {
  const std::vector<uint8_t> padded = {1, 2, 3, 4,  5,  6,  0xEE, 0xEE,
                                       7, 8, 9, 10, 11, 12, 0xEE, 0xEE};
  // The second round drops the padding behind the last row. The 14 bytes left still hold a padded
  // first row and a full second one, 8 + 6, so the rows must still be read as padded.
  for (size_t keep : {padded.size(), padded.size() - 2}) {
    SCOPED_TRACE(keep);
    Bmp b;
    b.Width = 2;
    b.Height = 2;
    b.Pixels.assign(padded.begin(), padded.begin() + static_cast<std::ptrdiff_t>(keep));
    test::RecordingReporter log;
    auto t = DecodeColorMap(b.Bytes(), "c.bmp", log);
    ASSERT_TRUE(t);
    // The second row starts at byte 8 of the pixels; reading without the padding would put 0xEE
    // into this texel.
    EXPECT_EQ(Texel(*t, 2), (std::vector<uint8_t>{9, 8, 7, 255}));
    EXPECT_EQ(Texel(*t, 3), (std::vector<uint8_t>{12, 11, 10, 255}));
  }
  Bmp unpadded;
  unpadded.Width = 2;
  unpadded.Height = 2;
  // Twelve bytes are too few for the 14 that padded rows need, so the second row starts at byte 6
  // and gives the same texels as above.
  unpadded.Pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  test::RecordingReporter log;
  auto t = DecodeColorMap(unpadded.Bytes(), "c.bmp", log);
  ASSERT_TRUE(t);
  EXPECT_EQ(Texel(*t, 2), (std::vector<uint8_t>{9, 8, 7, 255}));
  EXPECT_EQ(Texel(*t, 3), (std::vector<uint8_t>{12, 11, 10, 255}));
}

// A file too short for the pixels its header claims loads: what it holds shows, its missing
// palette entries and pixels show mid grey, its missing opacities are opaque, and a log line
// says so. Nothing past the end of the file is read.
TEST(BitmapDecode, AFileTooShortForItsPixelsLoadsWithGreyForWhatIsMissing) {
  const std::vector<uint8_t> grey{128, 128, 128, 255}, file{0x40, 0x40, 0x40, 255};
  Bmp headerAlone = Solid24(2, 2);
  // The sides are raised only after Solid24 has run, and the pixels are then dropped, which leaves
  // 54 bytes of header claiming 256 x 256 pixels.
  headerAlone.Width = headerAlone.Height = 256;
  headerAlone.Pixels.clear();
  const std::string full = Solid24(4, 4).Bytes();
  Bmp palette = Grey8(4, 4, {});
  // Keeps 10 of the 256 entries the header still declares and no pixels: 94 bytes, where 54 + 1024
  // + 16 = 1094 are needed.
  palette.Palette.resize(40);
  struct Case {
    const char* name;
    std::string bytes;
    std::string line;
    int fromFile;  // the first texels come from the file, the rest are grey
  };
  const std::string cut = "Texture \"c.bmp\" is cut short: its ";
  const std::string grey24 = "; the missing pixels show mid grey.";
  // The bytes needed are headers, palette and pixels: 54 + 256 * 256 * 3 = 196662 and 54 + 48 =
  // 102. A pixel that is only partly there counts as missing, so one lost byte leaves 15 texels,
  // and 6 lost bytes leave 14.
  const Case cases[] = {
      {"header alone claims 256 x 256", headerAlone.Bytes(),
       cut + "256 x 256 pixels need 196662 bytes, the file has 54" + grey24, 0},
      {"last byte missing", full.substr(0, full.size() - 1),
       cut + "4 x 4 pixels need 102 bytes, the file has 101" + grey24, 15},
      {"half a row missing", full.substr(0, full.size() - 6),
       cut + "4 x 4 pixels need 102 bytes, the file has 96" + grey24, 14},
      {"no pixels", full.substr(0, 54),
       cut + "4 x 4 pixels need 102 bytes, the file has 54" + grey24, 0},
      {"palette cut short", palette.Bytes(),
       cut + "4 x 4 pixels need 1094 bytes, the file has 94" + grey24, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::RecordingReporter log;
    auto t = DecodeColorMap(c.bytes, "c.bmp", log);
    ASSERT_TRUE(t);
    EXPECT_EQ(log.Lines, std::vector<std::string>{c.line});
    // The texels always cover the full size the header claims, however little the file holds.
    ASSERT_EQ(t->Rgba.size(), 4u * t->Width * t->Height);
    for (int i = 0; i < t->Width * t->Height; ++i)
      ASSERT_EQ(Texel(*t, i), i < c.fromFile ? file : grey) << "texel " << i;
  }
  test::RecordingReporter log;
  // Twenty bytes end in the middle of the width field at 18 to 21, so there is no size to fill
  // with grey and the map is refused.
  EXPECT_FALSE(DecodeColorMap(std::string_view(full).substr(0, 20), "c.bmp", log));
  EXPECT_EQ(log.Lines.size(), 1u) << "a header cut short has no sides";
  const std::string opacity = Grey8(4, 4, std::vector<uint8_t>(16, 0)).Bytes();
  log.Lines.clear();
  // The colour map is whole and only the last opacity index is lost. Texel 14 therefore keeps its
  // index 0 as alpha, while texel 15 falls back to 255.
  auto t = DecodeTexture(full, "c.bmp", opacity.substr(0, opacity.size() - 1), "o.bmp", log);
  ASSERT_TRUE(t);
  EXPECT_EQ(log.Lines, std::vector<std::string>{"Texture \"o.bmp\" is cut short: its 4 x 4 "
                                                "pixels need 1094 bytes, the file has 1093; the "
                                                "missing pixels are opaque."});
  EXPECT_EQ(Texel(*t, 14), (std::vector<uint8_t>{0x40, 0x40, 0x40, 0}));
  EXPECT_EQ(Texel(*t, 15), file);
}

// The budget counts pixels, not sides: long thin maps load, and a huge area is refused before
// anything is read or allocated, whatever the file holds.
TEST(BitmapDecode, APixelBudgetRefusesHugeAreasButNotLongSides) {
  test::RecordingReporter log;
  std::vector<sample::Rgb> row(16384 * 2, {1, 2, 3});
  // The odd pixel at the very end proves that the map was read to its last texel.
  row.back() = {9, 8, 7};
  auto thin = DecodeColorMap(sample::Bmp24(16384, 2, row), "thin.bmp", log);
  ASSERT_TRUE(thin);
  EXPECT_TRUE(log.Lines.empty());
  EXPECT_EQ(Texel(*thin, 0), (std::vector<uint8_t>{1, 2, 3, 255}));
  EXPECT_EQ(Texel(*thin, 16384 * 2 - 1), (std::vector<uint8_t>{9, 8, 7, 255}));

  struct Case {
    int32_t w, h;
    std::string line;
  };
  const std::string t = "Texture \"c.bmp\" has ";
  const std::string more = " pixels, more than the 67108864 a texture may have.";
  // The limit is 8192 * 8192, and 16384 x 8192 is twice that. The second area is 2 to the power of
  // 60, whose low 32 bits are all 0, so a product kept in 32 bits would slip under the limit. All
  // sides are powers of two, so the check of the sides does not refuse them first.
  for (const Case& c : {Case{16384, 8192, t + "16384 x 8192" + more},
                        Case{1 << 30, 1 << 30, t + "1073741824 x 1073741824" + more}}) {
    // The file holds pixels for 2 x 2 only, yet the expected line is about the budget and not
    // about a file cut short, so the budget must be checked first.
    Bmp b = Solid24(2, 2);
    b.Width = c.w;
    b.Height = c.h;
    log.Lines.clear();
    EXPECT_FALSE(DecodeColorMap(b.Bytes(), "c.bmp", log));
    EXPECT_EQ(log.Lines, std::vector<std::string>{c.line});
  }
}

// The file header's pixel-data offset is honoured where it points behind the palette and into
// the file; elsewhere the pixels are taken from right after the palette.
TEST(BitmapDecode, PixelsStartAtTheFileHeadersOffsetWhenItLiesInsideTheFile) {
  Bmp b;
  b.Width = 4;
  b.Height = 2;
  // The pixels proper thus start at 54 + 6 = 60. Read from 54 instead, the first two texels are
  // made of gap bytes, which tells the two starts apart.
  b.Pixels.assign(6, 0xEE);  // a gap before the pixels, as larger headers leave
  for (int i = 0; i < 8; ++i)
    b.Pixels.insert(b.Pixels.end(), {uint8_t(i), uint8_t(10 + i), uint8_t(20 + i)});
  struct Case {
    uint32_t offset;
    std::vector<uint8_t> first;
  };
  // 54 + 6 + 24 = 84, the first offset that lies outside the file.
  const uint32_t size = static_cast<uint32_t>(b.Bytes().size());
  // Offsets 0 and 40 point into the headers, the last two at or past the end; all four fall back
  // to byte 54. 0xFFFFFFFF would also turn into -1 if it were read as signed.
  for (const Case& c : {Case{60, {20, 10, 0, 255}}, Case{0, {0xEE, 0xEE, 0xEE, 255}},
                        Case{40, {0xEE, 0xEE, 0xEE, 255}}, Case{size, {0xEE, 0xEE, 0xEE, 255}},
                        Case{0xFFFFFFFF, {0xEE, 0xEE, 0xEE, 255}}}) {
    SCOPED_TRACE(c.offset);
    b.PixelOffset = c.offset;
    test::RecordingReporter log;
    auto t = DecodeColorMap(b.Bytes(), "c.bmp", log);
    ASSERT_TRUE(t);
    EXPECT_EQ(Texel(*t, 0), c.first);
  }
}

// Bitmaps as imagemagick writes them (tests/fixtures/bitmaps/make_bitmaps.sh): the 40-byte
// and the 124-byte info header, 8-bit and 24-bit. All show the same 8 x 4 picture.
TEST(BitmapDecode, BitmapsOfACommonToolShowTheirPictureWithEitherHeader) {
  // The picture's formula counts y from the top while texels count from the bottom, hence the
  // flip. Texel 0 has y = 3 and must be 7, 191, 5. Red and green stay below 256 by themselves;
  // blue reaches 278 at x = 7, y = 3 and wraps to 22.
  auto expected = [](int x, int yFromBottom) {
    const int y = 3 - yFromBottom;
    return std::vector<uint8_t>{uint8_t(32 * x + 7), uint8_t(60 * y + 11),
                                uint8_t((13 * x * y + 5) % 256), 255};
  };
  for (const char* name :
       {"picture24_v3.bmp", "picture24_v5.bmp", "picture8_v3.bmp", "picture8_v5.bmp"}) {
    SCOPED_TRACE(name);
    test::RecordingReporter log;
    auto t = DecodeColorMap(test::ScratchFolder::Read(KAV_FIXTURES "/bitmaps/" + std::string(name)),
                            name, log);
    ASSERT_TRUE(t);
    EXPECT_TRUE(log.Lines.empty());
    ASSERT_EQ(t->Width, 8);
    ASSERT_EQ(t->Height, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x)
        ASSERT_EQ(Texel(*t, 8 * y + x), expected(x, y)) << "pixel " << x << ", " << y;
  }
  // Rows stored top-down have a negative height, which the loader refuses.
  for (const char* name : {"picture24_v3_topdown.bmp", "picture24_v5_topdown.bmp",
                           "picture8_v3_topdown.bmp", "picture8_v5_topdown.bmp"}) {
    SCOPED_TRACE(name);
    test::RecordingReporter log;
    // These have the same problem as 4 x -4 above, and the same line about the dimensions reports
    // it.
    EXPECT_FALSE(DecodeColorMap(
        test::ScratchFolder::Read(KAV_FIXTURES "/bitmaps/" + std::string(name)), name, log));
    EXPECT_EQ(log.Lines, std::vector<std::string>{"Bitmap \"" + std::string(name) +
                                                  "\" does not have power of two dimensions."});
  }
}

TEST(BitmapDecode, OpacityMapsOfACommonToolGiveTheirIndicesWithEitherHeader) {
  for (const char* name : {"opacity8_v3.bmp", "opacity8_v5.bmp"}) {
    SCOPED_TRACE(name);
    test::RecordingReporter log;
    // As 7 is odd, the 256 pixels hold each index exactly once, so a swapped row or pixel shows.
    // Texel 0, at the bottom left, is pixel 240 from the top and needs alpha 1680 mod 256 = 144.
    auto t = DecodeTexture(Solid24(16, 16).Bytes(), "c.bmp",
                           test::ScratchFolder::Read(KAV_FIXTURES "/bitmaps/" + std::string(name)),
                           name, log);
    ASSERT_TRUE(t);
    EXPECT_TRUE(log.Lines.empty());
    // Pixel i from the top-left holds index 7i mod 256; texture row 0 is the bottom row.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        ASSERT_EQ(t->Rgba[4 * (16 * y + x) + 3], (7 * (16 * (15 - y) + x)) % 256)
            << "pixel " << x << ", " << y;
  }
}

TEST(BitmapDecode, OpacityMapIndexBecomesTheAlphaOfEachTexel) {
  Bmp color = Solid24(4, 2);
  // The alpha is the index itself and not the palette colour behind it: index 1 stands for 1, 254,
  // 7 here and still gives alpha 1.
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
    // Starts from a map that fits the 4 x 4 colour map, so the change made by a case is what gets
    // it refused. Palette and pixel bytes keep their size whatever the header then says.
    Bmp b = Grey8(4, 4, std::vector<uint8_t>(16, 255));
    change(b);
    return b;
  };
  const std::string o = "Texture \"o.bmp\"";
  // Where width and height are both wrong, the width is reported. Compression 1 gives the same
  // line as a wrong bit count, although Bits is still 8. Zero colours used is refused here, while
  // a colour map with it loads with a warning.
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
    // The colour map is good in every case, but a refused opacity map leaves the whole texture
    // without a result.
    EXPECT_FALSE(DecodeTexture(Solid24(4, 4).Bytes(), "c.bmp", c.opacity.Bytes(), "o.bmp", log));
    EXPECT_EQ(log.Lines, std::vector<std::string>{c.line});
  }
}

TEST(BitmapDecode, AnEmptyOpacityPathMeansOpaque) {
  test::RecordingReporter log;
  auto t = DecodeTexture(Solid24(2, 2).Bytes(), "c.bmp", "", "", log);
  ASSERT_TRUE(t);
  // Byte 3 of a texel is its alpha, and 255 is fully opaque.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(t->Rgba[4 * i + 3], 255);
}

TEST(BitmapDecode, ReadingAFileGivesItsBytesOrTheSystemsReason) {
  const std::string fixture = KAV_FIXTURES "/bitmaps/picture8_v5.bmp";
  EXPECT_EQ(ReadBitmapFile(fixture), test::ScratchFolder::Read(fixture));
  test::ScratchFolder folder;
  // A pipe is refused without waiting for a writer (the test's time limit catches a wait).
  const std::string pipe = folder.File("pipe.bmp");
  // Stops the test if the pipe cannot be made, since the last case below would then meet a missing
  // file and another message.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  struct Case {
    std::string path, message;
  };
  // The folder and the pipe both exist, so they get the line about reading, while the missing file
  // gets the one about opening with the system's own text.
  for (const Case& c :
       {Case{folder.File("gone.bmp"),
             "Cannot open file \"" + folder.File("gone.bmp") + "\": No such file or directory"},
        Case{folder.Path(), "Cannot read file \"" + folder.Path() + "\": not an ordinary file"},
        Case{pipe, "Cannot read file \"" + pipe + "\": not an ordinary file"}}) {
    try {
      ReadBitmapFile(c.path);
      // Reached only if nothing was thrown; without it a file read by mistake would pass
      // unnoticed.
      ADD_FAILURE() << c.path << " was read";
    } catch (const BitmapError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace kav
