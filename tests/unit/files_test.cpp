#include "platform/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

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

}  // namespace
}  // namespace kav
