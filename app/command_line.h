#pragma once
// The file named on the command line: every word after the program's name, joined by blanks,
// with every double quote removed, as one path.
#include <string>

namespace kav {

std::string CommandLinePath(int argc, char** argv);

}  // namespace kav
