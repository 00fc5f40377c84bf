// The all-or-nothing write with every call of it failing in turn, in a form that runs on every
// system: whatever call fails, the target holds its previous content or the new one, never a
// part, and no temporary file is left beside it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "platform/whole_file.h"
#include "tests/support/failing_calls.h"
#include "tests/support/scratch_folder.h"

namespace kav {
namespace {

using test::FailingCalls;
using test::FolderNames;
using test::ScratchFolder;

const std::string OldText = "old content\r\n", NewText(70000, 'n');

// What the target holds, by name, so that a failure does not print 70000 bytes.
std::string Content(const std::string& path) {
  if (!FileExists(path)) return "none";
  const std::string text = ScratchFolder::Read(path);
  return text == OldText   ? "old"
         : text == NewText ? "new"
                           : "a mix of " + std::to_string(text.size()) + " bytes";
}

TEST(WholeFileInjected, EveryFailingCallLeavesTheOldOrTheNewFile) {
  for (bool exists : {true, false}) {
    SCOPED_TRACE(exists ? "replacing" : "creating");
    int failures = 0;
    for (int k = 1;; ++k) {
      ScratchFolder folder;
      const std::string target = folder.File("model.vhm");
      if (exists) folder.Write("model.vhm", OldText);
      FailingCalls calls(k);
      std::string error;
      const bool written = WriteWholeFile(target, NewText, error, calls);
      if (calls.Failed.empty()) {  // fewer calls than k: every one has failed in turn
        EXPECT_TRUE(written) << error;
        EXPECT_EQ(Content(target), "new");
        break;
      }
      SCOPED_TRACE("failing " + calls.Failed);
      const std::string now = Content(target);
      if (written) {
        EXPECT_EQ(now, "new");
      } else {
        // Before the rename the old file stays; after it (syncing the folder) the new one is in
        // place and the message says so.
        ++failures;
        EXPECT_NE(error.find(calls.FailedText()), std::string::npos) << error;
        EXPECT_TRUE(now == (exists ? "old" : "none") || now == "new") << now;
      }
      // A failed removal leaves its hidden file; nothing else may stay.
      if (calls.Failed != "unlink") {
        EXPECT_EQ(FolderNames(folder.Path()).size(), now == "none" ? 0u : 1u);
      }
      ASSERT_LT(k, 100);
    }
    EXPECT_GE(failures, 3);  // at least the create, the write and the rename
  }
}

TEST(WholeFileInjected, ASetIsAllOldOrAllNew) {
  for (int k = 1;; ++k) {
    ScratchFolder folder;
    const std::string a = folder.Write("a.gltf", "old a"), b = folder.Write("b.png", "old b");
    FailingCalls calls(k);
    std::string error;
    bool done = false;
    {
      WholeFileSet set(calls);
      done = set.Add(b, "new b", error) && set.Add(a, "new a", error) && set.PutInPlace(error);
    }
    const std::string nowA = ScratchFolder::Read(a), nowB = ScratchFolder::Read(b);
    SCOPED_TRACE("failing " + calls.Failed);
    // A failure once all are in place (syncing their folder) leaves them new, and says so.
    if (done || nowA + nowB == "new anew b") {
      EXPECT_EQ(nowA + nowB, "new anew b");
      if (!done) {
        EXPECT_NE(error.find("is in place"), std::string::npos) << error;
      }
    } else {
      EXPECT_EQ(nowA + nowB, "old aold b") << error;
    }
    // A failed removal leaves its hidden file; nothing else may stay.
    if (calls.Failed != "unlink") {
      EXPECT_EQ(FolderNames(folder.Path()), (std::vector<std::string>{"a.gltf", "b.png"}));
    }
    if (calls.Failed.empty()) break;
    ASSERT_LT(k, 100);
  }
}

TEST(WholeFileInjected, AReadOnlyFileIsRefusedAndKept) {
  ScratchFolder folder;
  const std::string target = folder.Write("model.vhm", OldText);
  std::filesystem::permissions(target, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  std::string error;
  EXPECT_FALSE(WriteWholeFile(target, NewText, error));
  EXPECT_NE(error.find("marked read-only"), std::string::npos) << error;
  std::filesystem::permissions(target, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  EXPECT_EQ(ScratchFolder::Read(target), OldText);
}

}  // namespace
}  // namespace kav
