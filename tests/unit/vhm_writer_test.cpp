/*
 * Checks the text VhmText makes from models built in memory and how WriteVHM puts it on disk.
 * Layout tests compare the whole text; round trips send it back through ReadText and compare texts
 * or bone indices. VhmText throws FormatError for a list that is too long, while WriteVHM returns
 * false and leaves a message in the ScriptedUi, so the file tests empty or renew that list between
 * calls. Triples are written as (x,-z,y), the inverse of what the reader does.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "model/vhm_writer.h"
#include "platform/files.h"
#include "tests/support/fakes.h"
#include "tests/support/model_text.h"

namespace kav {
namespace {

using test::CrLf;

TEST(VhmWriter, EmptyModelIsFiveLines) {
  EXPECT_EQ(VhmText(Model{}), CrLf({"fileinfo", "{", " formatversion = 1.0.2", "}", ""}));
}

TEST(VhmWriter, BlocksInTheWritersLayout) {
  Model m;
  m.FormatVersion = "9.9";  // never written: the writer always writes 1.0.2
  m.Materials.Append().Name = "bare";
  Bone& b = m.Bones.Append();
  b.Name = "Bone12";
  b.Position = {1, 2, 3};
  // Ends with a line end, and the writer adds another, hence the empty line before the closing
  // brace in the expected text.
  b.ExtraLines = "  parent = x\r\n weight=1\r\n";
  m.Bones.Append().Name = "Jaw";
  Mesh& skin = m.Meshes.Append();
  skin.Name = "S";
  skin.IsSkin = true;
  skin.Vertices.Append({1, 2, 3});
  skin.Vertices.Append({0, 0, 0});
  // Negative zeros must come out as a plain 0, whether written directly or after the sign change
  // of z.
  skin.Vertices.Append({-0.0f, 0, -0.0f});
  // Bone 1 is "Bone12" and gives 12, 0 is unassigned and gives -1, and bone 2, "Jaw", has no
  // digits and gives 0.
  skin.VertexBones.Raw() = {1, 0, 2};
  Mesh& other = m.Meshes.Append();  // a skin that is neither the skin nor the shadow
  other.Name = "T";
  other.IsSkin = true;
  other.Vertices.Append({1, 1, 1});
  other.VertexBones.Append(1);
  // The members are in the order vertex, normal, texture coordinate, so {4,5,6} is expected as the
  // second triple of the line and {7,8,9} as the third.
  other.Faces.Append(Face{{1, 2, 3}, {7, 8, 9}, {4, 5, 6}, 2});
  m.SkinMesh = 1;
  Instance& i = m.Instances.Append();
  i.Name = "S";
  i.MeshName = "S";
  i.Scale = 0.5f;

  EXPECT_EQ(VhmText(m),
            CrLf({"fileinfo", "{", " formatversion = 1.0.2", "}", "", "material \"bare\"", "{", "}",
                  "", "bone \"Bone12\"", "{", " position = (1,-3,2)", " rotation = (0,0,0)",
                  "  parent = x", " weight=1", "", "}", "", "bone \"Jaw\"", "{",
                  " position = (0,0,0)", " rotation = (0,0,0)", "}", "", "skin \"S\"", "{",
                  " v = (1,-3,2),12", " v = (0,0,0),-1", " v = (0,0,0),0", "}", "", "mesh \"T\"",
                  "{", " v = (1,-1,1)", " f = (1,2,3),(4,5,6),(7,8,9),2", "}", "", "instance \"S\"",
                  "{", " mesh = \"S\"", " position = (0,0,0)", " rotation = (0,0,0)",
                  " scale = 0.5", "}", ""}));
}

TEST(VhmWriter, ReadingWhatItWroteGivesTheSameText) {
  std::string text, error;
  ASSERT_TRUE(ReadWholeFile(KAV_FIXTURES "/worked_example.vhm", text, error)) << error;
  Model m = test::ReadText(text);
  ResolveModel(m);
  EXPECT_EQ(VhmText(m), text);
  // A second round shows that the text is stable and that nothing drifts with repeated saving.
  Model again = test::ReadText(VhmText(m));
  ResolveModel(again);
  EXPECT_EQ(VhmText(again), text);
}

// Bone names whose last two characters are not two digits. Each shares its skeleton with a
// bone of another number; two bones of one number cannot be told apart in the file (the asset
// check reports them), nor can a bone of number -1 from an unassigned vertex. ("Tail 9" comes
// back as "Tail", as every name with a space does; both carry 0.)
TEST(VhmWriter, SavingAndReadingBackKeepsEveryAssignment) {
  const char* names[] = {"Spine.1", "Spine.5", "Spine.7", "Neck.9", "Arm-2", "Tail 9",
                         "X",       "Bone",    "Leg10",   "A.5E1",  "Toe+3", "Jaw5E",
                         "Hip1.",   "Ear-0",   "7",       "Chin.",  "Tip.0", ""};
  for (const char* name : names) {
    Model m;
    for (std::string prefix : {"", "$J$"}) {
      // The two passes give bones 1 and 2 for the skin, and 3 and 4, with "$J$" before the same
      // names, for the shadow.
      m.Bones.Append().Name = prefix + name;
      m.Bones.Append().Name = prefix + "Other42";
    }
    m.Bones[3].IsShadow = m.Bones[4].IsShadow = true;
    for (std::string meshName : {"Raptor", "$Raptor"}) {
      Mesh& skin = m.Meshes.Append();
      skin.Name = meshName;
      skin.IsSkin = true;
      for (int i = 0; i < 3; ++i) skin.Vertices.Append({static_cast<float>(i), 0, 0});
    }
    m.Meshes[1].VertexBones.Raw() = {1, 2, 0};
    // The shadow uses its own pair of bones. "Other42" and "$J$Other42" end alike, yet the skin
    // must get bone 2 back and the shadow bone 4. The third vertex of both meshes stays
    // unassigned.
    m.Meshes[2].VertexBones.Raw() = {3, 4, 0};
    m.SkinMesh = 1;
    m.ShadowMesh = 2;
    Model back = test::ReadText(VhmText(m));
    // The text holds joint numbers, not places in the bone list, so the indices must be found
    // again before they can be compared.
    ResolveModel(back);
    EXPECT_EQ(back.Meshes[1].VertexBones.Raw(), m.Meshes[1].VertexBones.Raw()) << name;
    EXPECT_EQ(back.Meshes[2].VertexBones.Raw(), m.Meshes[2].VertexBones.Raw()) << name;
  }
}

TEST(VhmWriter, RefusesListsTheFormatCannotHold) {
  Model m;
  Mesh& mesh = m.Meshes.Append();
  // One more than the largest int16_t index, 32767, which the same mesh is then cut down to and
  // accepted with.
  mesh.Vertices.Resize(32768);
  EXPECT_THROW(VhmText(m), FormatError);
  mesh.Vertices.Resize(32767);
  EXPECT_NO_THROW(VhmText(m));
}

TEST(VhmWriter, FailuresAreReportedAndLeaveNoClaimOfSuccess) {
  test::ScriptedUi ui;
  Model m;
  EXPECT_FALSE(WriteVHM(m, "/nonexistent-folder/x.vhm", ui));
  ASSERT_EQ(ui.Messages.size(), 1u);
  // Searching backwards from position 0 can only match at the start, so this tests a prefix and
  // leaves the rest of the message open.
  EXPECT_EQ(ui.Messages[0].Text.rfind("Runtime error in WriteVHM\nCannot create file", 0), 0u);
  EXPECT_EQ(ui.Messages[0].Icon, MsgIcon::Critical);

  // A full disk: /dev/full accepts the open and fails every write.
  if (FileExists("/dev/full") || std::filesystem::exists("/dev/full")) {
    ui.Messages.clear();
    EXPECT_FALSE(WriteVHM(m, "/dev/full", ui));
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_NE(ui.Messages[0].Text.find("Cannot write file"), std::string::npos);
  }

  std::string path = (std::filesystem::temp_directory_path() / "kav_writer_ok.vhm").string();
  ui.Messages.clear();
  EXPECT_TRUE(WriteVHM(m, path, ui));
  EXPECT_TRUE(ui.Messages.empty());
  std::string back, error;
  ASSERT_TRUE(ReadWholeFile(path, back, error));
  EXPECT_EQ(back, VhmText(m));
  std::filesystem::remove(path);
}

TEST(VhmWriter, NonFiniteNumbersAreRefusedAndTheFileIsLeftAlone) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
  // Each case gets a fresh model, so one spoiled value cannot hide the next. The second vertex
  // lets a case show that the message gives the vertex number.
  auto base = [] {
    Model m;
    m.Bones.Append().Name = "Bone01";
    Mesh& mesh = m.Meshes.Append();
    mesh.Name = "Body";
    mesh.Vertices.Append({1, 2, 3});
    mesh.Vertices.Append({0, 0, 0});
    mesh.TexCoords.Append({0.5f, 0.5f});
    mesh.Normals.Append({0, 1, 0});
    m.Instances.Append().Name = "Body";
    return m;
  };
  const std::vector<std::pair<std::function<void(Model&)>, std::string>> cases = {
      {[&](Model& m) { m.Meshes[1].Vertices[2].y = nan; }, "vertex 2 of mesh \"Body\""},
      {[&](Model& m) { m.Meshes[1].TexCoords[1].v = -inf; },
       "texture coordinate 1 of mesh \"Body\""},
      {[&](Model& m) { m.Meshes[1].Normals[1].z = inf; }, "normal 1 of mesh \"Body\""},
      {[&](Model& m) { m.Bones[1].Position.x = inf; }, "the position of bone \"Bone01\""},
      {[&](Model& m) { m.Bones[1].Rotation.z = nan; }, "the rotation of bone \"Bone01\""},
      {[&](Model& m) { m.Instances[1].Rotation.y = -inf; }, "the rotation of instance \"Body\""},
      {[&](Model& m) { m.Instances[1].Scale = nan; }, "the scale of instance \"Body\""},
  };
  const std::string path =
      (std::filesystem::temp_directory_path() / "kav_writer_nonfinite.vhm").string();
  for (const auto& [spoil, what] : cases) {
    Model m = base();
    spoil(m);
    // The stream is a temporary, so the file is closed and its text on disk before WriteVHM runs.
    std::ofstream(path, std::ios::binary) << "previous";
    test::ScriptedUi ui;
    EXPECT_FALSE(WriteVHM(m, path, ui)) << what;
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, "Runtime error in WriteVHM\n" + what +
                                       " is not a finite number; the file was not written");
    std::string back, error;
    ASSERT_TRUE(ReadWholeFile(path, back, error));
    // The old content survives only if the numbers are checked before the file is opened for
    // writing, which would empty it.
    EXPECT_EQ(back, "previous");
  }
  // The largest floats are numbers like any other and come back as they were written.
  Model big = base();
  big.Meshes[1].Vertices[1] = {std::numeric_limits<float>::max(),
                               -std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::denorm_min()};
  const std::string text = VhmText(big);
  // The largest float, 3.40282347E+38, is cut to seven digits by rounding down, so the written
  // number stays inside the range and can be read again.
  EXPECT_NE(text.find(" v = (3.402823E+38,-1.401298E-45,-3.402823E+38)\r\n"), std::string::npos)
      << text;
  // Compares texts rather than floats: what is read back is slightly below the largest float, but
  // it is written with the same seven digits.
  EXPECT_EQ(VhmText(test::ReadText(text)), text);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace kav
