/*
 * Pins down the text helpers: reading and writing numbers, removing blanks, parsing vectors,
 * splitting paths, quoting input for messages and comparing endings. Most tests feed literal texts
 * or values to one helper and compare the exact result, so any change in format shows up here.
 * Number reading is lenient and falls back to zero, whereas vector parsing throws FormatError when
 * nothing follows the first character. The locale test changes state of the whole process and puts
 * it back at its end.
 */
#include "model/strings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <tuple>

namespace kav {
namespace {

// Reading stops at the first character that cannot continue the number, and a text with no leading
// digits gives 0. D marks an exponent like E, so "1.5D2" is 1.5 * 100 = 150. An exponent without
// digits is dropped, so "1e+" is 1.
TEST(ReadNumber, LongestLeadingDecimalNumber) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"1", 1},    {"-0.5", -0.5}, {"1.234568E-05", 1.234568e-05},
      {"3)", 3},   {"2.5cm", 2.5}, {"abc", 0},
      {"", 0},     {"+7", 7},      {"1.5D2", 150},
      {"1e", 1},   {"1e+", 1},     {"2E3x", 2000},
      {".5", 0.5}, {"1.", 1},      {"-", 0},
      {".", 0},    {"12,5", 12},   {"0x10", 0},
      {"-0", 0},   {"1d-2", 0.01}, {"7)}", 7},
  };
  // The comparison treats -0 and 0 as equal, so the sign of a zero is not checked here.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ReadNumber(c.text), c.value) << c.text;
}

// Overflow becomes an infinity that keeps its sign, and underflow becomes zero.
TEST(ReadNumber, HugeAndTinyValuesDoNotFail) {
  EXPECT_TRUE(std::isinf(ReadNumber("1e999")));
  EXPECT_EQ(ReadNumber("1e-999"), 0.0);
  EXPECT_TRUE(std::isinf(ReadNumber("-1e999")) && ReadNumber("-1e999") < 0);
}

// Seven significant digits are kept, so 12345678 rounds to 1.234568E+07. The exponent form starts
// at 1E+07 and is already used at 1E-05, while 1234567 and 0.0001 stay plain. Negative zero loses
// its sign.
TEST(NumberText, GeneralFormatWithSevenDigits) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {0.1f, "0.1"},
      {1.0f / 3.0f, "0.3333333"},
      {12345678.0f, "1.234568E+07"},
      {0.00001f, "1E-05"},
      {-0.0f, "0"},
      {0.0f, "0"},
      {1.5f, "1.5"},
      {-2.0f, "-2"},
      {1234567.0f, "1234567"},
      {10000000.0f, "1E+07"},
      {0.0001f, "0.0001"},
      {0.00012345f, "0.00012345"},
      {1e-30f, "1E-30"},
      {3.0e38f, "3E+38"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.text;
}

TEST(NumberText, IgnoresTheLocale) {
  // Reading and writing must not follow a locale whose decimal separator is a comma.
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // A later setlocale call may overwrite the string it returned, so the name is copied before the
  // loop.
  std::string saved = previous ? previous : "C";
  const char* commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"};
  bool set = false;
  for (const char* name : commaLocales)
    if (std::setlocale(LC_ALL, name)) {
      set = true;
      break;
    }
  if (!set)
    FAIL() << "no locale with a decimal comma is installed (scripts/setup makes de_DE.UTF-8)";
  // Without a comma as separator the checks below would pass and prove nothing.
  ASSERT_EQ(std::localeconv()->decimal_point[0], ',');
  EXPECT_EQ(NumberText(0.1f), "0.1");
  EXPECT_EQ(NumberText(12345678.0f), "1.234568E+07");
  EXPECT_DOUBLE_EQ(ReadNumber("2.5"), 2.5);
  // The locale belongs to the process, so later tests would otherwise run with the comma.
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(StripBlanks, KeepsBlanksBetweenQuotes) {
  EXPECT_EQ(StripBlanks("  Colormap  =   \"my file.bmp\"  "), "Colormap=\"my file.bmp\"");
  EXPECT_EQ(StripBlanks("\tv = (1, 2, 3)"), "v=(1,2,3)");
  EXPECT_EQ(StripBlanks("a \"b c"), "a\"b c");  // an unclosed quote keeps the rest
}

// File axes (x, y, z) become (x, z, -y), so (1,2,3) gives {1, 3, -2}. Text after the closing
// bracket is ignored, as with ",12". Texture coordinates keep their order.
TEST(ParseVector, ExchangesAxesAndReadsMissingPiecesAsZero) {
  EXPECT_EQ(ParseVector("(1,2,3)"), (Vec3{1, 3, -2}));
  EXPECT_EQ(ParseVector("(1.5,-2,0.25),12"), (Vec3{1.5f, 0.25f, 2}));
  EXPECT_EQ(ParseVector("(4)"), (Vec3{4, 0, 0}));
  EXPECT_EQ(ParseVector("()"), (Vec3{0, 0, 0}));
  EXPECT_THROW(ParseVector("("), FormatError);
  EXPECT_THROW(ParseVector(""), FormatError);
  EXPECT_EQ(ParseTexCoord("(0.25,0.75)"), (TexCoord{0.25f, 0.75f}));
  EXPECT_THROW(ParseTexCoord("x"), FormatError);
}

// FolderOf keeps the last separator, so folder plus title gives the path again. Without a dot,
// ExtensionOf returns the whole name.
TEST(PathParts, TreatBothSeparatorsAlike) {
  EXPECT_EQ(FolderOf("D:\\models\\raptor.vhm"), "D:\\models\\");
  EXPECT_EQ(FolderOf("/home/a/raptor.vhm"), "/home/a/");
  EXPECT_EQ(FolderOf("raptor.vhm"), "");
  EXPECT_EQ(FileTitle("C:\\old\\skins\\hide.bmp"), "hide.bmp");
  EXPECT_EQ(FileTitle("skins/hide.bmp"), "hide.bmp");
  EXPECT_EQ(FileTitle("hide.bmp"), "hide.bmp");
  EXPECT_EQ(ExtensionOf("RAPTOR.VHM"), "VHM");
  EXPECT_EQ(ExtensionOf("noext"), "noext");
  // The explicit length 10 carries the null and "junk" into the string; the plain constructor
  // would stop at the null.
  EXPECT_EQ(TrimAtNull(std::string("a.vhm\0junk", 10)), "a.vhm");
}

TEST(QuoteForMessage, CutsLongInputAfterTheLimit) {
  const std::string forty(40, 'x');
  EXPECT_EQ(QuoteForMessage(""), "\"\"");
  EXPECT_EQ(QuoteForMessage("Raptor"), "\"Raptor\"");
  EXPECT_EQ(QuoteForMessage(forty), "\"" + forty + "\"");
  EXPECT_EQ(QuoteForMessage(forty + "yz"), "\"" + forty + "...\"");
  // 40 kept characters, three dots and two quotes make 45, however long the input is.
  EXPECT_EQ(QuoteForMessage(std::string(64 << 20, '9')).size(), 45u);
  EXPECT_EQ(QuoteForMessage("C:\\skins\\hide.bmp", 6), "\"C:\\ski...\"");
}

// The one test of a file name's ending: ASCII letters in any case, other bytes as they are.
TEST(EndsWithIgnoringCase, ComparesTheEndWithoutTheCaseOfASCIILetters) {
  // The bytes C9 and E9 differ by 0x20, just as ASCII capitals and small letters do, so folding by
  // that bit alone would wrongly match them. A text shorter than the suffix never matches.
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"RAPTOR.VHM", ".vhm", true},
      {"raptor.vhm", ".VHM", true},
      {"a.Preset", ".preset", true},
      {"raptor.vhm.old", ".vhm", false},
      {"vhm", ".vhm", false},
      {".vhm", ".vhm", true},
      {"x.glTF", ".gltf", true},
      {"x.glb", ".gltf", false},
      {"", "", true},
      {"caf\xC9.vhm", "\xE9.vhm", false},  // only ASCII letters fold
  };
  for (const auto& [text, suffix, ends] : cases)
    EXPECT_EQ(EndsWithIgnoringCase(text, suffix), ends) << text << " " << suffix;
}

}  // namespace
}  // namespace kav
