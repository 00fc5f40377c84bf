#pragma once
// Runs the built kavernis-cli as a user would, capturing its output and exit status.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kav::test {

struct CliResult {
  int Status = -1;
  std::string Out;
  std::string Err;
};

inline std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

// args are quoted one by one; the result carries the exit status of the program. With a time
// limit the program is stopped when it runs longer (exit status 124), so that a run that would
// wait forever fails the test instead of hanging it.
inline CliResult RunCli(const std::vector<std::string>& args, int timeLimitSeconds = 0) {
  namespace fs = std::filesystem;
  static int counter = 0;
  fs::path base = fs::temp_directory_path() /
                  ("kav_cli_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
  std::string cmd = timeLimitSeconds > 0 ? "timeout -k 5 " + std::to_string(timeLimitSeconds) +
                                               " " + ShellQuote(KAV_CLI_EXE)
                                         : ShellQuote(KAV_CLI_EXE);
  for (const std::string& a : args) cmd += " " + ShellQuote(a);
  cmd += " >" + ShellQuote(base.string() + ".out") + " 2>" + ShellQuote(base.string() + ".err");
  int raw = std::system(cmd.c_str());
  CliResult r;
  r.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.Out = ReadBytes(base.string() + ".out");
  r.Err = ReadBytes(base.string() + ".err");
  fs::remove(base.string() + ".out");
  fs::remove(base.string() + ".err");
  return r;
}

}  // namespace kav::test
