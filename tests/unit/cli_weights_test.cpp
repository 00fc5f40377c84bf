/*
 * Checks the weights-save, weights-load and normals commands by running the tool inside the test
 * process and judging its exit status, its stderr text and the files it leaves. Each test works in
 * a scratch folder of its own, on a copy of the worked example. Weights files to load are built
 * from that same model and then patched or cut at byte offsets. Results are read back through the
 * model reader rather than through the tool, so a command is not checked by another command.
 */
#include <gtest/gtest.h>

#include "cli/cli.h"
#include "model/vhm_reader.h"
#include "tests/support/cli_in_process.h"
#include "tests/support/scratch_folder.h"
#include "weights/wif_format.h"

namespace kav {
namespace {

using test::ScratchFolder;

// The worked example beside its texture, so that loading logs nothing of its own.
std::string ExampleIn(const ScratchFolder& folder) {
  folder.Write("hide.bmp", "BM");
  return folder.Write("in.vhm", ScratchFolder::Read(KAV_FIXTURES "/worked_example.vhm"));
}

// The tool run in this process; the status and what it printed on stderr.
struct ToolRun {
  int Status;
  std::string Err;
};

ToolRun RunTool(std::vector<std::string> args) {
  test::CliRun run = test::RunCliWith(std::move(args));
  return {run.Exit, run.Err};
}

// Parses the text first and resolves it after, since resolving works on what the reader has filled
// in. Meshes count from 1, so Meshes[1] is the example's first mesh.
Model Loaded(const std::string& path) {
  Model model;
  ReadVhmText(model, ScratchFolder::Read(path), nullptr);
  ResolveModel(model);
  return model;
}

TEST(CliWeights, SaveWritesTheSkinsWeightsFile) {
  ScratchFolder folder;
  const std::string Example = ExampleIn(folder);
  ToolRun run = RunTool({"weights-save", Example, folder.File("w.wif")});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "File saved.\n");
  Model model = Loaded(Example);
  // The expected bytes come from the library's own writer for mesh 1, so this pins which mesh the
  // command picks and that the file holds exactly those bytes, not the format itself.
  EXPECT_EQ(ScratchFolder::Read(folder.File("w.wif")), WifBytes(model, 1));

  run = RunTool({"weights-save", Example, folder.File("s.wif"), "--shadow"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "kavernis-cli: the model has no shadow mesh\n");
}

TEST(CliWeights, LoadAsksItsQuestionsOnStderrAndOnlyYesGoesOn) {
  ScratchFolder folder;
  const std::string Example = ExampleIn(folder);
  std::string wif = WifBytes(Loaded(Example), 1);
  // A 40-byte header is followed by 14-byte records whose last two bytes are the bone, low byte
  // first: 40 + 2 * 14 + 12 = 80 for the third record. The explicit length 2 keeps the zero byte,
  // at which a plain literal would end.
  wif.replace(40 + 2 * 14 + 12, 2, std::string("\x01\x00", 2));  // vertex 3 to bone 1
  // "Lizard" is as long as the mesh's name "Raptor", so the name no longer matches while every
  // later offset stays put.
  wif.replace(12, 6, "Lizard");
  folder.Write("w.wif", wif);
  const std::vector<std::string> args{"weights-load", Example, folder.File("w.wif"),
                                      folder.File("out.vhm")};
  ToolRun run = RunTool(args);
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err,
            "Name of current mesh does not match weight information file. Would you like to "
            "continue?\n");
  // Must come before the loop below, whose runs create this file.
  EXPECT_FALSE(std::filesystem::exists(folder.File("out.vhm")));

  for (const char* mode : {"index", "position"}) {
    std::vector<std::string> yes = args;
    yes.insert(yes.end(), {"--yes", "--by", mode});
    run = RunTool(yes);
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Loaded(folder.File("out.vhm")).Meshes[1].VertexBones.Raw(),
              (std::vector<int16_t>{1, 1, 1}));
  }
}

// A weights file that ends before the records its header counts (a copy cut short) is refused
// as a cut model is: nothing is written unless --partial, which goes on with what was read.
TEST(CliWeights, LoadRefusesAWeightsFileCutShortUnlessPartial) {
  ScratchFolder folder;
  const std::string Example = ExampleIn(folder);
  std::string wif = WifBytes(Loaded(Example), 1);
  wif.replace(40 + 12, 2, std::string("\x01\x00", 2));  // vertex 1 to bone 1
  // 59 bytes: the 5 bytes of the second record do not count, hence "1 of 3" in the messages.
  folder.Write("cut.wif", wif.substr(0, 40 + 14 + 5));      // one record and a piece
  std::vector<std::string> args{"weights-load", Example, folder.File("cut.wif"),
                                folder.File("out.vhm")};
  ToolRun run = RunTool(args);
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "kavernis-cli: '" + folder.File("cut.wif") +
                         "' ends after 1 of 3 records; --partial goes on with what was read\n");
  EXPECT_FALSE(std::filesystem::exists(folder.File("out.vhm")));

  args.push_back("--partial");
  run = RunTool(args);
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Err.find("The weights file ends after 1 of 3 records"), std::string::npos)
      << run.Err;
  // Only the first record is applied; vertices 2 and 3 keep the bones 1 and 0 that the model
  // already had.
  EXPECT_EQ(Loaded(folder.File("out.vhm")).Meshes[1].VertexBones.Raw(),
            (std::vector<int16_t>{1, 1, 0}));
}

TEST(CliWeights, BadUsageAndMissingFiles) {
  ScratchFolder folder;
  const std::string Example = ExampleIn(folder);
  struct Case {
    std::vector<std::string> Args;
    int Status;
  };
  // Status 2 stands for a malformed command line, 1 for a well-formed one that fails on a file or
  // a mesh name. w.wif is never created, so the weights-load rows expecting 2 also show that usage
  // is judged before the file is looked for.
  const Case cases[] = {
      {{"weights-load", Example, folder.File("w.wif")}, 2},
      {{"weights-load", Example, folder.File("w.wif"), folder.File("o.vhm"), "--by", "name"}, 2},
      {{"weights-load", Example, folder.File("w.wif"), folder.File("o.vhm"), "--by"}, 2},
      {{"weights-save", Example, folder.File("w.wif"), "--by", "index"}, 2},
      {{"weights-load", Example, folder.File("none.wif"), folder.File("o.vhm")}, 1},
      {{"weights-save", folder.File("none.vhm"), folder.File("w.wif")}, 1},
      {{"normals", Example, folder.File("o.vhm")}, 2},
      {{"normals", Example, folder.File("o.vhm"), "--mesh"}, 2},
      {{"normals", Example, folder.File("o.vhm"), "--mesh", "Lizard"}, 1},
  };
  for (const Case& c : cases) {
    ToolRun run = RunTool(c.Args);
    EXPECT_EQ(run.Status, c.Status) << c.Args[0] << " " << c.Args.size() << ": " << run.Err;
  }
  // Picked by position: row 4 is the missing none.wif and row 8 the unknown mesh, so a row
  // inserted above them shifts these indices.
  EXPECT_EQ(RunTool(cases[4].Args).Err, "File does not exist.\n");
  EXPECT_EQ(RunTool(cases[8].Args).Err, "kavernis-cli: no mesh named \"Lizard\"\n");
}

TEST(CliNormals, RegeneratesTheNamedMesh) {
  ScratchFolder folder;
  const std::string Example = ExampleIn(folder);
  ToolRun run = RunTool({"normals", Example, folder.File("out.vhm"), "--mesh", "Raptor"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  Model model = Loaded(folder.File("out.vhm"));
  const Mesh& mesh = model.Meshes[1];
  ASSERT_EQ(mesh.NormalCount(), 3);
  // The triangle lies in the file's XY plane, counter-clockwise seen from +Z: held +y.
  for (const Vec3& n : mesh.Normals) EXPECT_EQ(n, (Vec3{0, 1, 0}));
  // Indices count from 1, and each corner has its own normal even though all three are equal.
  EXPECT_EQ(mesh.Faces[1].NormalIndex, (std::array<int16_t, 3>{1, 2, 3}));
}

}  // namespace
}  // namespace kav
