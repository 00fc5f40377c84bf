#include <gtest/gtest.h>

#include "tests/support/cli_in_process.h"

namespace kav {
namespace {

using test::FileText;
using test::kMirrorCreature;
using test::RunCliWith;
using test::VertexLines;

TEST(CliAutoAssign, AssignsTheSkinMeshByDefaultAndANamedMeshOnRequest) {
  test::ScratchFolder scratch;
  // The first right vertex moved to (0.6,0,1) lies nearest ArmR03 at (1,0,1); (0.5,0,2) is as
  // far from Spine01 as from ArmR03, and the lower index wins.
  std::string text = FileText(kMirrorCreature);
  text.replace(text.find("v = (0.5,0,1),-1"), 16, "v = (0.6,0,1),-1");
  scratch.Write("in.vhm", text);
  test::CliRun skin = RunCliWith({"auto-assign", scratch.File("in.vhm"), scratch.File("skin.vhm")});
  EXPECT_EQ(skin.Exit, ExitOk) << skin.Err;
  EXPECT_EQ(VertexLines(scratch.File("skin.vhm")),
            (std::vector<std::string>{"(-0.5,0,1),2", "(0.6,0,1),3", "(-0.5,0,2),1", "(0.5,0,2),1",
                                      "(0,0,3),1", "(0,0,3),1", "(-0.5,0,1),2", "(-0.5,0,1),2",
                                      "(0.5,0,1),-1"}));

  // The shadow mesh gets skin bones only: the shadow bones standing on them do not count.
  test::CliRun shadow = RunCliWith(
      {"auto-assign", scratch.File("in.vhm"), scratch.File("shadow.vhm"), "--mesh", "$Raptor"});
  EXPECT_EQ(shadow.Exit, ExitOk) << shadow.Err;
  EXPECT_EQ(VertexLines(scratch.File("shadow.vhm")).back(), "(0.5,0,1),1");
}

TEST(CliAutoAssign, AssignsAlongTheSkeletonAndEveryVertexOnRequest) {
  test::ScratchFolder scratch;
  // Spine01 is the root and owns the stretches out to both arms, on which the skin lies; the
  // assigned vertices keep their bones unless --all.
  test::CliRun unassigned =
      RunCliWith({"auto-assign", kMirrorCreature, scratch.File("skeleton.vhm"), "--method",
                  "skeleton", "--no-alias"});
  EXPECT_EQ(unassigned.Exit, ExitOk) << unassigned.Err;
  EXPECT_NE(unassigned.Err.find("Auto-assigned 2 vertices along the skeleton."), std::string::npos)
      << unassigned.Err;
  const std::vector<std::string> kept = VertexLines(scratch.File("skeleton.vhm"));
  EXPECT_EQ(std::vector<std::string>(kept.begin(), kept.begin() + 7),
            (std::vector<std::string>{"(-0.5,0,1),2", "(0.5,0,1),1", "(-0.5,0,2),1", "(0.5,0,2),1",
                                      "(0,0,3),1", "(0,0,3),1", "(-0.5,0,1),2"}));

  test::CliRun all = RunCliWith({"auto-assign", kMirrorCreature, scratch.File("all.vhm"),
                                 "--method", "skeleton", "--all", "--no-alias"});
  EXPECT_EQ(all.Exit, ExitOk) << all.Err;
  EXPECT_NE(all.Err.find("Auto-assigned 7 vertices along the skeleton."), std::string::npos);
  const std::vector<std::string> every = VertexLines(scratch.File("all.vhm"));
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(every[i].substr(every[i].find(')') + 1), ",1") << i;

  test::CliRun bogus = RunCliWith(
      {"auto-assign", kMirrorCreature, scratch.File("bogus.vhm"), "--method", "nearest"});
  EXPECT_EQ(bogus.Exit, ExitUsage);
  EXPECT_FALSE(std::filesystem::exists(scratch.File("bogus.vhm")));
}

TEST(CliAutoAssign, FailsOnAMissingOrPlainMeshWithoutWriting) {
  test::ScratchFolder scratch;
  std::string text = FileText(kMirrorCreature);
  text += "mesh \"Eyes\"\r\n{\r\n v = (0,0,0)\r\n}\r\n\r\n";
  // A later skin takes over as the skin mesh; Raptor stays a skin the file cannot keep.
  text += "skin \"Spare\"\r\n{\r\n v = (0,0,0),-1\r\n}\r\n\r\n";
  scratch.Write("eyes.vhm", text);
  struct Case {
    std::string Mesh, Message;
  } cases[] = {{"Nobody", "no mesh named \"Nobody\""},
               {"Eyes", "Mesh is not a skin."},
               {"Raptor", "neither the skin nor the shadow mesh"}};
  for (const Case& c : cases) {
    test::CliRun run = RunCliWith(
        {"auto-assign", scratch.File("eyes.vhm"), scratch.File("out.vhm"), "--mesh", c.Mesh});
    EXPECT_EQ(run.Exit, ExitFailed);
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    EXPECT_FALSE(std::filesystem::exists(scratch.File("out.vhm")));
  }
}

}  // namespace
}  // namespace kav
