// The reader takes the mesh lines of the shape the writer makes a faster way, and hands the
// progress display only the positions where its text changes. Both must give exactly what the
// general, line-by-line procedure gives; these tests run both on the same input. A trailing
// blank on a body line sends it the general way (blank removal makes it the same line again).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>

#include "model/strings.h"
#include "model/vhm_reader.h"
#include "platform/files.h"
#include "tests/support/fakes.h"

namespace kav {
namespace {

struct Outcome {
  Model Read;
  std::optional<std::string> Error;
};

Outcome ReadAll(const std::string& text) {
  Outcome o;
  try {
    ReadVhmText(o.Read, text, nullptr);
  } catch (const FormatError& e) {
    o.Error = e.Description;
  }
  return o;
}

template <typename T>
bool SameBits(const List1<T>& a, const List1<T>& b) {
  return a.Count() == b.Count() && (a.Empty() || std::memcmp(a.Raw().data(), b.Raw().data(),
                                                             a.Raw().size() * sizeof(T)) == 0);
}

// The mesh lines of a skin and a plain mesh, read once as given and once the general way.
void ExpectSameBothWays(const std::vector<std::string>& bodyLines,
                        const std::string& lineEnd = "\r\n") {
  std::string fast, general;
  for (const char* header : {"skin \"s\"", "mesh \"m\""}) {
    for (std::string* text : {&fast, &general})
      *text += std::string(header) + lineEnd + "{" + lineEnd + " m = \"a\"" + lineEnd +
               " m = \"b\"" + lineEnd;
    for (const std::string& line : bodyLines) {
      fast += line + lineEnd;
      general += line + " " + lineEnd;
    }
    fast += "}" + lineEnd;
    general += "}" + lineEnd;
  }
  const Outcome a = ReadAll(fast), b = ReadAll(general);
  ASSERT_EQ(a.Error, b.Error) << bodyLines.front();
  ASSERT_EQ(a.Read.MeshCount(), b.Read.MeshCount());
  for (int32_t i = 1; i <= a.Read.MeshCount(); ++i) {
    const Mesh &x = a.Read.Meshes[i], &y = b.Read.Meshes[i];
    EXPECT_TRUE(SameBits(x.Vertices, y.Vertices)) << bodyLines.front();
    EXPECT_TRUE(SameBits(x.Normals, y.Normals)) << bodyLines.front();
    EXPECT_TRUE(SameBits(x.TexCoords, y.TexCoords)) << bodyLines.front();
    EXPECT_EQ(x.Faces, y.Faces) << bodyLines.front();
    EXPECT_EQ(x.VertexJoints, y.VertexJoints) << bodyLines.front();
    EXPECT_EQ(x.VertexBones, y.VertexBones) << bodyLines.front();
  }
}

// Number texts of every form the number reader knows, and some it only half knows.
std::vector<std::string> NumberTexts() {
  std::vector<std::string> out = {
      "0",
      "-0",
      "1",
      "-1",
      "0.5",
      ".5",
      "-.5",
      "1.",
      "-",
      ".",
      "",
      "+1",
      "1e5",
      "1E-05",
      "1e",
      "1e+",
      "1E+07",
      "1.234568E+07",
      "1D2",
      "1d-2",
      "2E3x",
      "00012",
      "0012.5000",
      "0.0000000000000000000001234",
      "12345678901234567890",
      "1234567890123456789",
      "1.2345678901234567890123",
      "9007199254740993",
      "9007199254740992",
      "1e22",
      "1e23",
      "1e-22",
      "1e-23",
      "4.9e-324",
      "1e-400",
      "1e400",
      "-1e400",
      "3.4028235E+38",
      "3.4028236E+38",
      "1e-46",
      "1.401298E-45",
      "0.1",
      "0.3333333",
      "123456.7",
      "-9.999999E-05",
      "7)",
      "abc",
      "1,5",
      "0x10",
      "1e99999999",
  };
  // Numbers as the writer writes them, from spread-out float bit patterns.
  uint32_t x = 2463534242u;
  for (int i = 0; i < 3000; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    float f;
    std::memcpy(&f, &x, sizeof f);
    if (std::isfinite(f)) out.push_back(NumberText(f));
  }
  // Decimal texts with 1 to 21 digits and exponents around the exact range.
  for (int digits = 1; digits <= 21; ++digits)
    for (int exponent : {-25, -23, -22, -8, -1, 0, 3, 15, 22, 23, 30})
      for (int point : {0, 1, 3}) {
        std::string t;
        for (int d = 0; d < digits; ++d) {
          x = x * 1664525u + 1013904223u;
          t.push_back(static_cast<char>('0' + (x >> 24) % 10));
          if (d + 1 == point && d + 1 < digits) t.push_back('.');
        }
        out.push_back(t + "E" + std::to_string(exponent));
        out.push_back("-" + t);
      }
  return out;
}

std::vector<std::string> IndexTexts() {
  return {"1",      "0",      "-0",     "7",      "-1",  "32767", "-32768", "32768",
          "-32769", "99999",  "100000", "123456", "1.5", "2.5",   "+3",     "007",
          "00007",  "000007", "",       "-",      "1e2", "40000", "1x"};
}

TEST(SampleFastReading, NumbersInVertexNormalAndTextureLinesReadAsTheGeneralWay) {
  const std::vector<std::string> numbers = NumberTexts();
  for (size_t i = 0; i < numbers.size(); ++i) {
    const std::string& a = numbers[i];
    const std::string& b = numbers[(i * 7 + 3) % numbers.size()];
    const std::string& c = numbers[(i * 13 + 5) % numbers.size()];
    ExpectSameBothWays({" v = (" + a + "," + b + "," + c + "),3",
                        " v = (" + a + "," + b + "," + c + ")",
                        " n = (" + c + "," + a + "," + b + ")", " t = (" + b + "," + a + ")"});
  }
}

TEST(SampleFastReading, JointNumbersAndFaceIndicesReadAsTheGeneralWay) {
  for (const std::string& i : IndexTexts()) {
    ExpectSameBothWays({" v = (1,2,3)," + i});
    ExpectSameBothWays({" f = (" + i + ",2,3),(4,5,6),(7,8,9),1"});
    ExpectSameBothWays({" f = (1,2,3),(4,5,6),(7,8," + i + "),2"});
    ExpectSameBothWays({" f = (1,2,3),(4,5,6),(7,8,9)," + i});
  }
}

TEST(SampleFastReading, OddShapesOfMeshLinesReadAsTheGeneralWay) {
  for (const char* line : {" v = (1,2,3),7,8",
                           " v = (1,2,3),",
                           " v = (1,2)",
                           " v = (1,2,3",
                           " v = 1,2,3",
                           " v =",
                           " v",
                           "v=(1,2,3),4",
                           "   V   =   (1,2,3),4",
                           " v = (1,2,3)=5",
                           " v = (1,2,3)}",
                           " v = (1, 2,3)",
                           " n = (1,2,3),4",
                           " t = (1,2,3)",
                           " t = (1)",
                           " t = ()",
                           " T = (1,2)",
                           " f = (1,2,3)",
                           " f = (1,2,3),(4,5,6),(7,8,9),3",
                           " f = (1,2,3),(4,5,6),(7,8,9),1,5",
                           " f = ((1,2,3)),(4,5,6),(7,8,9),1",
                           " F = (1,2,3),(4,5,6),(7,8,9),-1",
                           " x = (1,2,3)",
                           " vv = (1,2,3)",
                           " v = \"(1,2,3)\""})
    ExpectSameBothWays({line});
}

TEST(SampleFastReading, RandomMeshLinesReadAsTheGeneralWay) {
  // Lines made of the characters of mesh lines in any order: the fast way must turn down what
  // it cannot read exactly, and read the rest as the general way does.
  const std::string alphabet = "vtnfVF =(),.-+0123456789EeDd";
  uint32_t x = 7;
  for (int i = 0; i < 20000; ++i) {
    std::string line = i % 2 ? " v = (" : " f = (";
    const int length = 1 + static_cast<int>(x % 40);
    for (int c = 0; c < length; ++c) {
      x = x * 1103515245u + 12345u;
      line.push_back(alphabet[(x >> 16) % alphabet.size()]);
    }
    ExpectSameBothWays({line});
  }
}

TEST(SampleFastReading, EveryLineEndAndAFileWithoutALastLineEnd) {
  for (const char* end : {"\r\n", "\n", "\r"})
    ExpectSameBothWays(
        {" v = (1.5,-2,0.25),12", " t = (0.5,1)", " n = (0,0,1)", " f = (1,1,1),(1,1,1),(1,1,1),1"},
        end);
  const Outcome a = ReadAll("skin \"s\"\r\n{\r\n v = (1,2,3),4");
  const Outcome b = ReadAll("skin \"s\"\r\n{\r\n v = (1,2,3),4 ");
  ASSERT_EQ(a.Read.MeshCount(), 1);
  EXPECT_TRUE(SameBits(a.Read.Meshes[1].Vertices, b.Read.Meshes[1].Vertices));
  EXPECT_EQ(a.Read.Meshes[1].VertexJoints, b.Read.Meshes[1].VertexJoints);
}

TEST(SampleFastReading, ListsStillStopAtTheFormatsLimitWithTheLineNumber) {
  std::string text = "mesh \"big\"\r\n{\r\n";
  for (int i = 0; i < 32768; ++i) text += " v = (0,0,0)\r\n";
  const Outcome o = ReadAll(text);
  ASSERT_TRUE(o.Error.has_value());
  EXPECT_NE(o.Error->find("Line 32770"), std::string::npos) << *o.Error;
  EXPECT_EQ(o.Read.Meshes[1].VertexCount(), 32767);
}

// Records every display update with its position, and the position the reporter was left at.
class Display : public Reporter {
 public:
  std::vector<std::pair<int32_t, std::string>> Shown;

 protected:
  void OnLogLine(std::string_view) override {}
  void OnShowLog() override {}
  void OnProgress(int32_t value, float, const std::string& text) override {
    Shown.emplace_back(value, text);
  }
};

// The loader's progress rule done literally: after every line, the bytes read so far cut down to 128.
void LiteralProgress(const std::string& text, Reporter& report) {
  size_t pos = 0;
  int32_t shown = -1;
  while (pos < text.size()) {
    size_t end = pos;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    pos = end;
    if (pos < text.size())
      pos += text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
    const int32_t done = static_cast<int32_t>(pos & ~size_t{127});
    if (done != shown) report.SetProgress(shown = done);
  }
}

TEST(SampleFastReading, ProgressShowsWhatALineByLineUpdateShows) {
  std::string sample, error;
  ASSERT_TRUE(ReadWholeFile(KAV_SAMPLES "/raptor.vhm", sample, error)) << error;
  std::string longLines = "mesh \"m\"\r\n{\r\n";
  for (int i = 0; i < 40; ++i)
    longLines += " v = (1,2,3)" + std::string(static_cast<size_t>(i * 97 % 3001), ' ') + "\r\n";
  longLines += "}\r\n";
  std::string tiny = "mesh \"m\"\r\n{\r\n v = (1,2,3)\r\n}\r\n";
  for (const std::string* text : {&sample, &longLines, &tiny})
    for (int32_t maximum :
         {static_cast<int32_t>(text->size()), 1, 1000, static_cast<int32_t>(text->size() / 3),
          static_cast<int32_t>(text->size() * 2)}) {
      Display paced, literal;
      paced.StartProgress(maximum);
      literal.StartProgress(maximum);
      Model model;
      ReadVhmText(model, *text, &paced);
      LiteralProgress(*text, literal);
      EXPECT_EQ(paced.Shown, literal.Shown) << text->size() << " bytes, maximum " << maximum;
      EXPECT_EQ(paced.ProgressValue(), literal.ProgressValue());
    }
}

}  // namespace
}  // namespace kav
