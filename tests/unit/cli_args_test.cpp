// The argument layer of kavernis-cli on a declared command: what it accepts, the texts of what
// it refuses, and the --help lines it makes from the same declaration.
#include <gtest/gtest.h>

#include <algorithm>

#include "cli/cli.h"
#include "tests/support/run_cli.h"

namespace kav {
namespace {

// Has one option of each kind: --fast is a flag, --mesh takes free text and has two lines of help,
// --by takes one of the listed words, and --into must be given. The empty help texts of --by and
// --into matter for the usage test.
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
  // The brackets and dots around the last name are what make it optional and repeatable.
  CliCommand open{"list", {"IN.vhm", "[NAME...]"}, {}, "", {}};
  for (size_t extra : {0u, 1u, 3u}) {
    CliArgs args;
    // One word more than extra, as the first fills IN.vhm.
    std::vector<std::string> words(extra + 1, "w");
    EXPECT_EQ(ParseCliArgs(open, words, args), std::nullopt) << extra;
  }
  CliArgs none;
  // The message drops the brackets and says "optional" instead.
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
}

// --help as the user reads it: the commands in the order written here (not the order their
// files happened to register in), one of them word for word, and for every command each of its
// declared arguments and options in its own part of the text.
TEST(CliArgs, HelpListsEveryDeclaredCommandInOrderWithAllItsOptions) {
  const std::string help = test::RunCli({"--help"}).Out;
  const std::vector<std::string> order = {
      "convert",      "stats",       "check",          "mirror",  "auto-assign",
      "reassign",     "clean",       "transfer",       "normals", "weights-save",
      "weights-load", "export-gltf", "import-weights", "render"};
  std::vector<size_t> starts;
  for (const std::string& name : order) {
    const size_t at = help.find("\n  " + name + " ");
    ASSERT_NE(at, std::string::npos) << name << " is not listed";
    if (!starts.empty()) {
      EXPECT_GT(at, starts.back()) << name << " is out of order";
    }
    starts.push_back(at);
  }
  EXPECT_NE(help.find("  normals IN.vhm OUT.vhm --mesh NAME [--partial]\n"
                      "                                       recompute the vertex normals of a "
                      "mesh\n  weights-save "),
            std::string::npos);
  // Each command's part runs to the start of the next one, the last one's to the options.
  std::vector<size_t> bounds = {help.find("\nOptions:\n")};
  ASSERT_NE(bounds[0], std::string::npos);
  for (const CliCommand& c : CliCommands()) {
    const size_t at = help.find("\n  " + c.Name + " ");
    ASSERT_NE(at, std::string::npos) << c.Name << " is registered but not listed";
    bounds.push_back(at);
  }
  std::sort(bounds.begin(), bounds.end());
  for (const CliCommand& c : CliCommands()) {
    const size_t from = help.find("\n  " + c.Name + " ");
    const size_t to = *std::upper_bound(bounds.begin(), bounds.end(), from);
    const std::string part = help.substr(from, to - from);
    for (const std::string& argument : c.Arguments)
      EXPECT_NE(part.find(" " + argument), std::string::npos) << c.Name << " " << argument;
    for (const CliOption& o : c.Options) {
      EXPECT_NE(part.find(o.Name), std::string::npos) << c.Name << " " << o.Name;
      for (const std::string& choice : o.Choices)
        EXPECT_NE(part.find(choice), std::string::npos) << c.Name << " " << o.Name << " " << choice;
    }
  }
}

}  // namespace
}  // namespace kav
