// Every file kavernis-cli writes is written whole or not at all: a kill at any moment, a full
// disk or a read-only target leaves the previous file as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "model/vhm_writer.h"
#include "samples/raptor.h"
#include "tests/support/cli_in_process.h"
#include "tests/support/failing_calls.h"
#include "tests/support/scratch_folder.h"

extern char** environ;

namespace kav {
namespace {

namespace fs = std::filesystem;
using test::FolderNames;
using test::ScratchFolder;

pid_t StartCli(const std::vector<std::string>& args) {
  std::vector<std::string> words{"kavernis-cli"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, KAV_CLI_EXE, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

bool Exited(pid_t pid, int& status) { return ::waitpid(pid, &status, WNOHANG) == pid; }

// Size, inode and change time: any write to the file or its replacement changes one of them.
struct Look {
  off_t Size = -1;
  ino_t Inode = 0;
  timespec Changed{};
  bool operator==(const Look& o) const {
    return Size == o.Size && Inode == o.Inode && Changed.tv_sec == o.Changed.tv_sec &&
           Changed.tv_nsec == o.Changed.tv_nsec;
  }
};
Look LookAt(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return {};
  return {st.st_size, st.st_ino, st.st_ctim};
}

// The tool is killed at moments spread over its run, and right when the first change shows in
// the folder (when a file is opened for writing): a convert of the largest model onto an older
// file, and a mirror of the largest model in place. After every kill the target is the previous
// or the new complete file; only hidden temporary files may be left beside it.
TEST(CliWrite, AKilledWriteLeavesTheOldOrTheNewCompleteFile) {
  ScratchFolder folder;
  const std::string max = VhmText(sample::BuildMaxModel());
  const std::string in = folder.Write("max.vhm", max);
  struct Case {
    const char* name;
    std::string target;
    std::string previous;
    std::vector<std::string> args;
  };
  const std::string out = folder.File("out.vhm"), self = folder.File("self.vhm");
  const Case cases[] = {
      {"convert", out, ScratchFolder::Read(KAV_SAMPLES "/raptor.vhm"), {"convert", in, out}},
      {"mirror in place", self, max, {"mirror", self, self, "--no-keep"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = fs::path(c.target).filename().string();
    folder.Write(name, c.previous);
    auto started = std::chrono::steady_clock::now();
    int status = 0;
    pid_t pid = StartCli(c.args);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto run = std::chrono::steady_clock::now() - started;  // only to spread the kills
    const std::string written = ScratchFolder::Read(c.target);
    ASSERT_NE(written, c.previous);

    constexpr int kKills = 12;
    int caughtWriting = 0;
    for (int i = 0; i < kKills; ++i) {
      SCOPED_TRACE("kill " + std::to_string(i));
      folder.Write(name, c.previous);
      const Look before = LookAt(c.target);
      const std::vector<std::string> names = FolderNames(folder.Path());
      pid = StartCli(c.args);
      bool exited = false;
      if (i % 2 == 0) {
        std::this_thread::sleep_for(run * i / kKills);
      } else {
        // Watch for the first sign of writing, then let it go on for a moment that grows.
        while (!(exited = Exited(pid, status)) && LookAt(c.target) == before &&
               FolderNames(folder.Path()) == names) {
        }
        if (!exited) std::this_thread::sleep_for(std::chrono::microseconds(150 * (i / 2)));
        caughtWriting += !exited;
      }
      if (!exited) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
      }
      const std::string now = ScratchFolder::Read(c.target);
      EXPECT_TRUE(now == c.previous || now == written)
          << "the target holds " << now.size() << " bytes: neither the old nor the new file";
      for (const std::string& left : FolderNames(folder.Path())) {
        if (left == "max.vhm" || left == name) continue;
        EXPECT_EQ(left.rfind("." + name + ".kav", 0), 0u) << left;
      }
    }
    EXPECT_GT(caughtWriting, 0) << "no kill came while the tool was writing";
    // The next complete run removes what the killed ones left.
    folder.Write(name, c.previous);
    pid = StartCli(c.args);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_EQ(ScratchFolder::Read(c.target), written);
    std::vector<std::string> only{"max.vhm", name};
    std::sort(only.begin(), only.end());
    EXPECT_EQ(FolderNames(folder.Path()), only);
    fs::remove(c.target);
  }
}

// A small file system of its own, mounted for the test; only a privileged user can make one.
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& path) : path_(path) {
    fs::create_directories(path);
    mounted_ = ::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=256k") == 0;
    if (!mounted_) why_ = std::strerror(errno);
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }
  const std::string& Why() const { return why_; }

 private:
  std::string path_, why_;
  bool mounted_ = false;
};

TEST(CliWrite, AFullDiskLeavesTheOldModelAndWeightsFileByteForByte) {
  ScratchFolder folder;
  SmallDisk disk(folder.File("disk"));
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small file system here: " << disk.Why();
  const std::string in = folder.Write("max.vhm", VhmText(sample::BuildMaxModel()));
  const std::string previous(100000, 'p');
  struct Case {
    const char* command;
    const char* target;
    const char* routine;
  };
  for (const Case c : {Case{"convert", "disk/out.vhm", "WriteVHM"},
                       Case{"weights-save", "disk/w.wif", "SaveWeights"}}) {
    SCOPED_TRACE(c.command);
    const std::string target = folder.Write(c.target, previous);
    test::CliRun run = test::RunCliWith({c.command, in, target});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_NE(run.Err.find(std::string("Runtime error in ") + c.routine), std::string::npos)
        << run.Err;
    EXPECT_NE(run.Err.find("No space left on device"), std::string::npos) << run.Err;
    EXPECT_EQ(ScratchFolder::Read(target), previous);
    fs::remove(target);
    EXPECT_TRUE(FolderNames(folder.File("disk")).empty());
  }
}

TEST(CliWrite, ReadOnlyTargetsAreRefusedAndLeftAsTheyWere) {
  ScratchFolder folder;
  const std::string in =
      folder.Write("in.vhm", ScratchFolder::Read(KAV_FIXTURES "/worked_example.vhm"));
  struct Case {
    const char* command;
    const char* target;
    const char* says;
  };
  for (const Case c :
       {Case{"weights-save", "w.wif", "Can't overwrite file. File is marked read only.\n"},
        Case{"convert", "out.vhm", "the file is marked read-only"}}) {
    SCOPED_TRACE(c.command);
    const std::string target = folder.Write(c.target, "previous");
    ::chmod(target.c_str(), 0444);
    test::CliRun run = test::RunCliWith({c.command, in, target});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_NE(run.Err.find(c.says), std::string::npos) << run.Err;
    EXPECT_EQ(run.Err.find("File saved."), std::string::npos) << run.Err;
    EXPECT_EQ(ScratchFolder::Read(target), "previous");
  }
}

}  // namespace
}  // namespace kav
