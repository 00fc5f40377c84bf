// The argument layer of kavernis-cli on a declared command: what it accepts, the texts of what
// it refuses, and the --help lines it makes from the same declaration.
#include <gtest/gtest.h>

#include "cli/cli.h"
#include "tests/support/run_cli.h"

namespace kav {
namespace {

const CliCommand Sample{"sample",
                        {"IN.vhm", "OUT.vhm"},
                        {{"--fast", "", "go faster"},
                         {"--mesh", "NAME", "the mesh\nto change"},
                         {"--by", "", "", {"index", "position"}},
                         {"--into", "FILE", "", {}, true}},
                        "does a sample thing",
                        {}};

TEST(CliArgs, ReadsDeclaredOptionsAndRefusesTheRest) {
  CliArgs args;
  ASSERT_EQ(ParseCliArgs(Sample,
                         {"a.vhm", "--mesh", "Raptor", "--into", "x", "--fast", "--yes", "--mesh",
                          "Tail", "--", "--b.vhm"},
                         args),
            std::nullopt);
  EXPECT_EQ(args.Positional, (std::vector<std::string>{"a.vhm", "--b.vhm"}));
  EXPECT_TRUE(args.Has("--fast"));
  EXPECT_FALSE(args.Has("--by"));
  EXPECT_EQ(args.Value("--mesh"), "Tail");  // the last one given
  EXPECT_EQ(args.Values("--mesh"), (std::vector<std::string>{"Raptor", "Tail"}));  // repeatable
  EXPECT_TRUE(args.Values("--by").empty());
  EXPECT_EQ(args.Value("--by"), std::nullopt);
  EXPECT_TRUE(args.Yes);

  struct Case {
    std::vector<std::string> Words;
    std::string Problem;
  } cases[] = {
      {{"a", "b", "--into", "x", "--slow"}, "unknown option '--slow'"},
      {{"a", "b", "--into"}, "option '--into' needs a value"},
      {{"a", "b", "--into", "x", "--by", "name"}, "--by takes index or position, not 'name'"},
      {{"a", "b"}, "sample needs --into FILE"},
      {{"a", "--into", "x"}, "sample takes IN.vhm and OUT.vhm"},
      {{"a", "b", "c", "--into", "x"}, "sample takes IN.vhm and OUT.vhm"},
  };
  for (const Case& c : cases) {
    CliArgs refused;
    EXPECT_EQ(ParseCliArgs(Sample, c.Words, refused), c.Problem) << c.Problem;
  }
}

TEST(CliArgs, AnOpenLastArgumentTakesAnyNumber) {
  CliCommand open{"list", {"IN.vhm", "[NAME...]"}, {}, "", {}};
  for (size_t extra : {0u, 1u, 3u}) {
    CliArgs args;
    std::vector<std::string> words(extra + 1, "w");
    EXPECT_EQ(ParseCliArgs(open, words, args), std::nullopt) << extra;
  }
  CliArgs none;
  EXPECT_EQ(ParseCliArgs(open, {}, none), "list takes IN.vhm and optional NAME...");
}

TEST(CliArgs, UsageComesFromTheDeclaration) {
  EXPECT_EQ(CommandUsage(Sample),
            "  sample IN.vhm OUT.vhm --into FILE [OPTIONS]\n"
            "                                       does a sample thing\n"
            "                                       --fast           go faster\n"
            "                                       --mesh NAME      the mesh\n"
            "                                                        to change\n"
            "                                       --by index|position\n");
  CliCommand small{"small", {"IN.vhm"}, {{"--mesh", "NAME", ""}}, "one line", {}};
  EXPECT_EQ(CommandUsage(small), "  small IN.vhm [--mesh NAME]           one line\n");
  // Every registered command shows up in --help the same way.
  std::string help = test::RunCli({"--help"}).Out;
  for (const CliCommand& c : CliCommands())
    EXPECT_NE(help.find(CommandUsage(c)), std::string::npos) << c.Name;
}

}  // namespace
}  // namespace kav
