#pragma once
// A command-line program's arguments as the user typed them, each as UTF-8 bytes, and its
// standard output and error as bytes: what is written there reaches them unchanged (no line
// ends are added on the way), so its output is the same on every system.
#include <string>
#include <vector>

namespace kav {

class ProgramArguments {
 public:
  // argc and argv as main was given them; on Windows they are read again from the command line
  // in its wide form, as argv holds them in the ANSI code page, where a name in another script
  // is lost.
  ProgramArguments(int argc, char** argv);
  int Count() const { return static_cast<int>(pointers_.size()) - 1; }
  char** Values() { return pointers_.data(); }

 private:
  std::vector<std::string> values_;
  std::vector<char*> pointers_;  // into values_, ending in a null pointer as argv does
};

}  // namespace kav
