/*
 * Feeds short hand-written VHM texts and a fixture file to the reader and checks which records the
 * Model then holds. Tests of plain content go through ReadText; those about failures or cut files
 * call ReadVhmText on their own Model, because the records read before the end stay in it. Record
 * lists and the indices into them count from 1, and 0 stands for none. A file triple (a,b,c)
 * arrives as Vec3{a,c,-b}, so (1,2,3) is expected as {1,3,-2}. Where whole models are compared,
 * both are written with VhmText and the texts are compared.
 */
#include "model/vhm_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <tuple>

#include "model/vhm_writer.h"
#include "tests/support/model_text.h"

namespace kav {
namespace {

using test::CrLf;
using test::ReadText;

// Puts the brace lines around body and ends the last body line. A body of several lines must bring
// its own "\r\n" between them.
std::string OneBlock(const char* header, const char* body) {
  return std::string(header) + "\r\n{\r\n" + body + "\r\n}\r\n";
}

TEST(VhmReader, VertexLinesInMeshAndSkinBlocks) {
  Model m =
      ReadText(OneBlock("mesh \"a\"", " v = (1,2,3)") + OneBlock("skin \"b\"", " v = (1,2,3)") +
               OneBlock("skin \"c\"", " v = (1.5,-2,0.25),12"));
  ASSERT_EQ(m.MeshCount(), 3);
  EXPECT_EQ(m.Meshes[1].Vertices[1], (Vec3{1, 3, -2}));
  EXPECT_FALSE(m.Meshes[1].IsSkin);
  // A mesh block gets no bone list at all, while a skin block gets an entry for each vertex, 0
  // when the line names no joint.
  EXPECT_TRUE(m.Meshes[1].VertexBones.Empty());
  EXPECT_EQ(m.Meshes[2].Vertices[1], (Vec3{1, 3, -2}));
  EXPECT_EQ(m.Meshes[2].VertexJoints[1], 0);
  EXPECT_EQ(m.Meshes[2].VertexBones[1], 0);
  EXPECT_EQ(m.Meshes[3].Vertices[1], (Vec3{1.5f, 0.25f, 2}));
  EXPECT_EQ(m.Meshes[3].VertexJoints[1], 12);
}

TEST(VhmReader, KeysIgnoreCaseAndBlanksOutsideQuotes) {
  Model m = ReadText(OneBlock("material \"hide\"", "   Colormap    =    \"my file.bmp\"  "));
  ASSERT_EQ(m.MaterialCount(), 1);
  // The key matches despite its capital and the padding around it; the blank between the quotes
  // belongs to the value and stays.
  EXPECT_EQ(m.Materials[1].ColorMap, "my file.bmp");
}

TEST(VhmReader, FaceLists) {
  Model m = ReadText(
      OneBlock("mesh \"a\"",
               " m = \"x\"\r\n f = (1,2,3)\r\n f = (1,2,3),(4,5,6),(7,8,9),1\r\n"
               " f = (1,2,3),(4,5,6),(7,8,9),2\r\n f = (2.5,3.5,-1),(1,1,1),(1,1,1),1,99"));
  const Mesh& mesh = m.Meshes[1];
  ASSERT_EQ(mesh.FaceCount(), 4);
  EXPECT_EQ(mesh.Faces[1].VertexIndex, (std::array<int16_t, 3>{1, 2, 3}));
  // A line with only the vertex triple is a complete face: the other two triples and the material
  // reference stay 0.
  EXPECT_EQ(mesh.Faces[1].TexCoordIndex, (std::array<int16_t, 3>{0, 0, 0}));
  EXPECT_EQ(mesh.Faces[1].MaterialRefIndex, 0);
  // The file gives vertex, texture coordinate, normal.
  EXPECT_EQ(mesh.Faces[2].TexCoordIndex, (std::array<int16_t, 3>{4, 5, 6}));
  EXPECT_EQ(mesh.Faces[2].NormalIndex, (std::array<int16_t, 3>{7, 8, 9}));
  EXPECT_EQ(mesh.Faces[2].MaterialRefIndex, 1);
  EXPECT_EQ(mesh.Faces[3].MaterialRefIndex, 0) << "reference beyond the m lines read so far";
  // Indices may be written as fractions: 2.5 becomes 2 and 3.5 becomes 4. The surplus 99 after the
  // material reference does not make the line fail.
  EXPECT_EQ(mesh.Faces[4].VertexIndex, (std::array<int16_t, 3>{2, 4, -1})) << "halves to even";
}

TEST(VhmReader, OverflowingIndexFailsWithTheLineNumber) {
  // Each line puts one number outside the int16_t range in a different place or form: in a full or
  // a short face line, just below -32768, with an exponent, and as the material reference.
  for (const char* line :
       {" f = (1,2,40000),(1,2,3),(1,2,3),1", " f = (1,2,99999),(1,2,3),(1,2,3),1",
        " f = (1,2,-32769)", " f = (1,2,1e9)", " f = (1,2,3),(1,2,3),(1,2,3),70000"}) {
    Model m;
    try {
      ReadVhmText(m, CrLf({"mesh \"a\"", "{", " v = (0,0,0)", line, "}"}), nullptr);
      ADD_FAILURE() << "no failure for " << line;
    } catch (const FormatError& e) {
      EXPECT_NE(e.Description.find("Line 4"), std::string::npos) << e.Description;
    }
    ASSERT_EQ(m.MeshCount(), 1) << "records read before the failure stay";
    EXPECT_EQ(m.Meshes[1].VertexCount(), 1);
  }
  // Both ends of the int16_t range are still accepted; only the first value beyond them fails.
  Model ok = ReadText(CrLf({"mesh \"a\"", "{", " f = (-32768,32767,0)", "}"}));
  EXPECT_EQ(ok.Meshes[1].Faces[1].VertexIndex, (std::array<int16_t, 3>{-32768, 32767, 0}));
}

TEST(VhmReader, JointNumberNeedsExactlyFourPieces) {
  // The line is split at its commas, so "(1,2,3),7" has four pieces and gives joint 7. With ",7,8"
  // there are five, and the 7 is dropped rather than used. A trailing comma without a number also
  // leaves the joint at 0.
  Model m = ReadText(
      CrLf({"skin \"s\"", "{", " v = (1,2,3),7", " v = (1,2,3),7,8", " v = (1,2,3),", "}"}));
  EXPECT_EQ(m.Meshes[1].VertexJoints[1], 7);
  EXPECT_EQ(m.Meshes[1].VertexJoints[2], 0);
  EXPECT_EQ(m.Meshes[1].VertexJoints[3], 0);
  EXPECT_THROW(ReadText(CrLf({"skin \"s\"", "{", " v = (1,2,3),40000", "}"})), FormatError);
}

TEST(VhmReader, ShortTripleFails) {
  for (const char* line : {" position = (", " position =", " t = 5"}) {
    // Texture coordinates belong to a mesh and positions to a bone. Under the wrong header the key
    // would not be one the block reads, and the short triple would never be parsed.
    const char* header = line[1] == 't' ? "mesh \"m\"" : "bone \"b01\"";
    EXPECT_THROW(ReadText(CrLf({header, "{", line, "}"})), FormatError) << line;
  }
}

TEST(VhmReader, ScaleNumbersAndClosingBraceOnAKeyLine) {
  // A scale takes the number its text starts with: "2.5cm" gives 2.5, and "abc", which starts with
  // none, gives 0 instead of a failure.
  Model m = ReadText(
      CrLf({"instance \"i\"", "{", " scale = 2.5cm", "}", "instance \"j\"", "{", " scale = abc",
            "}", "instance \"k\"", "{", " scale = 1 }", " scale = 9", "}"}));
  ASSERT_EQ(m.InstanceCount(), 3);
  EXPECT_FLOAT_EQ(m.Instances[1].Scale, 2.5f);
  EXPECT_FLOAT_EQ(m.Instances[2].Scale, 0.0f);
  // The block ended with " scale = 1 }": the next line is outside and is no key line.
  EXPECT_FLOAT_EQ(m.Instances[3].Scale, 1.0f);
}

TEST(VhmReader, HeaderNames) {
  Model m = ReadText(CrLf({"mesh my part", "{", "}", "mesh  \"two\"", "{", "}", "MESH \"up\" {",
                           " v = (1,1,1)", "}", "material", "{", "}"}));
  ASSERT_EQ(m.MeshCount(), 3);
  // Without quotes the name ends at the next blank, so "my part" gives "my". In the second header
  // two spaces follow the keyword, and the name comes out empty.
  EXPECT_EQ(m.Meshes[1].Name, "my");
  EXPECT_EQ(m.Meshes[2].Name, "");
  EXPECT_EQ(m.Meshes[3].Name, "up");
  EXPECT_EQ(m.Meshes[3].VertexCount(), 1) << "a brace on the header line opens the block";
  EXPECT_EQ(m.Materials[1].Name, "");
}

TEST(VhmReader, UnknownBlocksAndStrayLinesAreSkipped) {
  // The vertex lines outside mesh "a" carry other coordinates and sit under no header, an unknown
  // keyword and stray words. If one of these blocks were not skipped as a whole, its line would
  // raise the vertex count above 1.
  Model m = ReadText(CrLf({"{", " v = (5,5,5)", "}", "mesh \"a\"", "{", " v = (1,1,1)", "}",
                           "camera \"c\"", "{", " v = (2,2,2)", " position = (1,1,1)", "}",
                           "stray words here", "{", " v = (3,3,3)", "}"}));
  ASSERT_EQ(m.MeshCount(), 1);
  EXPECT_EQ(m.Meshes[1].VertexCount(), 1);
}

TEST(VhmReader, BoneKeepsOtherLinesVerbatim) {
  Model m = ReadText(CrLf({"bone \"Jaw05\"", "{", " position = (1,2,3)", "  parent = \"Head04\"",
                           "\tweight =  1 ", "", "   ", " rotation = (0,0,0) }"}));
  ASSERT_EQ(m.BoneCount(), 1);
  // Lines with unknown keys keep their indentation and trailing blanks, and each is ended with
  // "\r\n". The empty line and the one of spaces are dropped, and position and rotation go to
  // their own fields.
  EXPECT_EQ(m.Bones[1].ExtraLines, "  parent = \"Head04\"\r\n\tweight =  1 \r\n");
  EXPECT_EQ(m.Bones[1].Position, (Vec3{1, 3, -2}));
}

TEST(VhmReader, AcceptsEveryLineEnd) {
  const std::string lf = "mesh \"a\"\n{\n v = (1,2,3)\n}\n";
  const std::string cr = "mesh \"a\"\r{\r v = (1,2,3)\r}\r";
  // Here "\r\n", "\n" and "\r" follow one another in one text, and the closing brace has no line
  // end at all.
  const std::string mixed = "mesh \"a\"\r\n{\n v = (1,2,3)\r}";
  for (const std::string& text : {lf, cr, mixed}) {
    Model m = ReadText(text);
    ASSERT_EQ(m.MeshCount(), 1);
    EXPECT_EQ(m.Meshes[1].VertexCount(), 1);
  }
}

TEST(VhmReader, BytesAbove127StayUnchanged) {
  // A hex escape takes in as many hex digits as follow it, so the two letters after \xe4 are
  // written as escapes too; as plain letters they would become part of that number.
  const std::string name = "Sch\xe4\x64\x65l\xff";
  Model m = ReadText("bone \"" + name + "\"\r\n{\r\n}\r\n");
  EXPECT_EQ(m.Bones[1].Name, name);
}

TEST(VhmReader, GarbageNeverCrashes) {
  // Binary noise, NUL bytes, unbalanced braces and quotes: skipped or reported, never a crash.
  std::string noise;
  // A fixed start value and unsigned arithmetic that wraps at 32 bits give the same noise on every
  // run, so a failure can be repeated.
  uint32_t x = 12345;
  for (int i = 0; i < 20000; ++i) {
    x = x * 1103515245u + 12345u;
    const char alphabet[] = "{}()=,\"\r\n vfmtnskinbone.-0123456789Ee\0\xff";
    // The upper bits choose the character because the low bits of such a generator repeat after a
    // few steps. The array size minus its terminator is used, not a string length, which would
    // stop at the NUL inside the alphabet.
    noise.push_back(alphabet[(x >> 16) % (sizeof alphabet - 1)]);
  }
  for (size_t cut : {noise.size(), size_t(1), size_t(777), size_t(5000)}) {
    Model m;
    try {
      ReadVhmText(m, std::string_view(noise).substr(0, cut), nullptr);
    } catch (const FormatError&) {
    }
    // Runs after a failed read too, so it has to cope with a model that stops in the middle of a
    // block.
    ResolveModel(m);
    // Whatever was read is self-consistent: skins own one bone entry per vertex, and the
    // skin and shadow indices name meshes that exist.
    for (const Mesh& mesh : m.Meshes) {
      if (mesh.IsSkin) {
        EXPECT_EQ(mesh.VertexBones.Count(), mesh.VertexCount());
      }
    }
    EXPECT_TRUE(m.SkinMesh == 0 || m.IsValidMesh(m.SkinMesh));
    EXPECT_TRUE(m.ShadowMesh == 0 || m.IsValidMesh(m.ShadowMesh));
  }
}

TEST(VhmReader, ListsLongerThanTheFormatAllowsFail) {
  std::string text = "mesh \"big\"\r\n{\r\n";
  // One line more than the 32767 that an int16_t index can reach.
  for (int i = 0; i < 32768; ++i) text += " t = (0,0)\r\n";
  text += "}\r\n";
  Model m;
  try {
    ReadVhmText(m, text, nullptr);
    ADD_FAILURE() << "a 32768th texture coordinate was accepted";
  } catch (const FormatError& e) {
    EXPECT_NE(e.Description.find("32767"), std::string::npos) << e.Description;
  }
  // The failure comes at the line that is too many; the full list before it is kept.
  EXPECT_EQ(m.Meshes[1].TexCoordCount(), 32767);
}

std::string FixtureText() {
  // Binary mode keeps the "\r\n" line ends, which later tests search for and cut at.
  std::ifstream in(KAV_FIXTURES "/worked_example.vhm", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReplacedEverywhere(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text. A replacement may contain from itself, as
  // "\r\n\t\r\n{\r\n" contains "\r\n{\r\n", and searching from the same place again would never
  // end. For the same reason from must not be empty.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

TEST(VhmReader, TabsAreBlanksOnHeaderAndBraceLines) {
  const std::string plain = FixtureText();
  const std::string expected = VhmText(ReadText(plain));
  // Makes sure the fixture was really read: two empty models would also give equal texts, and the
  // comparisons below would prove nothing.
  ASSERT_NE(expected.find(" f = (1,2,3),(1,2,3),(1,1,1),1"), std::string::npos);
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"\r\n{\r\n", "\r\n\t{\r\n"},
           {"\r\n{\r\n", "\r\n{\t\r\n"},
           {"\r\n{\r\n", "\r\n \t {\t \r\n"},
           {"\r\n{\r\n", "\r\n\t\r\n{\r\n"},  // a tab-only line between header and brace
           {"\r\n{\r\n", "\t{\r\n"},          // the brace at the end of the header line
           {"\"\r\n", "\"\t\r\n"},            // a tab after the name
           {"\r\n}\r\n", "\r\n\t}\t\r\n"},
           {"skin \"", "skin\t\""},
           {"\r\nmaterial \"", "\r\n\tmaterial \""},
       }) {
    const std::string text = ReplacedEverywhere(plain, from, to);
    EXPECT_EQ(VhmText(ReadText(text)), expected) << text;
  }
  // An unknown keyword still skips its block, whatever blanks surround it.
  Model m = ReadText(CrLf(
      {"mesh \"a\"", "{", " v = (1,1,1)", "}", "\tcamera\t\"c\"", "\t{", " v = (2,2,2)", "}"}));
  EXPECT_EQ(m.Meshes[1].VertexCount(), 1);
}

TEST(VhmReader, SummaryTellsAWholeTextFromACutOrEmptyOne) {
  const std::string plain = FixtureText();
  auto cutAfter = [&](const std::string& marker) {
    // The marker must occur in the fixture. Otherwise npos plus its length wraps around to a small
    // number, and the case would test a meaningless short text.
    return plain.substr(0, plain.find(marker) + marker.size());
  };
  const std::string missing = "; the rest of the model is missing.";
  const std::string none = "The file holds no model blocks.";
  // Pairs a text with the message expected for it. An empty message means complete, which a file
  // with nothing but fileinfo also is. A cut block is named by its keyword in lower case and the
  // line of its header, even if the keyword is unknown. The binary case gives its length, 18,
  // because it contains NUL bytes at which a plain C string would end.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {plain, ""},
      {CrLf({"fileinfo", "{", " formatversion = 1.0.2", "}"}), ""},
      {plain.substr(0, plain.size() - 4), ""},  // the last brace line is there, unended
      {cutAfter(" v = (1,0,0),1\r\n"),
       "The file ends inside the block of skin \"Raptor\" that starts on line 17" + missing},
      {cutAfter(" v = (1,0"),
       "The file ends inside the block of skin \"Raptor\" that starts on line 17" + missing},
      {cutAfter("bone \"Bone01\"\r\n{"),
       "The file ends inside the block of bone \"Bone01\" that starts on line 11" + missing},
      {CrLf({"MESH \"up\" {", " v = (1,1,1)"}),
       "The file ends inside the block of mesh \"up\" that starts on line 1" + missing},
      {CrLf({"fileinfo", "", "{", " formatversion = 1.0.2"}),
       "The file ends inside the block of fileinfo \"\" that starts on line 1" + missing},
      {CrLf({"mesh \"a\"", "{", "}", "camera \"c\"", "{", " v = (2,2,2)"}),
       "The file ends inside the block of camera \"c\" that starts on line 4" + missing},
      {"", none},
      {"\r\n\r\n  \r\n", none},
      {"Shopping list\r\nbread\r\nmilk\n", none},
      {CrLf({"camera \"c\"", "{", " v = (1,1,1)", "}"}), none},
      {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR{\xff", 18), none},
  };
  for (const auto& [text, message] : cases) {
    Model m;
    EXPECT_EQ(IncompleteFileText(ReadVhmText(m, text, nullptr)), message) << text;
  }
  // What was read before the cut is kept.
  Model m = ReadText(cutAfter(" v = (1,0,0),1\r\n"));
  ASSERT_EQ(m.MeshCount(), 1);
  EXPECT_EQ(m.Meshes[1].VertexCount(), 2);
  EXPECT_EQ(m.Bones[1].Position, (Vec3{0, 1.5f, 0}));
}

TEST(VhmReader, ALineCutInTheMiddleIsNotReadAtAll) {
  const std::string plain = FixtureText();
  auto upTo = [&](const std::string& marker, size_t extra) {
    // With extra 0 the text ends just before the marker; otherwise it ends that many characters
    // into the marked line.
    return plain.substr(0, plain.find(marker) + extra);
  };
  // Each cut line would fail or give a shortened number; the model is the one that ends just
  // before that line, and the file is reported as cut.
  for (const auto& [marker, extra] : std::vector<std::pair<std::string, size_t>>{
           {" position = (0,0,1.5)", 12},  // " position = "
           {" position = (0,0,1.5)", 18},  // " position = (0,0,1", 1.5 cut to 1
           {" v = (1,0,0),1", 9},          // " v = (1,0"
           {" f = (1,2,3)", 10},
       }) {
    Model cut, before;
    const std::string message = IncompleteFileText(ReadVhmText(cut, upTo(marker, extra), nullptr));
    ReadVhmText(before, upTo(marker, 0), nullptr);
    EXPECT_NE(message.find("The file ends inside the block"), std::string::npos) << marker;
    EXPECT_EQ(VhmText(cut), VhmText(before)) << upTo(marker, extra);
  }
  // A closing brace on the unended last line still closes its block.
  Model closed;
  EXPECT_EQ(IncompleteFileText(ReadVhmText(closed, plain.substr(0, plain.size() - 2), nullptr)),
            "");
}

TEST(VhmReader, AByteOrderMarkBeforeTheFirstLineIsNoPartOfIt) {
  const std::string plain = FixtureText();
  EXPECT_EQ(VhmText(ReadText("\xEF\xBB\xBF" + plain)), VhmText(ReadText(plain)));
  // A file that starts with its first block, as a text editor saves it.
  const std::string fromMaterial = plain.substr(plain.find("material"));
  Model m = ReadText("\xEF\xBB\xBF" + fromMaterial);
  ASSERT_EQ(m.MaterialCount(), 1);
  EXPECT_EQ(m.Materials[1].Name, "hide");
}

TEST(VhmReader, NumbersBeyondTheFloatRangeFailWithTheLineNumber) {
  // Header, offending line, and the number as the message must quote it: with its own exponent
  // letter and sign, but without surrounding blanks or a unit such as "cm".
  const std::vector<std::tuple<const char*, const char*, std::string>> cases = {
      {"mesh \"m\"", " v = (1,2,1E39)", "1E39"},
      {"mesh \"m\"", " v = ( 1E39 , 2 , 3 )", "1E39"},
      {"skin \"m\"", " v = (1,2,3.4028236E38),1", "3.4028236E38"},
      {"mesh \"m\"", " t = (0,-1e39)", "-1e39"},
      {"mesh \"m\"", " n = (1e400,0,0)", "1e400"},
      {"bone \"b\"", " position = (0,+5D38,0)", "+5D38"},
      {"instance \"i\"", " scale = 1E39cm", "1E39"},
      // A number longer than 40 characters is quoted as its first 40 and "...".
      {"instance \"i\"", " rotation = (0,0,99999999999999999999999999999999999999999)",
       "9999999999999999999999999999999999999999..."},
  };
  for (const auto& [header, line, number] : cases) {
    Model m;
    try {
      ReadVhmText(m, CrLf({"bone \"first\"", "{", "}", header, "{", line, "}"}), nullptr);
      ADD_FAILURE() << "no failure for " << line;
    } catch (const FormatError& e) {
      EXPECT_EQ(e.Description,
                "Line 6: the number \"" + number + "\" lies outside the range of a 32-bit float");
    }
    // The record is added when its block opens, so a bone whose position fails still counts beside
    // "first".
    EXPECT_EQ(m.BoneCount(), std::string(header).starts_with("bone") ? 2 : 1);
  }
  // The edges of the range, and numbers too small for a float, read as before.
  Model m = ReadText(CrLf({"mesh \"m\"", "{", " v = (3.4028235E38,-3.402823E+38,1E-50)",
                           " t = (1.401298E-45,0)", "}"}));
  // 3.4028235E38 lies slightly above the largest float but rounds to it, whereas 3.4028236E38 in
  // the cases above is already too far away.
  EXPECT_EQ(m.Meshes[1].Vertices[1].x, std::numeric_limits<float>::max());
  EXPECT_EQ(m.Meshes[1].Vertices[1].y, 0.0f);
  EXPECT_EQ(m.Meshes[1].Vertices[1].z, 3.402823E+38f);
  EXPECT_EQ(m.Meshes[1].TexCoords[1].u, std::numeric_limits<float>::denorm_min());
}

}  // namespace
}  // namespace kav
