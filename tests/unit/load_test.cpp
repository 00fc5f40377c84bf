#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "model/vhm_reader.h"
#include "tests/support/fakes.h"
#include "tests/support/model_text.h"
#include "weights/skin_select.h"

namespace kav {
namespace {

namespace fs = std::filesystem;
using test::CrLf;

// Stands in for the real texture loader: it notes the paths it is given and decodes nothing, so
// the one-byte files the tests write are enough as textures.
class RecordingTextures : public TextureLoader {
 public:
  // The colour map's path comes first, the opacity map's second; the second is empty when the
  // material has none.
  std::vector<std::pair<std::string, std::string>> Calls;
  int16_t LoadTexture(const std::string& c, const std::string& o) override {
    Calls.emplace_back(c, o);
    // The id is the number of calls so far, so the first texture gets 1 and 0 stays free to mean
    // no texture.
    return static_cast<int16_t>(Calls.size());
  }
  void ClearTextures() override { Calls.clear(); }
};

// Gives each test a fresh model, edit state and recorders, plus an empty folder that is removed
// afterwards.
class LoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kav_load_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was broken off may have left a folder of this name, and its files could satisfy a
    // lookup that ought to fail.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The name may hold subfolders, as in "skins/Hide.BMP"; they are created first. Binary mode
  // keeps the line ends exactly as the test wrote them, which the tests on CR, LF and CR LF rely
  // on.
  std::string Write(const std::string& name, const std::string& text) {
    fs::path p = dir_ / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }

  bool Load(const std::string& path) {
    return LoadVHM(model, path, LoadServices{report, ui, textures, selection});
  }

  fs::path dir_;
  Model model;
  EditState edit;
  test::ScriptedUi ui;
  test::RecordingReporter report;
  RecordingTextures textures;
  // Stands after model, edit and ui because it is built from them, and members are initialised in
  // the order of their declaration.
  MeshSelection selection{model, edit, ui};
};

TEST_F(LoadTest, WorkedExampleResolvesSkinBonesAndNormals) {
  ASSERT_TRUE(Load(KAV_FIXTURES "/worked_example.vhm"));
  EXPECT_TRUE(ui.Messages.empty());
  EXPECT_EQ(model.SkinMesh, 1);
  EXPECT_EQ(model.ShadowMesh, 0);
  EXPECT_EQ(model.Bones[1].Position, (Vec3{0, 1.5f, 0}));
  const Mesh& skin = model.Meshes[1];
  EXPECT_EQ(skin.Vertices[3], (Vec3{0, 0, -1}));
  EXPECT_EQ(skin.Normals[1], (Vec3{0, 1, 0}));
  // Vertices 1 and 2 belong to bone 1; the 0 marks vertex 3 as having no bone.
  EXPECT_EQ(skin.VertexBones.Raw(), (std::vector<int16_t>{1, 1, 0}));
  EXPECT_EQ(skin.MaterialRefs[1].MaterialIndex, 1);
  // hide.bmp is not next to the fixture: logged, no texture.
  EXPECT_EQ(report.Lines, (std::vector<std::string>{"Texture \"hide.bmp\" not found."}));
  EXPECT_EQ(model.Materials[1].TextureId, 0);
  // The order of the steps is part of the check: textures come before the bones and meshes are
  // verified. "Ready..." appears twice, once after reading and once at the very end.
  EXPECT_EQ(report.Statuses,
            (std::vector<std::string>{"toolhelp=Loading geometry...", "toolhelp=Loading textures...",
                                      "toolhelp=Ready...", "toolhelp=Verifying shadow bones...",
                                      "toolhelp=Verifying meshes...", "toolhelp=Ready..."}));
  EXPECT_EQ(report.ProgressTexts.back(), "100%");
  EXPECT_FALSE(report.ProgressVisible());
}

TEST_F(LoadTest, FileInfoOnlyAndSinglePlainMesh) {
  ASSERT_TRUE(Load(Write("info.vhm", CrLf({"fileinfo", "{", " formatversion = \"1.0.2\"", "}"}))));
  // The quotation marks are kept as part of the value.
  EXPECT_EQ(model.FormatVersion, "\"1.0.2\"");
  EXPECT_EQ(model.MeshCount(), 0);
  EXPECT_EQ(model.SkinMesh, 0);

  // One plain mesh becomes the skin, every vertex unassigned; it has no instance: the message.
  ASSERT_TRUE(Load(Write("plain.vhm", CrLf({"mesh \"Body\"", "{", " v = (0,0,0)", " v = (1,0,0)", "}"}))));
  EXPECT_EQ(model.SkinMesh, 1);
  EXPECT_TRUE(model.Meshes[1].IsSkin);
  EXPECT_EQ(model.Meshes[1].VertexBones.Raw(), (std::vector<int16_t>{0, 0}));
  // Both loads share the recorder, so a count of 1 also shows that the file with nothing but a
  // fileinfo block raised no box.
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text,
            "No instance with the name \"Body\" found.\nPlease rename the skin to match the instance name.");
  EXPECT_EQ(ui.Messages[0].Icon, MsgIcon::Exclamation);
}

TEST_F(LoadTest, SkinsShadowsAndJointMatching) {
  // Bones 1 to 4 have joints 5, 5, 3 and 0, and only bone 3 is a shadow bone, by its "$J$" prefix.
  // Joint numbers overlap between the two kinds on purpose: joint 3 must stay unmatched in a plain
  // skin and joint 5 in the shadow skin.
  ASSERT_TRUE(Load(Write(
      "m.vhm", CrLf({"bone \"A05\"", "{", "}", "bone \"B05\"", "{", "}", "bone \"$J$Bone03\"", "{",
                     "}", "bone \"Jaw\"", "{", "}", "skin \"First\"", "{", " v = (0,0,0),5", "}",
                     "skin \"Second\"", "{", " v = (0,0,0),5", " v = (0,0,0),3", " v = (0,0,0),0",
                     "}", "skin \"$Raptor\"", "{", " v = (0,0,0),3", " v = (0,0,0),5", "}",
                     "mesh \"$Head\"", "{", "}", "instance \"Second\"", "{", " mesh = \"Second\"",
                     " position = (1,2,3)", " scale = 4", "}", "instance \"$Raptor\"", "{",
                     " mesh = \"$Raptor\"", " scale = 1", "}"}))));
  EXPECT_TRUE(model.Bones[3].IsShadow);
  EXPECT_FALSE(model.Bones[1].IsShadow);
  EXPECT_EQ(model.SkinMesh, 2) << "the later skin wins";
  // The shadow skin comes after "Second" in the file but does not displace it: the "$" sends it to
  // ShadowMesh instead.
  EXPECT_EQ(model.ShadowMesh, 3);
  // Both skins were matched against skin bones; the last bone with joint 5 wins.
  EXPECT_EQ(model.Meshes[1].VertexBones.Raw(), (std::vector<int16_t>{2}));
  // "Jaw" has joint number 0: a vertex with joint 0 goes to it.
  EXPECT_EQ(model.Meshes[2].VertexBones.Raw(), (std::vector<int16_t>{2, 0, 4}));
  // The shadow skin matches shadow bones only.
  EXPECT_EQ(model.Meshes[3].VertexBones.Raw(), (std::vector<int16_t>{3, 0}));
  // A "$" at the start of the name does not make a plain mesh a skin. Nor is this mesh promoted as
  // a lone mesh would be, since the file has skins already.
  EXPECT_FALSE(model.Meshes[4].IsSkin);
  // The position (1,2,3) of the instance named like the skin is undone and its axes are swapped:
  // (x,y,z) becomes (-x,-z,y), here (-1,-3,2).
  EXPECT_EQ(edit.SkinOffset, (Vec3{-1, -3, 2}));
  // The view takes the inverse of the instance's scale, 1 / 4. The scale of 1 on the "$Raptor"
  // instance would show up here if the shadow's instance were used.
  EXPECT_FLOAT_EQ(edit.SkinScale, 0.25f);
  EXPECT_TRUE(ui.Messages.empty());
}

// Files that wrote a bone's joint number as the fraction its name reads as ("Spine.7" as 0.7).
TEST_F(LoadTest, FractionalJointNumbersReadBackOntoTheirBonesUnlessAWholeOneOwnsTheNumber) {
  ASSERT_TRUE(Load(Write("m.vhm", CrLf({"bone \"Arm.4\"",
                                        "{",
                                        "}",
                                        "bone \"Root\"",
                                        "{",
                                        "}",
                                        "bone \"Spine.7\"",
                                        "{",
                                        "}",
                                        "bone \"$J$Spine.1\"",
                                        "{",
                                        "}",
                                        "skin \"Raptor\"",
                                        "{",
                                        " v = (0,0,0),0.7",
                                        " v = (0,0,0),0.4",
                                        " v = (0,0,0),0",
                                        "}",
                                        "skin \"$Raptor\"",
                                        "{",
                                        " v = (0,0,0),0.1",
                                        "}"}))));
  // 0.7 reads as 1, which only Spine.7 carries. 0.4 reads as 0, as "Arm.4" does, but "Root"
  // carries 0 as written: its vertices stay with it, as they always did.
  EXPECT_EQ(model.Meshes[1].VertexBones.Raw(), (std::vector<int16_t>{3, 2, 2}));
  // 0.1 reads as 0 and goes to "$J$Spine.1". "Root" owns the whole number 0, but it is no shadow
  // bone and so does not compete for the shadow skin's vertices.
  EXPECT_EQ(model.Meshes[2].VertexBones.Raw(), (std::vector<int16_t>{4}));
}

TEST_F(LoadTest, MaterialNamesMatchExactlyAndTheLastWins) {
  ASSERT_TRUE(Load(Write("m.vhm", CrLf({"material \"hide\"", "{", "}", "material \"hide\"", "{", "}",
                                        "mesh \"x\"", "{", " m = \"hide\"", " m = \"Hide\"", "}"}))));
  // Two materials are named "hide" and the second is taken. "Hide" differs in case and resolves to
  // 0, unlike texture file names, which are matched in either case.
  EXPECT_EQ(model.Meshes[1].MaterialRefs[1].MaterialIndex, 2);
  EXPECT_EQ(model.Meshes[1].MaterialRefs[2].MaterialIndex, 0);
}

TEST_F(LoadTest, SecondLoadAppendsAndMatchesEarlierBones) {
  ASSERT_TRUE(Load(Write("preset.vhm", CrLf({"bone \"Hip01\"", "{", "}", "bone \"Leg02\"", "{", "}",
                                             "instance \"Body\"", "{", " mesh = \"Body\"",
                                             " scale = 2", "}"}))));
  ASSERT_TRUE(Load(Write("skin.vhm", CrLf({"skin \"Body\"", "{", " v = (0,0,0),2", " v = (0,0,0),1",
                                           "}"}))));
  EXPECT_EQ(model.BoneCount(), 2);
  // The vertices ask for joints 2 and 1, which exist only as bones of the first file, so matching
  // has to run over the whole model and not just over the records just read.
  EXPECT_EQ(model.Meshes[1].VertexBones.Raw(), (std::vector<int16_t>{2, 1}));
  // The instance also comes from the first file: its scale of 2 gives 1 / 2 for a skin that
  // arrives with the second.
  EXPECT_FLOAT_EQ(edit.SkinScale, 0.5f);
}

TEST_F(LoadTest, TexturesAreFoundAsWrittenOrInTheModelFolder) {
  Write("skins/Hide.BMP", "x");
  Write("scales.bmp", "x");
  Write("alpha.bmp", "x");
  std::string path = Write(
      "m.vhm", CrLf({"material \"a\"", "{", " colormap = \"C:\\old\\skins\\scales.bmp\"",
                     " opacitymap = \"alpha.bmp\"", " bumpmap = \"bump.bmp\"", "}",
                     "material \"b\"", "{", " colormap = \"missing.bmp\"", "}", "material \"c\"",
                     "{", " opacitymap = \"alpha.bmp\"", "}", "material \"d\"", "{",
                     " colormap = \"" + (dir_ / "skins\\hide.bmp").string() + "\"", "}"}));
  // Materials refer to textures relative to the model, which is how the folder fallback works;
  // a relative path as written is resolved against the working folder.
  ASSERT_TRUE(Load(path));
  // Only materials "a" and "d" reach the loader: the colour map of "b" does not exist and "c" has
  // none.
  ASSERT_EQ(textures.Calls.size(), 2u);
  // The path from another machine is not found as written, so its last part, scales.bmp, is looked
  // for next to the model.
  EXPECT_EQ(textures.Calls[0].first, (dir_ / "scales.bmp").string());
  EXPECT_EQ(textures.Calls[0].second, (dir_ / "alpha.bmp").string());
  // Found as written despite the backslash and the different case; the loader receives the
  // spelling on disk.
  EXPECT_EQ(textures.Calls[1].first, (dir_ / "skins/Hide.BMP").string());
  EXPECT_EQ(textures.Calls[1].second, "");
  EXPECT_EQ(model.Materials[1].TextureId, 1);
  EXPECT_EQ(model.Materials[2].TextureId, 0);
  EXPECT_EQ(model.Materials[3].TextureId, 0) << "an opacity map alone is not loaded";
  EXPECT_EQ(model.Materials[4].TextureId, 2);
  // bump.bmp does not exist either, yet it is not logged: a bump map is not looked for.
  EXPECT_EQ(report.Lines, (std::vector<std::string>{"Texture \"missing.bmp\" not found."}));
}

TEST_F(LoadTest, FailureReportsKeepsWhatWasReadAndStopsBeforeResolving) {
  std::string path = Write("bad.vhm", CrLf({"material \"hide\"", "{", "}", "skin \"s\"", "{",
                                            " m = \"hide\"", " v = (0,0,0),1",
                                            " f = (1,2,99999),(1,2,3),(1,2,3),1", "}"}));
  EXPECT_FALSE(Load(path));
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Icon, MsgIcon::Critical);
  EXPECT_EQ(ui.Messages[0].Text.rfind("Runtime error in LoadVHM\nLine 8: ", 0), 0u)
      << ui.Messages[0].Text;
  ASSERT_EQ(model.MeshCount(), 1);
  EXPECT_EQ(model.Meshes[1].VertexCount(), 1);
  EXPECT_EQ(model.Meshes[1].MaterialRefs[1].MaterialIndex, 0) << "no resolution after a failure";
  // The skin block was read, but choosing the skin belongs to the steps after reading, which a
  // failure skips.
  EXPECT_EQ(model.SkinMesh, 0);
  // The progress display has to be taken down on the failing way out as well.
  EXPECT_FALSE(report.ProgressVisible());
}

TEST_F(LoadTest, MissingFileIsReported) {
  EXPECT_FALSE(Load((dir_ / "nope.vhm").string()));
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text.rfind("Runtime error in LoadVHM\nCannot open file", 0), 0u);
}

TEST_F(LoadTest, InstanceScaleZeroKeepsTheViewScale) {
  // A value other than the one expected from any division shows that the old scale is kept: 0 has
  // no inverse. The position of the same instance is still applied.
  edit.SkinScale = 0.5f;
  ASSERT_TRUE(Load(Write("z.vhm", CrLf({"skin \"S\"", "{", "}", "instance \"S\"", "{",
                                        " mesh = \"S\"", " position = (1,0,0)", " scale = 0", "}"}))));
  EXPECT_FLOAT_EQ(edit.SkinScale, 0.5f);
  EXPECT_EQ(edit.SkinOffset, (Vec3{-1, 0, 0}));
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_NE(ui.Messages[0].Text.find("previous scale"), std::string::npos);
}

TEST_F(LoadTest, FileCutInsideABlockLoadsWhatIsThereAndSaysSo) {
  std::ifstream in(KAV_FIXTURES "/worked_example.vhm", std::ios::binary);
  std::string whole(std::istreambuf_iterator<char>(in), {});
  // The cut falls after the vertices and before the first texture coordinate with this text, so
  // the skin block never gets its closing brace.
  std::string cut = whole.substr(0, whole.find(" t = (1,0)"));
  // A cut file counts as loaded, not as failed, so bones, skin and textures are still resolved for
  // the part that is there.
  ASSERT_TRUE(Load(Write("cut.vhm", cut)));
  ASSERT_EQ(model.MeshCount(), 1);
  EXPECT_EQ(model.Meshes[1].VertexCount(), 3);
  EXPECT_EQ(model.Meshes[1].VertexBones.Raw(), (std::vector<int16_t>{1, 1, 0}));
  const std::string notice =
      "The file ends inside the block of skin \"Raptor\" that starts on line 17; the rest of the "
      "model is missing.";
  // The cut comes first: the missing instance of the next box is one of its consequences.
  ASSERT_EQ(ui.Messages.size(), 2u);
  EXPECT_EQ(ui.Messages[0].Text, notice);
  EXPECT_EQ(ui.Messages[0].Icon, MsgIcon::Exclamation);
  EXPECT_EQ(ui.Messages[1].Text.rfind("No instance with the name \"Raptor\"", 0), 0u);
  EXPECT_EQ(report.Lines, (std::vector<std::string>{notice, "Texture \"hide.bmp\" not found."}));
  EXPECT_TRUE(report.LogPending());

  // The whole file says nothing of the kind.
  ui.Messages.clear();
  report.Lines.clear();
  Model fresh;
  // Loading appends, so the cut model has to go first. Assignment empties it in place, and the
  // selection goes on working with the object it was built from.
  model = fresh;
  ASSERT_TRUE(Load(KAV_FIXTURES "/worked_example.vhm"));
  EXPECT_TRUE(ui.Messages.empty());
  EXPECT_EQ(report.Lines, (std::vector<std::string>{"Texture \"hide.bmp\" not found."}));
}

TEST_F(LoadTest, FileWithoutModelBlocksIsReportedAndTheLineHandedBack) {
  // The third text holds zero bytes, which would end a plain C string, so its length is given: 12
  // bytes are written out and the literal's own closing zero is the thirteenth. It also contains
  // braces, which alone must not pass for a block.
  for (const std::string& bytes : {std::string(), std::string("just some notes\nnothing else\n"),
                                   std::string("\x7f"
                                               "ELF\x02\x01\x01\0\0{\xfe}",
                                               13)}) {
    ui.Messages.clear();
    report.Lines.clear();
    // Any other start value than the expected line will do; an empty one would look the same as a
    // loader that cleared the string.
    std::string handedBack = "unchanged";
    // The last two values switch the box off and name the string that receives the line instead.
    // The load still returns true, so a caller that shows no box has to look at that string.
    ASSERT_TRUE(LoadVHM(model, Write("none.vhm", bytes),
                        LoadServices{report, ui, textures, selection, false, &handedBack}));
    EXPECT_EQ(handedBack, "The file holds no model blocks.");
    EXPECT_TRUE(ui.Messages.empty()) << "no box when asked for none";
    EXPECT_EQ(report.Lines, (std::vector<std::string>{"The file holds no model blocks."}));
    EXPECT_EQ(model.MeshCount() + model.BoneCount(), 0);
  }
  // Load leaves those two values at their defaults, and then the same line comes up as a box.
  ASSERT_TRUE(Load(Write("none.vhm", "")));
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text, "The file holds no model blocks.");
}

TEST_F(LoadTest, ProseWhoseLinesBeginWithKeywordsLeavesNoRecordsAndAsksNothingMore) {
  // A README opened by mistake: lines that begin with "bone" or "skin" are header lines to the
  // reader, but none opens a block. Such a text is no model, so no bone, skin or material of it
  // stays, and no box about its "skin" lacking an instance follows the one that says so.
  model.Bones.Append().Name = "Kept01";  // loading appends: what was there stays
  const std::string prose = CrLf({"About the tool", "bone of most of their edge neighbours;",
                                  "skin takes the bone of the nearest point", "material \"hide\"",
                                  "instance names the mesh"});
  ASSERT_TRUE(Load(Write("readme.vhm", prose)));
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text, "The file holds no model blocks.");
  EXPECT_EQ(report.Lines, (std::vector<std::string>{"The file holds no model blocks."}));
  // Only the records this load added are taken away again; the bone that was there before keeps
  // its place and its index.
  EXPECT_EQ(model.BoneCount(), 1);
  EXPECT_EQ(model.Bones[1].Name, "Kept01");
  EXPECT_EQ(model.MeshCount() + model.MaterialCount() + model.InstanceCount(), 0);
  EXPECT_EQ(model.SkinMesh, 0);
  ASSERT_FALSE(report.Statuses.empty());
  // Dropping the records must not leave the status line on an earlier step.
  EXPECT_EQ(report.Statuses.back(), "toolhelp=Ready...");
}

TEST_F(LoadTest, NumberBeyondTheFloatRangeFailsTheLoad) {
  // The largest 32-bit float is about 3.4E38, so 1E39 would become infinity. The load fails and
  // names the line and the number rather than storing that.
  EXPECT_FALSE(
      Load(Write("big.vhm", CrLf({"mesh \"m\"", "{", " v = (0,0,0)", " v = (1,2,1E39)", "}"}))));
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text,
            "Runtime error in LoadVHM\nLine 4: the number \"1E39\" lies outside the range of a "
            "32-bit float");
  EXPECT_EQ(ui.Messages[0].Icon, MsgIcon::Critical);
  EXPECT_EQ(model.Meshes[1].VertexCount(), 1);
}

TEST_F(LoadTest, ALargeFileLoadsAsItsTextReadsWhateverItsLineEnds) {
  // The loader reads a file in pieces; a model several pieces long, with each kind of line end,
  // gives what reading its whole text gives, and a failure late in it names the same line.
  std::string body;
  // Makes 24000 lines, about half a million bytes. The fractions .5, .25 and .125 are exact in a
  // float, and the changing numbers would show a vertex that was lost, doubled or moved at a piece
  // limit.
  for (int i = 0; i < 12000; ++i)
    body += " v = (" + std::to_string(i) + ".5,-" + std::to_string(i % 97) + ",0.25),3\r\n t = (" +
            std::to_string(i % 13) + ",0.125)\r\n";
  body += " f = (1,2,3),(1,2,3),(1,2,3),1\r\n";
  const std::string text = CrLf({"bone \"Hip03\"", "{", "}", "skin \"Body\"", "{"}) + body + "}\r\n";
  for (const std::string end : {"\r\n", "\n", "\r"}) {
    std::string variant;
    for (size_t i = 0; i < text.size(); ++i) {
      // Each CR LF is replaced as a pair; the extra step skips its LF, which would otherwise be
      // copied as a second line end.
      if (text.compare(i, 2, "\r\n") == 0) {
        variant += end;
        ++i;
      } else {
        variant += text[i];
      }
    }
    Model whole;
    // Reading the text in one go gives the yardstick. It resolves nothing, so the comparison uses
    // vertices, texture coordinates and joint numbers as read, not the bones matched afterwards.
    ReadVhmText(whole, variant, nullptr);
    model = Model{};
    ASSERT_TRUE(Load(Write("large.vhm", variant)));
    ASSERT_EQ(model.Meshes[1].VertexCount(), 12000);
    EXPECT_EQ(model.Meshes[1].Vertices.Raw(), whole.Meshes[1].Vertices.Raw());
    EXPECT_EQ(model.Meshes[1].TexCoords.Raw(), whole.Meshes[1].TexCoords.Raw());
    EXPECT_EQ(model.Meshes[1].VertexJoints.Raw(), whole.Meshes[1].VertexJoints.Raw());
    EXPECT_EQ(model.Meshes[1].FaceCount(), 1);
  }
  // "Body" has no instance, so the loads above have left boxes about that, which would spoil the
  // count below.
  ui.Messages.clear();
  model = Model{};
  // Drops the closing brace with its line end, 3 bytes, and adds a bad face. Its line is 5 header
  // lines + 24000 body lines + 1 good face + 1 = 24007, so the line count has to carry on
  // correctly from piece to piece.
  const std::string bad = text.substr(0, text.size() - 3) + " f = (1,2,40000)\r\n}\r\n";
  EXPECT_FALSE(Load(Write("bad.vhm", bad)));
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text.rfind("Runtime error in LoadVHM\nLine 24007: ", 0), 0u)
      << ui.Messages[0].Text;
}

}  // namespace
}  // namespace kav
