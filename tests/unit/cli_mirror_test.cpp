#include <gtest/gtest.h>

#include "cli/cli_options.h"
#include "model/strings.h"
#include "platform/program_folder.h"
#include "tests/support/cli_in_process.h"

namespace kav {
namespace {

using test::FileText;
using test::kMirrorAliases;
using test::kMirrorCreature;
using test::RunCliWith;
using test::VertexLines;

// The vertex lines of the written model, in order.
struct MirrorCase {
  const char* Name;
  std::vector<std::string> Options;
  std::vector<std::string> Vertices;  // the skin's seven, then the shadow's two
  std::string Log;                    // stderr: the bone pairs found by position, then the report
};

TEST(CliMirror, MirrorsAndLogsTheBonePairsOnStderr) {
  const MirrorCase cases[] = {
      // The spine stands on the plane: it is its own partner, so the right spine vertex gets
      // it too.
      {"by position",
       {"--alias-dir", kMirrorAliases, "--no-alias"},
       {"(-0.5,0,1),2", "(0.5,0,1),3", "(-0.5,0,2),1", "(0.5,0,2),1", "(0,0,3),1", "(0,0,3),1",
        "(-0.5,0,1),2", "(-0.5,0,1),2", "(0.5,0,1),-1"},
       "3 : 2\n6 : 5\n"
       "Mirrored 2 vertices; 0 destination vertices have no mirror vertex; 0 have a "
       "mirror vertex whose bone has no partner.\n"},
      // The alias file makes the spine its own partner in so many words.
      {"by alias",
       {"--alias-dir", kMirrorAliases},
       {"(-0.5,0,1),2", "(0.5,0,1),3", "(-0.5,0,2),1", "(0.5,0,2),1", "(0,0,3),1", "(0,0,3),1",
        "(-0.5,0,1),2", "(-0.5,0,1),2", "(0.5,0,1),-1"},
       "Mirrored 2 vertices; 0 destination vertices have no mirror vertex; 0 have a "
       "mirror vertex whose bone has no partner.\n"},
      // Right to left: the assigned left vertices are kept, the right side has nothing to give.
      {"right to left",
       {"--alias-dir", kMirrorAliases, "--right-to-left", "--no-keep", "--unassign"},
       {"(-0.5,0,1),-1", "(0.5,0,1),-1", "(-0.5,0,2),-1", "(0.5,0,2),-1", "(0,0,3),1", "(0,0,3),1",
        "(-0.5,0,1),-1", "(-0.5,0,1),2", "(0.5,0,1),-1"},
       "Mirrored 3 vertices; 0 destination vertices have no mirror vertex; 0 have a "
       "mirror vertex whose bone has no partner.\n"},
      {"shadow mesh",
       {"--alias-dir", kMirrorAliases, "--shadow"},
       {"(-0.5,0,1),2", "(0.5,0,1),-1", "(-0.5,0,2),1", "(0.5,0,2),-1", "(0,0,3),1", "(0,0,3),1",
        "(-0.5,0,1),2", "(-0.5,0,1),2", "(0.5,0,1),3"},
       "3 : 2\n6 : 5\n"
       "Mirrored 1 vertices; 0 destination vertices have no mirror vertex; 0 have a "
       "mirror vertex whose bone has no partner.\n"},
      // A threshold this wide lets (0.5,0,2) reach spine and arm vertices; the last of them in
      // index order, the seam copy of the arm vertex, decides.
      {"wide threshold",
       {"--alias-dir", kMirrorAliases, "--no-keep", "--vertex-threshold", "1.5"},
       {"(-0.5,0,1),2", "(0.5,0,1),3", "(-0.5,0,2),1", "(0.5,0,2),3", "(0,0,3),1", "(0,0,3),1",
        "(-0.5,0,1),2", "(-0.5,0,1),2", "(0.5,0,1),-1"},
       "Mirrored 2 vertices; 0 destination vertices have no mirror vertex; 0 have a "
       "mirror vertex whose bone has no partner.\n"},
  };
  for (const MirrorCase& c : cases) {
    test::ScratchFolder scratch;
    std::vector<std::string> args{"mirror", kMirrorCreature, scratch.File("out.vhm")};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    test::CliRun run = RunCliWith(args);
    EXPECT_EQ(run.Exit, ExitOk) << c.Name << run.Err;
    EXPECT_EQ(VertexLines(scratch.File("out.vhm")), c.Vertices) << c.Name;
    EXPECT_EQ(run.Err, c.Log) << c.Name;
  }
}

// Mirroring a creature whose halves already agree changes nothing, whatever the dialog's
// choices: the centre line follows the bones on the plane, which are their own partners, and
// the report finds nothing missing.
TEST(CliMirror, ASymmetricCreatureComesOutUnchangedWhateverTheOptions) {
  test::ScratchFolder scratch;
  // The fixture with its right side assigned as the left: the skin, then the shadow vertex.
  std::string creature = FileText(kMirrorCreature);
  for (const auto& [from, to] : {std::pair{"(0.5,0,1),-1", "(0.5,0,1),3"},
                                 {"(0.5,0,2),-1", "(0.5,0,2),1"},
                                 {"(0.5,0,1),-1", "(0.5,0,1),3"}})
    creature.replace(creature.find(from), std::string(from).size(), to);
  scratch.Write("creature.vhm", creature);
  const std::pair<std::string, std::string> models[] = {
      {KAV_SAMPLES "/raptor.vhm", KAV_SAMPLES "/../resources/alias"},
      {scratch.File("creature.vhm"), kMirrorAliases}};
  const std::vector<std::vector<std::string>> choices[] = {
      {{}, {"--right-to-left"}},
      {{}, {"--no-keep"}, {"--no-keep", "--unassign"}},
      {{}, {"--no-alias"}},
      {{}, {"--shadow"}}};
  for (const auto& [model, aliases] : models) {
    const std::string before = FileText(model);
    std::vector<std::vector<std::string>> runs{{}};
    for (const auto& choice : choices) {
      std::vector<std::vector<std::string>> more;
      for (const auto& run : runs)
        for (const auto& c : choice) {
          more.push_back(run);
          more.back().insert(more.back().end(), c.begin(), c.end());
        }
      runs = std::move(more);
    }
    ASSERT_EQ(runs.size(), 24u);
    for (const auto& options : runs) {
      std::vector<std::string> args{"mirror", model, scratch.File("out.vhm"), "--alias-dir",
                                    aliases};
      args.insert(args.end(), options.begin(), options.end());
      std::string named;
      for (const std::string& o : options) named += " " + o;
      test::CliRun run = RunCliWith(args);
      ASSERT_EQ(run.Exit, ExitOk) << model << named << run.Err;
      EXPECT_EQ(FileText(scratch.File("out.vhm")), before) << model << named;
      EXPECT_NE(run.Err.find("Mirrored 0 vertices; 0 destination vertices have no mirror vertex; "
                             "0 have a mirror vertex whose bone has no partner.\n"),
                std::string::npos)
          << model << named << run.Err;
    }
  }
}

TEST(CliMirror, RefusesBadUsageBeforeTouchingAnything) {
  test::ScratchFolder scratch;
  const std::string out = scratch.File("out.vhm");
  const std::vector<std::vector<std::string>> bad = {
      {"mirror", kMirrorCreature},
      {"mirror", kMirrorCreature, out, "--sideways"},
      {"mirror", kMirrorCreature, out, "--vertex-threshold"},
      {"mirror", kMirrorCreature, out, "--unassign"},  // only meaningful with --no-keep
  };
  for (const auto& args : bad) {
    test::CliRun run = RunCliWith(args);
    EXPECT_EQ(run.Exit, ExitUsage) << args.back();
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

TEST(CliMirror, AModelWithoutTheMeshFailsWithoutWriting) {
  test::ScratchFolder scratch;
  std::string text = FileText(kMirrorCreature);
  scratch.Write("plain.vhm", text.substr(0, text.find("skin \"Raptor\"")));
  test::CliRun run = RunCliWith({"mirror", scratch.File("plain.vhm"), scratch.File("out.vhm"),
                                 "--shadow", "--alias-dir", kMirrorAliases});
  EXPECT_EQ(run.Exit, ExitFailed);
  EXPECT_NE(run.Err.find("no shadow mesh"), std::string::npos) << run.Err;
  EXPECT_FALSE(std::filesystem::exists(scratch.File("out.vhm")));
}

TEST(CliMirror, AliasFilesAreLookedForNextToTheProgram) {
  EXPECT_EQ(DefaultAliasFolder(), FolderOf(KAV_CLI_EXE) + "alias");
  EXPECT_EQ(ProgramFolder() + "/", FolderOf(KAV_CLI_EXE));
}

}  // namespace
}  // namespace kav
