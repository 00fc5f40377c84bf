// kav_peak_memory PROGRAM [ARGS...]: runs the program (its stdout to /dev/null) and prints the
// most memory it held, in bytes. The peak the system keeps for a process also counts what its
// parent held when the process was made, so a large benchmark cannot measure its children
// itself; this small program in between makes them from a small process.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kav_peak_memory PROGRAM [ARGS...]\n");
    return 2;
  }
  const pid_t pid = ::fork();
  if (pid < 0) return 1;
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, 1);
    ::execv(argv[1], argv + 1);
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (::wait4(pid, &status, 0, &usage) != pid) return 1;
  std::printf("%ld\n", usage.ru_maxrss * 1024L);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
