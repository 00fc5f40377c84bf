/*
 * Runs LoadAlias on real files in a scratch folder and ParseAliasText on strings in memory. The
 * fixture hands each test its own folder, an empty table and two fakes that record the messages
 * shown and the lines logged. A test writes files, loads them, then compares the table with what
 * the fakes caught. The text tests work below the file layer: they check line splitting, numbering
 * and field contents, first on chosen cases and then on random bytes from a fixed seed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "tests/support/fakes.h"
#include "weights/alias.h"

namespace kav {
namespace {

namespace fs = std::filesystem;

class AliasFolder : public ::testing::Test {
 protected:
  // The process id and the test name keep tests that run in parallel out of each other's folders.
  // A leftover folder of the same name is removed first, since its files would be counted by
  // LoadAlias.
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("kav_alias_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  // The error_code overloads report through ec instead of throwing, so a cleanup that fails does
  // not fail the test.
  void TearDown() override {
    std::error_code ec;
    fs::permissions(folder_, fs::perms::all, fs::perm_options::add, ec);
    fs::remove_all(folder_, ec);
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  std::string Folder() const { return folder_.string(); }

  fs::path folder_;
  AliasTable table_;
  test::ScriptedUi ui_;
  test::RecordingReporter report_;
};

TEST_F(AliasFolder, ReadsEveryAliasFileAndLogsInvalidLinesByNumber) {
  Write("Raptor.alias",
        "Bone01;Head;;Bone02;1.5\r\n"
        "\r\n"
        "Bone02;Jaw;Bone01;;abc\r\n"
        "Bone03;Tail\r\n"
        "a;b;c;d;e;f\r\n"
        "   \r\n"
        " Bone04 ; Claw L ; Bone01 ; Bone05 ; 2.5cm\r\n");
  // The upper-case extension still counts, while notes.txt and the directory old.alias do not,
  // which leaves two files.
  Write("$Raptor.ALIAS", "$J$Bone01;Shadow;;;0\n");
  Write("notes.txt", "Bone01;x;;;0\n");
  fs::create_directory(folder_ / "old.alias");

  EXPECT_TRUE(LoadAlias(table_, Folder(), ui_, report_));
  EXPECT_TRUE(ui_.Messages.empty());
  ASSERT_EQ(table_.FileCount(), 2);
  // Files are indexed from 1 and sorted by name: '$' comes before 'R', although this file was
  // written second.
  EXPECT_EQ(table_.Files[1].Name, "$Raptor");
  EXPECT_EQ(table_.Files[1].Path, Folder() + "/$Raptor.ALIAS");
  const AliasFile& raptor = table_.Files[2];
  EXPECT_EQ(raptor.Name, "Raptor");
  ASSERT_EQ(raptor.EntryCount(), 3);
  EXPECT_EQ(raptor.Entries[1], (AliasEntry{"Bone01", "Head", "", "Bone02", 1.5f}));
  EXPECT_EQ(raptor.Entries[2], (AliasEntry{"Bone02", "Jaw", "Bone01", "", 0.0f}));
  // Spaces belong to the fields.
  EXPECT_EQ(raptor.Entries[3], (AliasEntry{" Bone04 ", " Claw L ", " Bone01 ", " Bone05 ", 0.0f}));
  const std::string path = Folder() + "/Raptor.alias";
  EXPECT_EQ(report_.Lines, (std::vector<std::string>{
                               "Invalid line in alias \"" + path + "\" on line 4.",
                               "Invalid line in alias \"" + path + "\" on line 5.",
                               "Invalid line in alias \"" + path + "\" on line 6.",
                           }));
  EXPECT_EQ(report_.ShowCount, 1);  // lines were logged, so the log comes up
}

TEST_F(AliasFolder, LogStaysDownWhenNothingWasLogged) {
  Write("Raptor.alias", "Bone01;Head;;;0");
  EXPECT_TRUE(LoadAlias(table_, Folder(), ui_, report_));
  EXPECT_EQ(table_.Files[1].EntryCount(), 1);
  EXPECT_EQ(report_.ShowCount, 0);
}

TEST_F(AliasFolder, AMissingFolderIsToldAndLeavesTheTableEmpty) {
  const std::string missing = Folder() + "/alias";
  EXPECT_FALSE(LoadAlias(table_, missing, ui_, report_));
  ASSERT_EQ(ui_.Messages.size(), 1u);
  EXPECT_EQ(ui_.Messages[0].Text,
            "Folder \"" + missing + "\" does not exist.\nCannot find alias files.");
  EXPECT_EQ(ui_.Messages[0].Icon, MsgIcon::Exclamation);
  EXPECT_EQ(table_.FileCount(), 0);
}

TEST_F(AliasFolder, AnUnreadableFileStopsReadingWithARuntimeError) {
  Write("A.alias", "Bone01;Head;;;0\n");
  // A.alias is read before B.alias, so its entry is already in the table when B.alias fails.
  Write("B.alias", "Bone01;Head;;;0\n");
  fs::permissions(folder_ / "B.alias", fs::perms::none);
  // Permission bits do not stop a privileged user such as root; if the file still opens there is
  // no failure to test.
  if (std::ifstream(folder_ / "B.alias").good()) GTEST_SKIP() << "permissions do not apply here";
  EXPECT_FALSE(LoadAlias(table_, Folder(), ui_, report_));
  ASSERT_EQ(ui_.Messages.size(), 1u);
  // rfind with position 0 matches at the very start, so the text after the first line is left
  // open.
  EXPECT_EQ(ui_.Messages[0].Text.rfind("Runtime error in LoadAlias\n", 0), 0u);
  EXPECT_EQ(ui_.Messages[0].Icon, MsgIcon::Critical);
  EXPECT_EQ(table_.Files[1].EntryCount(), 1);  // what was read stays
}

TEST(AliasText, LineEndsAndNumbering) {
  // Invalid holds line numbers from 1. The second text splits into x, empty, empty, x, empty, x,
  // with CR LF taken as one line end, hence 1, 4 and 6. The text with the NUL needs its explicit
  // length, as a plain literal would end there.
  struct Case {
    std::string Text;
    int32_t Entries;
    std::vector<int32_t> Invalid;
  } cases[] = {
      {"a;b;c;d;1\rx\ra;b;c;d;2", 2, {2}},            // lone CR ends a line
      {"x\n\n\nx\r\n\r\nx", 0, {1, 4, 6}},            // empty lines are counted, not reported
      {"a;b;c;d;1\r\n", 1, {}},                       // a final line end adds no line
      {std::string("a;b\0;c;d;1\n;;;;", 16), 2, {}},  // NUL is a byte like any other
      {";;;;;", 0, {1}},
      {"", 0, {}},
  };
  for (const Case& c : cases) {
    List1<AliasEntry> entries;
    std::vector<int32_t> invalid;
    ParseAliasText(c.Text, entries, invalid);
    EXPECT_EQ(entries.Count(), c.Entries) << c.Text;
    EXPECT_EQ(invalid, c.Invalid) << c.Text;
  }
}

TEST(AliasText, AnyBytesGiveWellFormedEntries) {
  std::mt19937 rng(42);
  // Three of the twelve bytes are semicolons, which raises the share of lines with the four that
  // an entry needs.
  const char alphabet[] = {';', ';', ';', '\r', '\n', '\0', 'a', ' ', '\xff', '.', '1', 'E'};
  for (int round = 0; round < 200; ++round) {
    std::string text(rng() % 400, ' ');
    for (char& ch : text) ch = alphabet[rng() % sizeof alphabet];
    List1<AliasEntry> entries;
    std::vector<int32_t> invalid;
    ParseAliasText(text, entries, invalid);
    for (const AliasEntry& e : entries)
      for (const std::string* f : {&e.BoneName, &e.Alias, &e.ParentName, &e.MirrorName})
        EXPECT_EQ(f->find_first_of(";\r\n"), std::string::npos);
    // Strictly rising numbers mean that no line is reported twice or out of order.
    for (size_t i = 1; i < invalid.size(); ++i) EXPECT_LT(invalid[i - 1], invalid[i]);
  }
}

}  // namespace
}  // namespace kav
