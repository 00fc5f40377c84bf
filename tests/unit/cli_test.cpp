/*
 * Checks whole runs of the command line tool by what a caller can observe: exit status, stdout,
 * stderr and the files left behind. The tests read one fixture model and put their own files in
 * the system temp folder, so they share no changing state and can run in any order. Expected texts
 * are mostly compared exactly, so a message that is added, lost or printed twice fails a test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "model/stats.h"
#include "platform/version.h"
#include "tests/support/model_text.h"
#include "tests/support/run_cli.h"

namespace kav {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::RunCli;

const std::string kExample = KAV_FIXTURES "/worked_example.vhm";

// Only builds the path; the caller creates and removes the file. The process id keeps test
// programs running at the same time apart, but two tests in one process need different names.
fs::path TempPath(const std::string& name) {
  return fs::temp_directory_path() / ("kav_clitest_" + std::to_string(::getpid()) + "_" + name);
}

TEST(Cli, HelpVersionAndUsageErrors) {
  auto version = RunCli({"--version"});
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out, "kavernis-cli " + ProgramVersionText() + "\n");
  auto help = RunCli({"--help"});
  EXPECT_EQ(help.Status, 0);
  EXPECT_NE(help.Out.find("convert IN.vhm OUT.vhm"), std::string::npos);
  EXPECT_NE(help.Out.find("stats IN.vhm"), std::string::npos);
  // Each entry is wrong in one way. The last has both file names, so only the unknown option can
  // cause the refusal.
  struct Case {
    std::vector<std::string> args;
  } bad[] = {{{}},
             {{"frobnicate"}},
             {{"convert", kExample}},
             {{"stats"}},
             {{"stats", kExample, "nonsense"}},
             {{"convert", "--bogus", kExample, "x.vhm"}}};
  for (const Case& c : bad) {
    auto r = RunCli(c.args);
    EXPECT_EQ(r.Status, 2) << (c.args.empty() ? "" : c.args[0]);
    EXPECT_NE(r.Err.find("kavernis-cli: "), std::string::npos);
  }
}

TEST(Cli, ConvertOfWrittenFileGivesTheSameBytes) {
  fs::path out = TempPath("convert.vhm");
  auto r = RunCli({"convert", kExample, out.string()});
  EXPECT_EQ(r.Status, 0) << r.Err;
  // Equality holds only while the fixture is laid out just as the writer lays out a model.
  EXPECT_EQ(ReadBytes(out), ReadBytes(kExample));
  // The loader's log line goes to stderr, not stdout.
  EXPECT_EQ(r.Out, "");
  EXPECT_EQ(r.Err, "Texture \"hide.bmp\" not found.\n");
  fs::remove(out);
}

TEST(Cli, FailedLoadWritesNothing) {
  fs::path bad = TempPath("bad.vhm");
  std::ofstream(bad, std::ios::binary) << "skin \"s\"\r\n{\r\n f = (1,2,99999)\r\n}\r\n";
  fs::path out = TempPath("never.vhm");
  auto r = RunCli({"convert", bad.string(), out.string()});
  EXPECT_EQ(r.Status, 1);
  EXPECT_FALSE(fs::exists(out));
  EXPECT_EQ(r.Err.rfind("Runtime error in LoadVHM Line 3: ", 0), 0u) << r.Err;
  // The words are right and only the file is absent, so the status is 1, not the 2 of a usage
  // error.
  auto missing = RunCli({"stats", TempPath("missing.vhm").string()});
  EXPECT_EQ(missing.Status, 1);
  fs::remove(bad);
}

TEST(Cli, StatsPrintsTheListingsInMenuOrder) {
  std::string text = ReadBytes(kExample);
  Model m = test::ReadText(text);
  // Built with the library's own StatsLines, so these comparisons cover selection, order and
  // printing, not whether a listing is correct. The literal position line below pins one real
  // value.
  std::string all, bones;
  for (const StatsListingName& l : AllStatsListings())
    for (const std::string& line : StatsLines(m, l.Listing)) all += line + "\n";
  for (const std::string& line : StatsLines(m, StatsListing::BoneNames)) bones += line + "\n";
  for (const std::string& line : StatsLines(m, StatsListing::Meshes)) bones += line + "\n";

  auto r = RunCli({"stats", kExample});
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Out, all);
  EXPECT_NE(r.Out.find(" Position: 0,1.5,0\n"), std::string::npos);
  auto some = RunCli({"stats", kExample, "bone-names", "meshes"});
  EXPECT_EQ(some.Status, 0);
  EXPECT_EQ(some.Out, bones);
}

TEST(Cli, CutAndEmptyFilesAreNamedOnceAndFailTheCheck) {
  // Every vertex assigned, so that the part before the cut would pass the check by itself.
  std::string whole = ReadBytes(kExample);
  // 10 is the length of "(0,1,0),-1"; if the fixture loses that text, replace throws.
  whole.replace(whole.find("(0,1,0),-1"), 10, "(0,1,0),1");
  fs::path cut = TempPath("cut.vhm"), empty = TempPath("empty.vhm"), out = TempPath("cut_out.vhm");
  const std::string cutAfter = " scale = 1\r\n";
  // Keeps the scale line with its line break, so the cut falls between lines and only the rest of
  // the block is lost.
  std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.find(cutAfter) + cutAfter.size());
  std::ofstream(empty, std::ios::binary) << "";
  const std::string cutLine =
      "The file ends inside the block of instance \"Raptor\" that starts on line 30; the rest of "
      "the model is missing.";
  const std::string emptyLine = "The file holds no model blocks.";

  auto check = RunCli({"check", cut.string()});
  EXPECT_EQ(check.Status, 1);
  EXPECT_EQ(check.Out.rfind(cutLine + "\n", 0), 0u) << check.Out;
  EXPECT_NE(check.Out.find("\nresult: FAILED\n"), std::string::npos) << check.Out;
  EXPECT_EQ(check.Err, cutLine + "\nTexture \"hide.bmp\" not found.\n");

  auto checkEmpty = RunCli({"check", empty.string()});
  EXPECT_EQ(checkEmpty.Status, 1);
  EXPECT_EQ(checkEmpty.Out, emptyLine + "\nno skin mesh\nresult: FAILED\n");
  EXPECT_EQ(checkEmpty.Err, emptyLine + "\n");

  // convert refuses them and writes nothing; with --partial it writes what it read, and says
  // what is missing.
  const std::string refused = "kavernis-cli: '" + cut.string() +
                              "' is not a whole model; --partial goes on with what was read\n";
  auto convert = RunCli({"convert", cut.string(), out.string()});
  EXPECT_EQ(convert.Status, 1);
  EXPECT_EQ(convert.Err, cutLine + "\nTexture \"hide.bmp\" not found.\n" + refused);
  // Must stay ahead of the --partial run, which creates this file.
  EXPECT_FALSE(fs::exists(out));
  convert = RunCli({"convert", cut.string(), out.string(), "--partial"});
  EXPECT_EQ(convert.Status, 0);
  EXPECT_EQ(convert.Err, cutLine + "\nTexture \"hide.bmp\" not found.\n");
  EXPECT_NE(ReadBytes(out).find(" f = (1,2,3),(1,2,3),(1,1,1),1\r\n}\r\n"), std::string::npos);
  auto convertEmpty = RunCli({"convert", empty.string(), out.string(), "--partial"});
  EXPECT_EQ(convertEmpty.Status, 0);
  EXPECT_EQ(convertEmpty.Err, emptyLine + "\n");
  // The same output path held the cut model a moment ago; exact equality shows that nothing of it
  // remains.
  EXPECT_EQ(ReadBytes(out), "fileinfo\r\n{\r\n formatversion = 1.0.2\r\n}\r\n\r\n");
  for (const fs::path& p : {cut, empty, out}) fs::remove(p);
}

}  // namespace
}  // namespace kav
