#include "platform/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace kav {
namespace {

namespace fs = std::filesystem;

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
  EXPECT_TRUE(FileExists(root + "/Skins/Hide.bmp"));
  EXPECT_FALSE(FileExists(root + "/Skins"));
  EXPECT_FALSE(FileExists(""));
  fs::remove_all(dir);
}

TEST(Files, ReadWholeFileGivesEveryByteInBothBuffers) {
  test::ScratchFolder scratch;
  std::string bytes;
  for (int i = 0; i < 70001; ++i) bytes.push_back(static_cast<char>(i * 7919 % 256));
  std::vector<std::string> texts = {"", "x", bytes.substr(0, 8191), bytes};
  // /proc files claim no size and still hold text: the read goes on past the claimed size.
  std::ifstream proc("/proc/self/maps", std::ios::binary);
  if (proc) texts.push_back("");
  for (size_t i = 0; i < texts.size(); ++i) {
    const bool fromProc = i == 4;
    const std::string path =
        fromProc ? "/proc/self/maps" : scratch.Write("f" + std::to_string(i), texts[i]);
    std::string asString, error;
    FileBytes asBytes;
    ASSERT_TRUE(ReadWholeFile(path, asString, error)) << error;
    ASSERT_TRUE(ReadWholeFile(path, asBytes, error)) << error;
    if (fromProc) {
      // Both reads see the same mappings up to the lines that the reads themselves change.
      EXPECT_GT(asString.size(), 100u);
      EXPECT_GT(asBytes.Size(), 100u);
      EXPECT_EQ(asBytes.View().substr(0, 40), std::string_view(asString).substr(0, 40));
    } else {
      EXPECT_EQ(asString, texts[i]);
      EXPECT_EQ(asBytes.View(), texts[i]);
    }
  }
  std::string text, error;
  FileBytes none;
  EXPECT_FALSE(ReadWholeFile(scratch.File("missing"), none, error));
  EXPECT_EQ(error.rfind("Cannot open file \"" + scratch.File("missing") + "\": ", 0), 0u) << error;
  EXPECT_FALSE(ReadWholeFile(scratch.Path(), none, error));
  EXPECT_NE(error.find("not an ordinary file"), std::string::npos) << error;
  EXPECT_EQ(none.Size(), 0u);
}

}  // namespace
}  // namespace kav
