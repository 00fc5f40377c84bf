// kavernis-cli check --bend: the shipped sample bends clean; the sample with one thigh vertex
// left on the pelvis fails, naming the bone whose bend tears it.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/cli_in_process.h"
#include "tests/support/load_session.h"
#include "weights/pose.h"

namespace kav {
namespace {

const std::string kRaptor = std::string(KAV_SAMPLES) + "/raptor.vhm";
const std::string kRaptorAliases = std::string(KAV_SAMPLES) + "/../resources/alias";

// The sample's text with the skin's vertex (1-based) written on another joint number.
std::string WithVertexOn(const std::string& text, int32_t vertex, const std::string& joint) {
  size_t at = text.find("skin \"Raptor\"");
  for (int32_t v = 0; v < vertex && at != std::string::npos; ++v)
    at = text.find("\n v = (", at + 1);
  const size_t end = text.find("\r\n", at + 1), comma = text.rfind(',', end);
  std::string out = text;
  return out.replace(comma + 1, end - comma - 1, joint);
}

TEST(CliBendCheck, TheSamplePassesAndAThighVertexOnThePelvisFails) {
  const test::CliRun clean =
      test::RunCliWith({"check", kRaptor, "--alias-dir", kRaptorAliases, "--bend"});
  EXPECT_EQ(clean.Exit, ExitOk) << clean.Out;
  EXPECT_NE(clean.Out.find("Faces torn by bending LThigh07: 0\n"), std::string::npos);
  EXPECT_NE(clean.Out.find("Faces torn by bending $J$Tail22: 0\nresult: passed\n"),
            std::string::npos)
      << clean.Out;

  // The thigh vertex farthest from the hip.
  test::LoadSession s;
  ASSERT_TRUE(s.Load(kRaptor));
  const Mesh& skin = s.TheModel.Meshes[s.TheModel.SkinMesh];
  const Point3 hip = BonePoint(s.TheModel.Bones[7], s.Edit);
  int32_t stray = 0;
  double farthest = -1;
  for (int32_t v = 1; v <= skin.VertexCount(); ++v) {
    const Vec3& p = skin.Vertices[v];
    const double d = std::hypot(p.x - hip.x, p.y - hip.y, p.z - hip.z);
    if (skin.VertexBones[v] == 7 && d > farthest) farthest = d, stray = v;
  }
  test::ScratchFolder scratch;
  scratch.Write("stray.vhm", WithVertexOn(test::FileText(kRaptor), stray, "01"));
  const test::CliRun run = test::RunCliWith(
      {"check", scratch.File("stray.vhm"), "--alias-dir", kRaptorAliases, "--bend"});
  EXPECT_EQ(run.Exit, ExitFailed);
  EXPECT_NE(run.Out.find("  bone 1 \"Pelvis01\": 394\n"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("Faces torn by bending LThigh07: "), std::string::npos);
  EXPECT_EQ(run.Out.find("Faces torn by bending LThigh07: 0\n"), std::string::npos);
  EXPECT_NE(
      run.Out.find("  vertices left far from every neighbour: 1 (" + std::to_string(stray) + ")\n"),
      std::string::npos)
      << run.Out;
  EXPECT_NE(run.Out.find("result: FAILED\n"), std::string::npos);
  // Without --bend the same file passes: nothing else is wrong with it.
  EXPECT_EQ(
      test::RunCliWith({"check", scratch.File("stray.vhm"), "--alias-dir", kRaptorAliases}).Exit,
      ExitOk);
}

}  // namespace
}  // namespace kav
