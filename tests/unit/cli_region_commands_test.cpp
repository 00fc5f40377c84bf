// kavernis-cli reassign and clean on the small creature: the window's commands with the bones
// named on the command line.
#include <gtest/gtest.h>

#include "tests/support/cli_in_process.h"

namespace kav {
namespace {

using test::FileText;
using test::kMirrorCreature;
using test::RunCliWith;

// The joint number (the bone's last two digits) of each skin vertex line, -1 for none.
std::vector<int> SkinJoints(const std::string& path) {
  std::vector<int> joints;
  std::istringstream in(FileText(path));
  bool skin = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("skin ", 0) == 0) skin = line.find("\"Raptor\"") != std::string::npos;
    if (skin && line.rfind(" v = ", 0) == 0)
      joints.push_back(std::stoi(line.substr(line.rfind(',') + 1)));
  }
  return joints;
}

TEST(CliReassign, MovesOneBonesVerticesOrTheUnassignedOnes) {
  test::ScratchFolder scratch;
  const std::string out = scratch.File("out.vhm");
  test::CliRun arm =
      RunCliWith({"reassign", kMirrorCreature, out, "--from", "ArmL02", "--to", "ArmR03"});
  ASSERT_EQ(arm.Exit, ExitOk) << arm.Err;
  EXPECT_EQ(SkinJoints(out), (std::vector<int>{3, -1, 1, -1, 1, 1, 3}));
  EXPECT_NE(arm.Err.find("Re-assigned 2 vertices."), std::string::npos) << arm.Err;

  test::CliRun none = RunCliWith({"reassign", kMirrorCreature, out, "--from", "NONE", "--to", "1"});
  ASSERT_EQ(none.Exit, ExitOk) << none.Err;
  EXPECT_EQ(SkinJoints(out), (std::vector<int>{2, 1, 1, 1, 1, 1, 2}));

  const struct {
    std::vector<std::string> Args;
    int Exit;
    const char* Says;
  } refusals[] = {
      {{"--from", "Tail", "--to", "ArmR03"}, ExitFailed, "no bone \"Tail\""},
      {{"--from", "ArmL02", "--to", "NONE"}, ExitFailed, "--to takes a bone"},
      {{"--from", "ArmL02"}, ExitUsage, "--to"},
      // A bone of the other skeleton: the file would take it back as the bone of this skeleton
      // with its joint number, not the bone named.
      {{"--from", "ArmL02", "--to", "$J$ArmR03"},
       ExitFailed,
       "\"$J$ArmR03\" is a shadow bone; the skin mesh takes skin bones"},
      {{"--shadow", "--from", "$J$ArmL02", "--to", "3"},
       ExitFailed,
       "\"ArmR03\" is a skin bone; the shadow mesh takes shadow bones"},
  };
  for (const auto& r : refusals) {
    std::vector<std::string> args = {"reassign", kMirrorCreature, scratch.File("no.vhm")};
    args.insert(args.end(), r.Args.begin(), r.Args.end());
    test::CliRun run = RunCliWith(args);
    EXPECT_EQ(run.Exit, r.Exit) << run.Err;
    EXPECT_NE(run.Err.find(r.Says), std::string::npos) << run.Err;
    EXPECT_FALSE(std::filesystem::exists(scratch.File("no.vhm")));
  }
}

TEST(CliClean, SeamTwinsAgreeAndTheChangeIsToldPerBone) {
  test::ScratchFolder scratch;
  std::string text = FileText(kMirrorCreature);
  // The last skin vertex is the twin of the first; it now carries Spine01 where the first has
  // ArmL02. Without faces around them the twins decide: a tie, which the lower bone wins.
  const size_t skin = text.find("skin \"Raptor\"");
  const size_t last = text.find(" v = (-0.5,0,1),2", text.find("(0,0,3),1", skin) + 20);
  text.replace(last, 17, " v = (-0.5,0,1),1");
  scratch.Write("in.vhm", text);
  test::CliRun run = RunCliWith({"clean", scratch.File("in.vhm"), scratch.File("out.vhm")});
  ASSERT_EQ(run.Exit, ExitOk) << run.Err;
  EXPECT_EQ(SkinJoints(scratch.File("out.vhm")), (std::vector<int>{1, -1, 1, -1, 1, 1, 1}));
  EXPECT_NE(run.Err.find("Cleaned up 1 vertices: 1 at seams, 0 in 0 islands."), std::string::npos)
      << run.Err;
  EXPECT_NE(run.Err.find("  Spine01: +1 -0"), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("  ArmL02: +0 -1"), std::string::npos) << run.Err;

  EXPECT_EQ(RunCliWith({"clean", kMirrorCreature, scratch.File("x.vhm"), "--islands", "-1"}).Exit,
            ExitUsage);
}

}  // namespace
}  // namespace kav
