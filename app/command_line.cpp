#include "app/command_line.h"

namespace kav {

std::string CommandLinePath(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  std::string path;
  for (char c : line)
    if (c != '"') path += c;
  return path;
}

}  // namespace kav
