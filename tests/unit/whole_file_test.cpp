#include "platform/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "tests/support/failing_calls.h"
#include "tests/support/scratch_folder.h"

namespace kav {
namespace {

namespace fs = std::filesystem;
using test::FailingCalls;
using test::FolderNames;
using test::ScratchFolder;

const std::string kOld = "the previous content\r\n";
const std::string kNew = std::string(70000, 'n') + "\r\n";  // more than one write's worth

mode_t ModeOf(const std::string& path) {
  struct stat st;
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// Each call of a write through a link over a 0640 file, and of the copy of a file, fails in turn:
// the target is then its old or its new complete content (new only once the rename was made),
// no temporary file is left, and the failure is reported with the system's own text.
TEST(WholeFile, EachFailingCallLeavesTheTargetWholeAndNoTemporaryBehind) {
  struct Case {
    const char* name;
    bool copy;
    std::set<std::string> mustFail;  // calls the sweep has to reach
    std::set<std::string> harmless;  // calls whose failure costs nothing and is not reported
  };
  const Case cases[] = {
      {"write through a link",
       false,
       {"stat", "lstat", "readlink", "open", "fchmod", "write", "fsync", "close", "rename"},
       {}},
      {"copy", true, {"open", "fstat", "read", "write", "fsync", "rename"}, {"close"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::set<std::string> failed, ignored;
    for (int k = 1;; ++k) {
      ScratchFolder folder;
      const std::string file = folder.Write("m.vhm", kOld);
      ::chmod(file.c_str(), 0640);
      std::string target = file, source;
      if (c.copy) {
        source = folder.Write("source", kNew);
        ::chmod(source.c_str(), 0640);
      } else {
        target = folder.File("l.vhm");
        fs::create_symlink("m.vhm", target);
      }
      const std::vector<std::string> before = FolderNames(folder.Path());
      FailingCalls calls(k);
      std::string error;
      bool ok = c.copy ? CopyWholeFile(source, file, error, calls)
                       : WriteWholeFile(target, kNew, error, calls);
      if (calls.Failed.empty()) {
        EXPECT_TRUE(ok) << error;
        EXPECT_EQ(ScratchFolder::Read(file), kNew);
        break;
      }
      SCOPED_TRACE("call " + std::to_string(k) + " (" + calls.Failed + ") failed");
      failed.insert(calls.Failed);
      const bool replaced = !calls.RenamedOnto.empty();
      EXPECT_EQ(ScratchFolder::Read(file), replaced ? kNew : kOld);
      EXPECT_EQ(FolderNames(folder.Path()), before);
      EXPECT_EQ(ModeOf(file), 0640u);
      if (!c.copy) {
        EXPECT_TRUE(fs::is_symlink(target));
      }
      if (ok) {
        ignored.insert(calls.Failed);
        EXPECT_EQ(ScratchFolder::Read(file), kNew);
      } else {
        EXPECT_NE(error.find(calls.FailedText()), std::string::npos) << error;
      }
    }
    for (const std::string& name : c.mustFail) EXPECT_TRUE(failed.count(name)) << name;
    EXPECT_EQ(ignored, c.harmless);
  }
}

// Replacing a file needs a new file in its folder: when the folder refuses one (a writable file
// in a read-only folder), the message names the folder, not the file that is there.
TEST(WholeFile, AFolderThatTakesNoNewFileIsNamedAsTheReason) {
  ScratchFolder folder;
  const std::string file = folder.Write("m.vhm", kOld);
  const std::string fresh = folder.File("new.vhm");
  for (const std::string& target : {file, fresh}) {
    for (int k = 1; k < 40; ++k) {
      FailingCalls calls(k);
      std::string error;
      if (WriteWholeFile(target, kNew, error, calls)) break;
      if (calls.Failed != "open") continue;
      if (target == file) {
        EXPECT_EQ(error, "Cannot replace file \"" + file +
                             "\": no new file can be made in its folder \"" + folder.Path() +
                             "/\": " + calls.FailedText());
      } else {
        EXPECT_EQ(error, "Cannot create file \"" + fresh + "\": " + calls.FailedText());
      }
      break;
    }
  }
  EXPECT_EQ(ScratchFolder::Read(file), kOld);
  EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"m.vhm"});
}

// A failing write surely says so: "No space left on device" is the text the user sees.
TEST(WholeFile, AFullDiskIsReportedInTheSystemsWords) {
  ScratchFolder folder;
  const std::string file = folder.Write("m.vhm", kOld);
  for (int k = 1; k < 40; ++k) {
    FailingCalls calls(k);
    std::string error;
    if (WriteWholeFile(file, kNew, error, calls)) break;
    if (calls.Failed != "write") continue;
    EXPECT_EQ(error, "Cannot write file \"" + file + "\": No space left on device");
    EXPECT_EQ(ScratchFolder::Read(file), kOld);
    return;
  }
  ADD_FAILURE() << "no write call was made";
}

TEST(WholeFile, KeepsModeAndWritesThroughLinksToTheirTarget) {
  struct Case {
    mode_t mode;
    const char* link;  // written through this link (relative or absolute), or the file itself
  };
  const Case cases[] = {{0600, ""},    {0640, ""},    {0755, ""},
                        {0640, "rel"}, {0600, "abs"}, {0644, "chain"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + c.link);
    ScratchFolder folder;
    fs::create_directories(folder.File("real"));
    const std::string file = folder.Write("real/m.vhm", kOld);
    ::chmod(file.c_str(), c.mode);
    std::string written = file;
    const std::string link = c.link;
    if (link == "rel") fs::create_symlink("real/m.vhm", written = folder.File("l.vhm"));
    if (link == "abs") fs::create_symlink(file, written = folder.File("l.vhm"));
    if (link == "chain") {
      fs::create_symlink("real/m.vhm", folder.File("l1.vhm"));
      fs::create_symlink("l1.vhm", written = folder.File("l.vhm"));
    }
    std::string error;
    ASSERT_TRUE(WriteWholeFile(written, kNew, error)) << error;
    EXPECT_EQ(ScratchFolder::Read(file), kNew);
    EXPECT_EQ(ModeOf(file), c.mode);
    if (written != file) {
      EXPECT_TRUE(fs::is_symlink(written));
      EXPECT_EQ(fs::canonical(written), fs::canonical(file));
    }
    EXPECT_EQ(FolderNames(folder.File("real")), std::vector<std::string>{"m.vhm"});
  }
}

TEST(WholeFile, NewFileGetsTheModeOfNewFilesAndADanglingLinkItsTarget) {
  ScratchFolder folder;
  const mode_t mask = ::umask(022);
  std::string error;
  EXPECT_TRUE(WriteWholeFile(folder.File("new.vhm"), kNew, error)) << error;
  EXPECT_EQ(ModeOf(folder.File("new.vhm")), 0644u);
  fs::create_symlink("made.vhm", folder.File("l.vhm"));
  EXPECT_TRUE(WriteWholeFile(folder.File("l.vhm"), kNew, error)) << error;
  ::umask(mask);
  EXPECT_TRUE(fs::is_symlink(folder.File("l.vhm")));
  EXPECT_EQ(ScratchFolder::Read(folder.File("made.vhm")), kNew);
  // The temporary file's name must fit where the longest name the folder takes fits.
  const std::string longest = folder.File(std::string(251, 'x') + ".vhm");
  EXPECT_TRUE(WriteWholeFile(longest, kNew, error)) << error;
  EXPECT_EQ(ScratchFolder::Read(longest), kNew);
}

// The name written gets the new file; other hard links keep the previous content whole rather
// than sharing a file that is half written at some moment.
TEST(WholeFile, AHardLinkedFileIsReplacedUnderTheWrittenNameOnly) {
  ScratchFolder folder;
  const std::string a = folder.Write("a.vhm", kOld), b = folder.File("b.vhm");
  fs::create_hard_link(a, b);
  std::string error;
  ASSERT_TRUE(WriteWholeFile(a, kNew, error)) << error;
  EXPECT_EQ(ScratchFolder::Read(a), kNew);
  EXPECT_EQ(ScratchFolder::Read(b), kOld);
  EXPECT_EQ(fs::hard_link_count(a), 1u);
  EXPECT_EQ(fs::hard_link_count(b), 1u);
}

// What a killed writer left is removed by the next write of the same target; the files of
// running processes and of other targets stay.
TEST(WholeFile, TheNextWriteRemovesTemporaryFilesOfWritersThatAreGone) {
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);  // a process id that no process has now
  ScratchFolder folder;
  const std::string file = folder.Write("m.vhm", kOld);
  const std::string gone = ".m.vhm.kav" + std::to_string(child) + "-3.tmp";
  const std::string running = ".m.vhm.kav1-1.tmp";
  const std::string mine = ".m.vhm.kav" + std::to_string(::getpid()) + "-99.tmp";
  const std::string other = ".n.vhm.kav" + std::to_string(child) + "-1.tmp";
  for (const std::string& name : {gone, running, mine, other}) folder.Write(name, "left");
  std::string error;
  ASSERT_TRUE(WriteWholeFile(file, kNew, error)) << error;
  std::vector<std::string> kept{running, mine, other, "m.vhm"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(FolderNames(folder.Path()), kept);
}

TEST(WholeFile, RefusesReadOnlyFilesAndFoldersAndWritesIntoDevices) {
  ScratchFolder folder;
  const std::string locked = folder.Write("locked.vhm", kOld);
  ::chmod(locked.c_str(), 0444);
  std::string error;
  EXPECT_FALSE(WriteWholeFile(locked, kNew, error));
  EXPECT_EQ(error, "Cannot write file \"" + locked + "\": the file is marked read-only");
  EXPECT_EQ(ScratchFolder::Read(locked), kOld);

  EXPECT_FALSE(WriteWholeFile(folder.Path(), kNew, error));
  EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
  EXPECT_FALSE(WriteWholeFile(folder.File("no/such/folder.vhm"), kNew, error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;

  // A device stays a device: the bytes go into it.
  if (fs::exists("/dev/null")) {
    EXPECT_TRUE(WriteWholeFile("/dev/null", kNew, error)) << error;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
  }
  // A pipe reached through the system's links: what `convert IN /dev/stdout | ...` writes to.
  if (fs::exists("/proc/self/fd")) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string through = "/proc/self/fd/" + std::to_string(ends[1]);
    EXPECT_TRUE(WriteWholeFile(through, "piped", error)) << error;
    ::close(ends[1]);
    char got[16] = {};
    EXPECT_EQ(::read(ends[0], got, sizeof got), 5);
    EXPECT_EQ(std::string(got), "piped");
    ::close(ends[0]);
  }
  if (fs::exists("/dev/full")) {
    EXPECT_FALSE(WriteWholeFile("/dev/full", kNew, error));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
  }
  EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"locked.vhm"});
}

// Only a privileged user may give a file to someone else; then the owner is kept too.
TEST(WholeFile, KeepsTheOwnerWhereThisUserMaySetIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the right to change owners";
  ScratchFolder folder;
  const std::string file = folder.Write("m.vhm", kOld);
  ASSERT_EQ(::chown(file.c_str(), 1234, 4321), 0);
  std::string error;
  ASSERT_TRUE(WriteWholeFile(file, kNew, error)) << error;
  struct stat st;
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 1234u);
  EXPECT_EQ(st.st_gid, 4321u);
}

}  // namespace
}  // namespace kav
