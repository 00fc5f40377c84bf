#pragma once
// Runs kavernis-cli in this process and collects what it printed.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "tests/support/scratch_folder.h"

namespace kav::test {

struct CliRun {
  int Exit;
  std::string Out, Err;
};

// Closing deletes the temporary file, so each stream can be read back once.
inline std::string ReadBack(std::FILE* f) {
  std::string text;
  std::rewind(f);
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, f)) text.append(buffer, n);
  std::fclose(f);
  return text;
}

inline CliRun RunCliWith(std::vector<std::string> args) {
  args.insert(args.begin(), "kavernis-cli");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  int exit = kav::RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
  return {exit, ReadBack(out), ReadBack(err)};
}

inline std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The lines " v = ..." of a model file, without the prefix: the vertices as written.
inline std::vector<std::string> VertexLines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(FileText(path));
  for (std::string line; std::getline(in, line);)
    if (line.rfind(" v = ", 0) == 0) lines.push_back(line.substr(5, line.find('\r') - 5));
  return lines;
}

// The creature with mirror partners and its alias folder, which the CLI's tests share.
inline const std::string kMirrorCreature = KAV_FIXTURES "/mirror_creature.vhm";
inline const std::string kMirrorAliases = KAV_FIXTURES "/mirror_alias";

}  // namespace kav::test
