// The window's File > Save killed at moments spread over its run: the file is always the
// previous or the new complete model, a ".old" copy that is left is the whole previous one, and
// the next save leaves nothing but the file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "model/model_file.h"
#include "model/vhm_writer.h"
#include "samples/raptor.h"
#include "tests/support/failing_calls.h"
#include "tests/support/fakes.h"
#include "tests/support/scratch_folder.h"

namespace kav {
namespace {

using test::FolderNames;
using test::ScratchFolder;

// Saves in a child process, as the window does; the child ends when the save is done.
pid_t StartSave(const Model& model, const std::string& path) {
  pid_t pid = ::fork();
  if (pid == 0) {
    test::ScriptedUi ui;
    DiskFiles files;
    ::_exit(SaveModelFile(model, path, ui, files) == SaveOutcome::Written ? 0 : 1);
  }
  return pid;
}

TEST(SaveModelFile, AKilledSaveLeavesTheOldOrTheNewCompleteFile) {
  ScratchFolder folder;
  const Model model = sample::BuildMaxModel();
  const std::string written = VhmText(model);
  const std::string previous = ScratchFolder::Read(KAV_SAMPLES "/raptor.vhm");
  const std::string path = folder.File("m.vhm"), old = path + ".old";
  ASSERT_NE(written, previous);

  folder.Write("m.vhm", previous);
  auto started = std::chrono::steady_clock::now();
  int status = 0;
  pid_t pid = StartSave(model, path);
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const auto run = std::chrono::steady_clock::now() - started;  // only to spread the kills
  ASSERT_EQ(ScratchFolder::Read(path), written);

  constexpr int kKills = 12;
  for (int i = 0; i < kKills; ++i) {
    SCOPED_TRACE("kill " + std::to_string(i));
    folder.Write("m.vhm", previous);
    const std::vector<std::string> names = FolderNames(folder.Path());
    pid = StartSave(model, path);
    bool exited = false;
    if (i % 2 == 0) {
      std::this_thread::sleep_for(run * i / kKills);
    } else {
      // From the first change in the folder (the copy being made) on, moments that grow.
      while (!(exited = ::waitpid(pid, &status, WNOHANG) == pid) &&
             FolderNames(folder.Path()) == names) {
      }
      if (!exited) std::this_thread::sleep_for(run * (i / 2) / (kKills / 2));
    }
    if (!exited) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
    }
    const std::string now = ScratchFolder::Read(path);
    EXPECT_TRUE(now == previous || now == written)
        << "the file holds " << now.size() << " bytes: neither the old nor the new model";
    if (std::filesystem::exists(old)) {
      EXPECT_EQ(ScratchFolder::Read(old), previous);
    }
    for (const std::string& left : FolderNames(folder.Path())) {
      if (left == "m.vhm" || left == "m.vhm.old") continue;
      EXPECT_TRUE(left.rfind(".m.vhm.kav", 0) == 0 || left.rfind(".m.vhm.old.kav", 0) == 0) << left;
    }
    // The next save that runs to its end clears up whatever the killed one left behind.
    pid = StartSave(model, path);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ScratchFolder::Read(path), written);
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"m.vhm"});
  }
}

}  // namespace
}  // namespace kav
