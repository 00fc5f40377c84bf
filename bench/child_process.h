#pragma once
// Running one program to its end from a benchmark: what it printed on stdout and the most
// memory it held. The benchmarks that measure fresh processes share it.
#include <string>
#include <vector>

namespace kav::bench {

struct ChildRun {
  bool Ok = false;  // started, and ended with status 0
  std::string Out;
  double PeakBytes = 0;
};

// args[0] is the program's path.
ChildRun RunChild(std::vector<std::string> args);

}  // namespace kav::bench
