/*
 * Joins the program's arguments into one path and makes a relative path absolute by text alone,
 * without asking whether the file exists.
 */
#include "app/command_line.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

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

std::string FullPath(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  std::vector<char> buffer(4096);
  // A working folder longer than the buffer gives ERANGE and a doubled buffer; after another error
  // the path comes back still relative.
  while (!::getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return path;
    buffer.resize(buffer.size() * 2);
  }
  std::string full = buffer.data();
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string_view part(path.data() + start, end - start);
    if (!part.empty() && part != ".") {
      // The root folder already ends in a separator: there "a//./b" becomes "/a/b".
      if (full.back() != '/') full += '/';
      full += part;
    }
    start = end + 1;
  }
  return full;
}

}  // namespace kav
