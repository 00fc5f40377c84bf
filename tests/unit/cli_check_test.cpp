#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <limits>

#include "tests/support/cli_in_process.h"
#include "tests/unit/mirror_test_models.h"
#include "tools/skin_check.h"

namespace kav {
namespace {

using test::FileText;
using test::RunCliWith;

const std::string Creature = KAV_FIXTURES "/mirror_creature.vhm";
const std::string Aliases = KAV_FIXTURES "/mirror_alias";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The creature with every vertex assigned: the two right vertices of the skin and the right
// shadow vertex get their partners.
std::string Assigned() {
  std::string t = FileText(Creature);
  t = Replaced(t, "v = (0.5,0,1),-1", "v = (0.5,0,1),3");
  t = Replaced(t, "v = (0.5,0,2),-1", "v = (0.5,0,2),1");
  return Replaced(t, "v = (0.5,0,1),-1", "v = (0.5,0,1),3");
}

TEST(CliCheck, ReportsCountsUnassignedVerticesAndUnequalPairs) {
  test::CliRun run = RunCliWith({"check", Creature, "--alias-dir", Aliases});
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
  test::CliRun good = RunCliWith({"check", scratch.File("good.vhm"), "--alias-dir", Aliases});
  EXPECT_EQ(good.Exit, ExitOk) << good.Out;
  EXPECT_NE(good.Out.find("result: passed\n"), std::string::npos);

  // The seam copy of the first arm vertex follows the spine instead: the seam would tear.
  std::string torn = Assigned();
  torn = Replaced(torn, "v = (-0.5,0,1),2\r\n}", "v = (-0.5,0,1),1\r\n}");
  scratch.Write("torn.vhm", torn);
  test::CliRun run = RunCliWith({"check", scratch.File("torn.vhm"), "--alias-dir", Aliases});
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
  test::CliRun run = RunCliWith({"check", scratch.File("clash.vhm"), "--alias-dir", Aliases});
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
                          Aliases + "' >/dev/null 2>&1";
    int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  };
  EXPECT_EQ(status(scratch.File("good.vhm")), 0);
  EXPECT_EQ(status(Creature), 1);
  EXPECT_EQ(status(scratch.File("missing.vhm")), 1);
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
  SkinCheck c = CheckSkin(model, 1, AliasTable{}, 0.01f);
  EXPECT_EQ(c.Unassigned, 2);
  ASSERT_EQ(c.Disagreements.size(), 1u);
  EXPECT_EQ(c.Disagreements[0].Vertices, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(c.Disagreements[0].Bones, (std::vector<int16_t>{1, 2}));
  EXPECT_FALSE(c.Passed());
}

}  // namespace
}  // namespace kav
