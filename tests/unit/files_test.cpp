/*
 * Runs the file functions against real files, folders, links and a named pipe made in a temporary
 * folder, and checks both what they return and the error text they leave behind. A path is
 * resolved by its spelling in the first test and by the file it leads to in the last; the tests
 * between them read content whole or in pieces. The readers share one contract: they return false
 * and fill in the error string on failure, and they refuse what is not an ordinary file.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "platform/whole_file.h"
#include "tests/support/scratch_folder.h"

namespace kav {
namespace {

namespace fs = std::filesystem;

// The process id in the folder name keeps two runs at the same time apart. The answer must carry
// the spelling found on disk, not the one asked for, because the result is then used to open the
// file on a file system where case matters.
TEST(Files, LocateFileAcceptsBackslashesAndAnyLetterCase) {
  fs::path dir = fs::temp_directory_path() / ("kav_files_" + std::to_string(::getpid()));
  fs::create_directories(dir / "Skins");
  std::ofstream(dir / "Skins" / "Hide.bmp") << "x";
  const std::string root = dir.string();
  EXPECT_EQ(LocateFile(root + "/Skins/Hide.bmp"), root + "/Skins/Hide.bmp");
  EXPECT_EQ(LocateFile(root + "\\skins\\HIDE.BMP"), root + "/Skins/Hide.bmp");
  EXPECT_EQ(LocateFile(root + "/skins"), "") << "a folder is not a file";
  EXPECT_EQ(LocateFile(root + "/Skins/other.bmp"), "");
  EXPECT_EQ(LocateFile(""), "");
  // Names from old asset disks are Latin-1: their accented letters match in either case too.
  std::ofstream(dir / "Skins" / "caf\xE9.bmp") << "x";
  EXPECT_EQ(LocateFile(root + "/SKINS/CAF\xC9.BMP"), root + "/Skins/caf\xE9.bmp");
  // In Latin-1, F7 and D7 differ by 20 hex just as E9 and C9 do, so folding case by that one bit
  // alone would wrongly match them. The literals are split because a "b" right after the escape
  // would be read as another hex digit.
  std::ofstream(dir / "Skins" /
                "a\xF7"
                "b.bmp")
      << "x";
  EXPECT_EQ(LocateFile(root + "/Skins/a\xD7"
                              "b.bmp"),
            "")
      << "the signs are no letters";
  EXPECT_TRUE(FileExists(root + "/Skins/Hide.bmp"));
  EXPECT_FALSE(FileExists(root + "/Skins"));
  EXPECT_FALSE(FileExists(""));
  fs::remove_all(dir);
}

TEST(Files, ReadWholeFileGivesEveryByte) {
  test::ScratchFolder scratch;
  std::string bytes;
  // 7919 is odd, so 256 successive values of i give 256 different bytes: zero bytes, line ends and
  // bytes above 127 all occur. The largest product, 70000 * 7919, still fits in an int.
  for (int i = 0; i < 70001; ++i) bytes.push_back(static_cast<char>(i * 7919 % 256));
  for (const std::string& t : {std::string(), std::string("x"), bytes.substr(0, 8191), bytes}) {
    // The old content shows whether a read replaces the string or merely appends to it; the empty
    // file must leave it empty too.
    std::string back = "old", error;
    ASSERT_TRUE(ReadWholeFile(scratch.Write("f", t), back, error)) << error;
    EXPECT_EQ(back, t);
  }
  // /proc files claim no size and still hold text: the read goes on past the claimed size.
  std::string maps, error;
  ASSERT_TRUE(ReadWholeFile("/proc/self/maps", maps, error)) << error;
  EXPECT_GT(maps.size(), 100u);
  EXPECT_NE(maps.find("\n"), std::string::npos);

  std::string none = "old";
  EXPECT_FALSE(ReadWholeFile(scratch.File("missing"), none, error));
  // A search from the back limited to position 0 tests for a prefix. The reason after the colon
  // comes from the system and is left open.
  EXPECT_EQ(error.rfind("Cannot open file \"" + scratch.File("missing") + "\": ", 0), 0u) << error;
  EXPECT_FALSE(ReadWholeFile(scratch.Path(), none, error));
  EXPECT_NE(error.find("not an ordinary file"), std::string::npos) << error;
  // A failed read leaves an empty string, so a caller cannot mistake earlier content for the
  // file's.
  EXPECT_EQ(none, "");
}

TEST(Files, PiecesEndAtLineEndsAndMakeUpTheFile) {
  test::ScratchFolder scratch;
  // Line ends of every kind, a CR LF at every offset around the piece size, and one line far
  // longer than a piece.
  std::string text;
  // The fixed start value makes the same text on each run, so a failure can be repeated. Lines get
  // 1 to 60 letters, which moves the line ends across the piece limits.
  uint32_t x = 99;
  while (text.size() < (size_t{1} << 20)) {
    x = x * 1103515245u + 12345u;
    text += std::string(1 + (x >> 16) % 60, 'a' + static_cast<char>(x % 26));
    const char* ends[] = {"\r\n", "\n", "\r", "\r\n\r\n", "\n\r"};
    text += ends[(x >> 8) % 5];
  }
  text += std::string(700000, 'z') + "\r\nlast line without an end";
  for (const std::string& bytes : {text, std::string("x"), std::string("\r"), std::string()}) {
    const std::string path = scratch.Write("p", bytes);
    size_t size = 0;
    std::string joined, error;
    std::vector<std::string> pieces;
    ASSERT_TRUE(ReadFileInPieces(
        path, [&](size_t s) { size = s; },
        [&](std::string_view piece, size_t offset) {
          // The offset must equal the bytes received so far, which proves that pieces come in
          // order, without gap or overlap.
          EXPECT_EQ(offset, joined.size());
          joined.append(piece);
          pieces.emplace_back(piece);
        },
        error))
        << error;
    EXPECT_EQ(size, bytes.size());
    EXPECT_EQ(joined, bytes);
    // The last piece is left out, since a file may end without a line end. Writing i + 1 on the
    // left also keeps an empty list from wrapping the unsigned size below zero.
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
      const std::string& p = pieces[i];
      ASSERT_FALSE(p.empty());
      EXPECT_TRUE(p.back() == '\n' || p.back() == '\r') << "piece " << i;
      // A CR at the end of one piece and its LF at the start of the next would be counted as two
      // line ends.
      if (p.back() == '\r') {
        EXPECT_NE(pieces[i + 1].front(), '\n') << "CR LF split at " << i;
      }
    }
    // Without this, a reader that handed over the whole text as one piece would pass the loop
    // above with nothing checked.
    if (bytes.size() > 300000) {
      EXPECT_GT(pieces.size(), 3u);
    }
  }
  std::string error;
  EXPECT_FALSE(ReadFileInPieces(
      scratch.File("missing"), [](size_t) {}, [](std::string_view, size_t) {}, error));
  EXPECT_EQ(error.rfind("Cannot open file", 0), 0u) << error;
}

// A pipe given where a file is read is refused at once. Opening a pipe without O_NONBLOCK waits
// for a writer: should a read ever wait, the test opens the pipe for writing to let it go on, and
// fails, rather than hang.
TEST(Files, APipeIsRefusedWithoutWaitingForAWriter) {
  test::ScratchFolder scratch;
  const std::string pipe = scratch.File("pipe.vhm");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string ignored;
  const struct {
    const char* what;
    std::function<bool(std::string&)> read;
  } reads[] = {
      {"ReadWholeFile", [&](std::string& error) { return ReadWholeFile(pipe, ignored, error); }},
      {"ReadFileInPieces",
       [&](std::string& error) {
         return ReadFileInPieces(
             pipe, [](size_t) {}, [](std::string_view, size_t) {}, error);
       }},
      {"CopyWholeFile",
       [&](std::string& error) { return CopyWholeFile(pipe, scratch.File("copy.vhm"), error); }},
      {"OpenOrdinaryFile", [&](std::string& error) {
         const int fd = OpenOrdinaryFile(pipe, error);
         if (fd >= 0) ::close(fd);
         return fd >= 0;
       }}};
  for (const auto& r : reads) {
    std::string error;
    // The read runs on its own thread so that this one can time it and step in.
    auto done = std::async(std::launch::async, [&] { return r.read(error); });
    bool waited = false;
    while (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      waited = true;
      // With O_NONBLOCK this open fails at once when nobody has the pipe open for reading, so the
      // rescue cannot hang itself. If a reader is waiting, the open releases it and the close
      // gives it an end of file.
      const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) ::close(writer);
    }
    EXPECT_FALSE(waited) << r.what << " waited for a writer";
    EXPECT_FALSE(done.get()) << r.what;
    EXPECT_NE(error.find("\"" + pipe + "\": not an ordinary file"), std::string::npos)
        << r.what << ": " << error;
  }
  // The refusal has to come before the target is created, or an empty copy would be left behind.
  EXPECT_FALSE(fs::exists(scratch.File("copy.vhm")));
  // An ordinary file opened the same way reads as usual.
  std::string error;
  const int fd = OpenOrdinaryFile(scratch.Write("plain", "abc"), error);
  ASSERT_GE(fd, 0) << error;
  // The flag that avoids the wait must not stay on the descriptor handed to the caller.
  EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  char bytes[4];
  EXPECT_EQ(::read(fd, bytes, sizeof bytes), 3);
  ::close(fd);
}

TEST(Files, SameFileFollowsLinksAndComparesTheFileItself) {
  test::ScratchFolder scratch;
  const std::string a = scratch.Write("a.vhm", "x"), b = scratch.Write("b.vhm", "x");
  fs::create_symlink(a, scratch.File("link.wif"));
  fs::create_hard_link(a, scratch.File("hard.wif"));
  EXPECT_TRUE(SameFile(a, a));
  EXPECT_TRUE(SameFile(a, scratch.Path() + "/./a.vhm"));
  EXPECT_TRUE(SameFile(scratch.File("link.wif"), a));
  EXPECT_TRUE(SameFile(a, scratch.File("hard.wif")));
  EXPECT_FALSE(SameFile(a, b)) << "the same content is not the same file";
  EXPECT_FALSE(SameFile(a, scratch.File("missing.vhm")));
  // Two paths that lead to no file are not the same file, even when they are spelled alike.
  EXPECT_FALSE(SameFile(scratch.File("missing.vhm"), scratch.File("missing.vhm")));
}

}  // namespace
}  // namespace kav
