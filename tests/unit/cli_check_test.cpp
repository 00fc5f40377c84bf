#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <limits>

#include "tests/support/cli_in_process.h"
#include "tests/unit/mirror_test_models.h"
#include "tools/skin_check.h"

namespace kav {
namespace {

using test::FileText;
using test::kMirrorAliases;
using test::kMirrorCreature;
using test::RunCliWith;

// Changes the first match only. If the text is absent the test fails but goes on with the text
// unchanged, so a later mismatch may just follow from this one.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The creature with every vertex assigned: the two right vertices of the skin and the right
// shadow vertex get their partners.
std::string Assigned() {
  std::string t = FileText(kMirrorCreature);
  t = Replaced(t, "v = (0.5,0,1),-1", "v = (0.5,0,1),3");
  t = Replaced(t, "v = (0.5,0,2),-1", "v = (0.5,0,2),1");
  return Replaced(t, "v = (0.5,0,1),-1", "v = (0.5,0,1),3");
}

TEST(CliCheck, ReportsCountsUnassignedVerticesAndUnequalPairs) {
  test::CliRun run = RunCliWith({"check", kMirrorCreature, "--alias-dir", kMirrorAliases});
  EXPECT_EQ(run.Exit, ExitFailed);
  EXPECT_EQ(run.Out,
            "skin mesh 1 \"Raptor\": 7 vertices\n"
            "  bone 1 \"Spine01\": 3\n"
            "  bone 2 \"ArmL02\": 2\n"
            "  bone 3 \"ArmR03\": 0\n"
            "  unassigned: 2\n"
            "  co-located vertices with different bones: 0\n"
            "  left/right pairs (from the alias file) with different counts: 1\n"
            "    bone 2 \"ArmL02\": 2, bone 3 \"ArmR03\": 0\n"
            "shadow mesh 2 \"$Raptor\": 2 vertices\n"
            "  bone 4 \"$J$Spine01\": 0\n"
            "  bone 5 \"$J$ArmL02\": 1\n"
            "  bone 6 \"$J$ArmR03\": 0\n"
            "  unassigned: 1\n"
            "  co-located vertices with different bones: 0\n"
            "  left/right pairs (from bone positions) with different counts: 1\n"
            "    bone 5 \"$J$ArmL02\": 1, bone 6 \"$J$ArmR03\": 0\n"
            "result: FAILED\n");
}

TEST(CliCheck, PassesAFullyAssignedCreatureAndFailsATornSeam) {
  test::ScratchFolder scratch;
  scratch.Write("good.vhm", Assigned());
  test::CliRun good =
      RunCliWith({"check", scratch.File("good.vhm"), "--alias-dir", kMirrorAliases});
  EXPECT_EQ(good.Exit, ExitOk) << good.Out;
  EXPECT_NE(good.Out.find("result: passed\n"), std::string::npos);

  // The seam copy of the first arm vertex follows the spine instead: the seam would tear.
  std::string torn = Assigned();
  torn = Replaced(torn, "v = (-0.5,0,1),2\r\n}", "v = (-0.5,0,1),1\r\n}");
  scratch.Write("torn.vhm", torn);
  test::CliRun run = RunCliWith({"check", scratch.File("torn.vhm"), "--alias-dir", kMirrorAliases});
  EXPECT_EQ(run.Exit, ExitFailed);
  EXPECT_NE(run.Out.find("  co-located vertices with different bones: 1\n"
                         "    at (-0.5,0,1): vertex 1 bone 2 \"ArmL02\", vertex 7 bone 1 "
                         "\"Spine01\"\n"),
            std::string::npos)
      << run.Out;
}

// "Tail.9" reads as 0.9 and carries 1 in the file, as "Spine01" does; "$J$Arm-1" carries -1,
// the number of an unassigned vertex. Every vertex is assigned, yet saving would lose them.
TEST(CliCheck, BonesThatShareAJointNumberFailTheCheck) {
  test::ScratchFolder scratch;
  scratch.Write("clash.vhm", Replaced(Assigned(), "skin \"Raptor\"",
                                      "bone \"Tail.9\"\r\n{\r\n}\r\n\r\nbone \"$J$Arm-1\"\r\n{\r\n}"
                                      "\r\n\r\nskin \"Raptor\""));
  test::CliRun run =
      RunCliWith({"check", scratch.File("clash.vhm"), "--alias-dir", kMirrorAliases});
  EXPECT_EQ(run.Exit, ExitFailed);
  EXPECT_EQ(run.Out,
            "skin mesh 1 \"Raptor\": 7 vertices\n"
            "  bone 1 \"Spine01\": 4\n"
            "  bone 2 \"ArmL02\": 2\n"
            "  bone 3 \"ArmR03\": 1\n"
            "  bone 7 \"Tail.9\": 0\n"
            "  unassigned: 0\n"
            "  co-located vertices with different bones: 0\n"
            "  left/right pairs (from the alias file) with different counts: 1\n"
            "    bone 2 \"ArmL02\": 2, bone 3 \"ArmR03\": 1\n"
            "  bones whose vertices the file cannot tell apart: 1\n"
            "    joint number 1: bone 1 \"Spine01\", bone 7 \"Tail.9\"\n"
            "shadow mesh 2 \"$Raptor\": 2 vertices\n"
            "  bone 4 \"$J$Spine01\": 0\n"
            "  bone 5 \"$J$ArmL02\": 1\n"
            "  bone 6 \"$J$ArmR03\": 1\n"
            "  bone 8 \"$J$Arm-1\": 0\n"
            "  unassigned: 0\n"
            "  co-located vertices with different bones: 0\n"
            "  left/right pairs (from bone positions) with different counts: 0\n"
            "  bones whose vertices the file cannot tell apart: 1\n"
            "    joint number -1: bone 8 \"$J$Arm-1\", unassigned vertices\n"
            "result: FAILED\n");
}

TEST(CliCheck, TheProgramsExitStatusTellsThePipeline) {
  test::ScratchFolder scratch;
  scratch.Write("good.vhm", Assigned());
  auto status = [&](const std::string& file) {
    std::string command = std::string(KAV_CLI_EXE) + " check '" + file + "' --alias-dir '" +
                          kMirrorAliases + "' >/dev/null 2>&1";
    int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  };
  EXPECT_EQ(status(scratch.File("good.vhm")), 0);
  EXPECT_EQ(status(kMirrorCreature), 1);
  EXPECT_EQ(status(scratch.File("missing.vhm")), 1);
}

// A pipeline checks a mod's folder at once: its .vhm files (any case of the extension) and the
// files named beside it, a line each in the order given, a total, exit 1 when any fails.
TEST(CliCheck, ManyFilesAndFoldersGetASummaryLineEachAndATotal) {
  test::ScratchFolder scratch;
  std::filesystem::create_directories(scratch.File("mod"));
  scratch.Write("mod/good.vhm", Assigned());
  scratch.Write("mod/Bad.VHM", FileText(kMirrorCreature));
  const std::string good = Assigned();
  scratch.Write("mod/cut.vhm", good.substr(0, good.find("v = (0.5,0,2)")));
  scratch.Write("mod/notes.txt", "not a model\n");
  scratch.Write("extra.vhm", Assigned());
  const std::string mod = scratch.File("mod");
  test::CliRun run =
      RunCliWith({"check", mod, scratch.File("extra.vhm"), "--alias-dir", kMirrorAliases});
  EXPECT_EQ(run.Exit, ExitFailed);
  const std::string cut = run.Out.substr(run.Out.find("/cut.vhm: FAILED (") + 18);
  EXPECT_EQ(run.Out, mod +
                         "/Bad.VHM: FAILED (2 unassigned in the skin mesh; 1 unassigned in the "
                         "shadow mesh)\n" +
                         mod + "/cut.vhm: FAILED (" + cut.substr(0, cut.find('\n')) + "\n" + mod +
                         "/good.vhm: passed (skin 7 vertices, shadow 2 vertices)\n" +
                         scratch.File("extra.vhm") +
                         ": passed (skin 7 vertices, shadow 2 vertices)\n"
                         "checked 4 files: 2 passed, 2 failed\n");
  EXPECT_EQ(cut.rfind("The file ends inside the block", 0), 0u) << cut;
  // What the loader said comes under the name of its file.
  EXPECT_NE(run.Err.find(mod + "/cut.vhm: The file ends inside the block"), std::string::npos)
      << run.Err;

  test::CliRun passing = RunCliWith({"check", scratch.File("mod/good.vhm"),
                                     scratch.File("extra.vhm"), "--alias-dir", kMirrorAliases});
  EXPECT_EQ(passing.Exit, ExitOk);
  EXPECT_NE(passing.Out.find("checked 2 files: 2 passed, 0 failed\n"), std::string::npos);

  // A folder with no model in it (a typing error, models one folder further down) checked
  // nothing: a pipeline must not take that for a pass.
  std::filesystem::create_directories(scratch.File("mod/sub"));
  for (bool json : {false, true}) {
    std::vector<std::string> args = {"check", scratch.File("mod/sub"), scratch.File("extra.vhm"),
                                     "--alias-dir", kMirrorAliases};
    if (json) args.push_back("--json");
    test::CliRun empty = RunCliWith(args);
    EXPECT_EQ(empty.Exit, ExitFailed) << json;
    EXPECT_NE(
        empty.Err.find("kavernis-cli: '" + scratch.File("mod/sub") + "' holds no .vhm file\n"),
        std::string::npos)
        << empty.Err;
  }
}

TEST(CliCheck, JsonGivesOneObjectPerFileWithTheCountsAndReasons) {
  test::ScratchFolder scratch;
  // A Latin-1 mesh name comes out as UTF-8.
  scratch.Write("bad.vhm", Replaced(FileText(kMirrorCreature), "\"$Raptor\"", "\"$Rapt\xE9r\""));
  scratch.Write("good.vhm", Assigned());
  test::CliRun run = RunCliWith({"check", scratch.File("bad.vhm"), scratch.File("good.vhm"),
                                 "--json", "--alias-dir", kMirrorAliases});
  EXPECT_EQ(run.Exit, ExitFailed);
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = run.Out.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(run.Out.substr(at, end - at));
  ASSERT_EQ(lines.size(), 2u) << run.Out;
  const std::string& bad = lines[0];
  EXPECT_EQ(bad.rfind("{\"file\":\"" + scratch.File("bad.vhm") + "\",\"passed\":false,", 0), 0u)
      << bad;
  for (const char* part :
       {"\"name\":\"$Rapt\xC3\xA9r\"", "\"shadow\":true", "\"unassigned\":2",
        "{\"bone\":2,\"name\":\"ArmL02\",\"vertices\":2}",
        "\"pair_mismatches\":[{\"first\":2,\"first_name\":\"ArmL02\",\"first_vertices\":2,"
        "\"second\":3,\"second_name\":\"ArmR03\",\"second_vertices\":0}]",
        "\"reasons\":[\"2 unassigned in the skin mesh; 1 unassigned in the shadow mesh\"]"})
    EXPECT_NE(bad.find(part), std::string::npos) << part << "\n" << bad;
  EXPECT_EQ(bad.back(), '}');
  EXPECT_NE(lines[1].find("\"passed\":true,\"read\":true,\"incomplete\":null"), std::string::npos)
      << lines[1];
  EXPECT_NE(lines[1].find("\"reasons\":[]"), std::string::npos);
}

// File names come from the system, which writes them in UTF-8: they go into the JSON as they
// are, not taken for Latin-1 (which would make "ä" of "Mähne" into "Ã¤"); so do the log lines
// that quote them. A name that is no UTF-8 at all is still read as Latin-1.
TEST(CliCheck, JsonKeepsAUtf8FileNameAsItIs) {
  test::ScratchFolder scratch;
  const std::string named = scratch.File("M\xC3\xA4hne.vhm");
  scratch.Write("M\xC3\xA4hne.vhm", Assigned());
  const std::string missing = scratch.File("gr\xC3\xBCn.vhm");
  const std::string latin1 = scratch.File("gr\xFCn.vhm");
  test::CliRun run =
      RunCliWith({"check", named, missing, latin1, "--json", "--alias-dir", kMirrorAliases});
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = run.Out.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(run.Out.substr(at, end - at));
  ASSERT_EQ(lines.size(), 3u) << run.Out;
  EXPECT_EQ(lines[0].rfind("{\"file\":\"" + named + "\",\"passed\":true,", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("{\"file\":\"" + missing + "\",\"passed\":false,", 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find("Cannot open file \\\"" + missing + "\\\""), std::string::npos)
      << lines[1];
  const std::string asUtf8 = scratch.File("gr\xC3\xBCn.vhm");
  EXPECT_EQ(lines[2].rfind("{\"file\":\"" + asUtf8 + "\",\"passed\":false,", 0), 0u) << lines[2];
}

TEST(SkinCheck, ColocatedMeansEqualPositionsAndCountsOutOfRangeBonesAsUnassigned) {
  Model model;
  model.Bones.Append(test::MakeBone("A", {}));
  model.Bones.Append(test::MakeBone("B", {}));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  test::AddSkin(model, "Raptor",
                {{{0, 0, 0}, 1},
                 {{-0.0f, 0, 0}, 2},  // equal to vertex 1: -0 is 0
                 {{1, 0, 0}, 1},
                 {{1, 0, 1e-7f}, 2},  // near, not equal
                 {{nan, 0, 0}, 1},
                 {{nan, 0, 0}, 2},  // NaN equals nothing
                 {{2, 0, 0}, 7},    // a bone the model does not have
                 {{2, 0, 0}, 0}});  // ... so both count as unassigned and agree
  model.SkinMesh = 1;
  // With two bones, only 1 and 2 are in range, so 7 and 0 are the two unassigned. Vertices 3 and 4
  // lie 1e-7 apart and are still not reported, so the 0.01 passed here does not loosen the
  // comparison of positions.
  SkinCheck c = CheckSkin(model, 1, AliasTable{}, 0.01f);
  EXPECT_EQ(c.Unassigned, 2);
  ASSERT_EQ(c.Disagreements.size(), 1u);
  EXPECT_EQ(c.Disagreements[0].Vertices, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(c.Disagreements[0].Bones, (std::vector<int16_t>{1, 2}));
  EXPECT_FALSE(c.Passed());
}

}  // namespace
}  // namespace kav
