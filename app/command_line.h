#pragma once
// The file named on the command line: every word after the program's name, joined by blanks,
// with every double quote removed, as one path.
#include <string>

namespace kav {

std::string CommandLinePath(int argc, char** argv);

// A path relative to the working folder made full, so that the title and FileName show where
// the file really is; "." parts are dropped, ".." parts kept (a folder link may stand before
// them). A full or empty path comes back as it is.
std::string FullPath(const std::string& path);

}  // namespace kav
