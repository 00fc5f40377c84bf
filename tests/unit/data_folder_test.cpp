#include <gtest/gtest.h>

#include <filesystem>

#include "platform/data_folder.h"
#include "tests/support/scratch_folder.h"

namespace kav {
namespace {

namespace fs = std::filesystem;

// The data beside the program wins; an installed layout (bin/ beside share/kavernis) is found
// next; with neither, the program's folder is named, so the messages say where it looked.
TEST(DataFolder, BesideTheProgramThenTheSharedFolder) {
  test::ScratchFolder root;
  const fs::path prefix = root.Path();
  const std::string bin = (prefix / "bin").string();
  const std::string shared = (prefix / "share" / "kavernis").string();
  fs::create_directories(bin);
  EXPECT_EQ(DataFolderFor(bin), bin);

  fs::create_directories(fs::path(shared) / "alias");
  EXPECT_EQ(DataFolderFor(bin), shared);

  root.Write("bin/readme.html", "<html></html>");
  EXPECT_EQ(DataFolderFor(bin), bin);
}

}  // namespace
}  // namespace kav
