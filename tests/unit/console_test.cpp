/*
 * Tests the console from the splitting of a typed answer, through the choice of command by its
 * first word, to the lines a command returns. The commands read camera, aliases and decimal sign
 * from a context, and one of them changes a flag there. Running them needs no window, since the
 * output is just a list of lines.
 */
#include "console/console.h"

#include <gtest/gtest.h>

namespace kav {
namespace {

using Lines = std::vector<std::string>;

// There is always one word more than there are blanks: two blanks in "cam  x" give three words,
// the middle one empty, and an empty answer gives one empty word. A tab does not separate.
TEST(ConsoleWords, EveryBlankSeparatesAndNothingIsTrimmed) {
  struct Case {
    const char* Answer;
    Lines Words;
  } cases[] = {
      {"cam", {"cam"}},
      {"cam 1 2", {"cam", "1", "2"}},
      {"cam  x", {"cam", "", "x"}},
      {" cam", {"", "cam"}},
      {"cam ", {"cam", ""}},
      {"cam\tx", {"cam\tx"}},
      {"", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(ConsoleWords(c.Answer), c.Words) << '"' << c.Answer << '"';
}

// The whole first word has to match, so neither "ca" nor "camera" will do, and "cam\t1" fails
// because the tab stays inside the word.
TEST(ConsoleCommandWord, IsTheFirstWordInAnyLetterCase) {
  struct Case {
    const char* Answer;
    ConsoleCommand Command;
  } cases[] = {
      {"cam", ConsoleCommand::Cam},
      {"CaM", ConsoleCommand::Cam},
      {"cam more words", ConsoleCommand::Cam},
      {"cam ", ConsoleCommand::Cam},
      {"NOSLEEP", ConsoleCommand::NoSleep},
      {"nosleep now", ConsoleCommand::NoSleep},
      {"Alias", ConsoleCommand::Alias},
      {" cam", ConsoleCommand::Unknown},  // the first word is empty
      {"camera", ConsoleCommand::Unknown},
      {"ca", ConsoleCommand::Unknown},
      {"cam\t1", ConsoleCommand::Unknown},
      {"no sleep", ConsoleCommand::Unknown},
      {"", ConsoleCommand::Unknown},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseConsoleCommand(c.Answer), c.Command) << '"' << c.Answer << '"';
}

class Console : public testing::Test {
 protected:
  // Both must be declared ahead of the context, which refers to them: members are built in this
  // order. Changes a test makes here are seen by the next Run.
  AliasTable aliases;
  bool dedicated = false;
  ConsoleContext context{{}, aliases, dedicated};
  Lines Run(const char* answer) { return RunConsoleCommand(answer, context); }
};

TEST_F(Console, CamListsTheAnswerAsTypedAndTheSixCameraValues) {
  context.Camera = {10, -200, 0, 0.125f, -1.5f, -2};
  EXPECT_EQ(Run("CAM and More"),
            (Lines{"CAM and More", "   10", "   -200", "   0", "   0.125", "   -1.5", "   -2"}));
  // Numbers keep seven significant digits: a third is cut to 0.3333333 and 123456789 rounds to
  // 1.234568E+08, while 0.001 stays without an exponent.
  context.Camera = {1.0f / 3, 123456789.0f, 0, 0, 0, 0.001f};
  EXPECT_EQ(Run("cam"),
            (Lines{"cam", "   0.3333333", "   1.234568E+08", "   0", "   0", "   0", "   0.001"}));
  EXPECT_FALSE(dedicated) << "cam changes nothing";
}

TEST_F(Console, CamWritesTheUsersDecimalSign) {
  context.Camera = {0.5f, 0, 0, 0, 0, -2.25f};
  context.DecimalSeparator = ',';
  Lines lines = Run("cam");
  EXPECT_EQ(lines[1], "   0,5");
  EXPECT_EQ(lines[6], "   -2,25");
}

TEST_F(Console, NoSleepTogglesDedicatedMode) {
  // The reply names the mode just switched to, not the one left.
  EXPECT_EQ(Run("nosleep"), Lines{"Dedicated mode."});
  EXPECT_TRUE(dedicated);
  EXPECT_EQ(Run("NoSleep extra"), Lines{"Efficiency mode."});
  EXPECT_FALSE(dedicated);
}

TEST_F(Console, AliasListsTheTable) {
  EXPECT_EQ(Run("alias"), Lines{"alias_num 0"});
  AliasFile& file = aliases.Files.Append();
  file.Path = "/prog/alias/Body.alias";
  file.Name = "Body";
  file.Entries.Append({"Bip01 Spine", "Spine", "", "", 0});
  file.Entries.Append({"Bip01 Head", "Head", "Bip01 Spine", "", 2});
  aliases.Files.Append({"/prog/alias/Empty.alias", "Empty", {}});
  // Each file gives a dashed line, its path and its name, then the first field of each entry
  // behind one blank. A file without entries ends after its name.
  EXPECT_EQ(Run("ALIAS x"), (Lines{"alias_num 2", std::string(32, '-'), "/prog/alias/Body.alias",
                                   "Body", " Bip01 Spine", " Bip01 Head", std::string(32, '-'),
                                   "/prog/alias/Empty.alias", "Empty"}));
}

TEST_F(Console, AnythingElseIsABadCommandAndChangesNothing) {
  // "nosleep2" must not pass for nosleep and flip the flag; the three blanks split into four empty
  // words.
  for (const char* answer : {" cam", "xyzzy", "nosleep2", "", "   "}) {
    EXPECT_EQ(Run(answer), Lines{"Bad or unknown command..."}) << '"' << answer << '"';
    EXPECT_FALSE(dedicated);
  }
}

}  // namespace
}  // namespace kav
