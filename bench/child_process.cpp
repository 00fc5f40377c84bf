/*
 * Starts a program with its stdout on a pipe, reads until the pipe ends, then waits for the exit
 * status and peak memory.
 */
#include "bench/child_process.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kav::bench {

ChildRun RunChild(std::vector<std::string> args) {
  ChildRun run;
  int out[2];
  if (::pipe(out) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  char buffer[4096];
  ssize_t n;
  // Reading comes before the wait, since a child with much output would block on a full pipe and
  // not exit.
  while ((n = ::read(out[0], buffer, sizeof buffer)) > 0)
    run.Out.append(buffer, static_cast<size_t>(n));
  ::close(out[0]);
  if (spawned != 0) return run;
  int status = 0;
  struct rusage usage {};
  if (::wait4(pid, &status, 0, &usage) != pid) return run;
  run.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  // Linux counts ru_maxrss in KiB, so 2048 becomes 2097152 bytes.
  run.PeakBytes = static_cast<double>(usage.ru_maxrss) * 1024.0;
  return run;
}

}  // namespace kav::bench
