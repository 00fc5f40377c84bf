#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kav {
namespace {

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.empty() ? "." : path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Finds the entry of folder whose name equals name without regard to case; empty when none.
std::string FindIgnoringCase(const std::string& folder, std::string_view name) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return {};
  std::string found;
  while (dirent* entry = ::readdir(dir)) {
    if (SameIgnoringCase(entry->d_name, name)) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

bool FileExists(std::string_view path) { return IsRegularFile(std::string(path)); }

std::string LocateFile(std::string_view path) {
  std::string unix(path);
  for (char& c : unix)
    if (c == '\\') c = '/';
  if (unix.empty()) return {};
  if (IsRegularFile(unix)) return unix;

  // Walk the components, matching each one without regard to case where needed.
  std::string built;
  size_t pos = 0;
  if (unix[0] == '/') {
    built = "/";
    pos = 1;
  }
  while (pos <= unix.size()) {
    size_t slash = unix.find('/', pos);
    bool last = slash == std::string::npos;
    std::string_view part(unix.data() + pos, (last ? unix.size() : slash) - pos);
    pos = last ? unix.size() + 1 : slash + 1;
    if (part.empty()) continue;
    std::string candidate = built + std::string(part);
    bool ok = last ? IsRegularFile(candidate) : IsFolder(candidate);
    if (!ok) {
      std::string match = FindIgnoringCase(built, part);
      if (match.empty()) return {};
      candidate = built + match;
      ok = last ? IsRegularFile(candidate) : IsFolder(candidate);
      if (!ok) return {};
    }
    built = last ? candidate : candidate + "/";
  }
  return IsRegularFile(built) ? built : std::string();
}

bool IsReadOnlyFile(std::string_view path) {
  std::string p(path);
  struct stat st;
  if (::stat(p.c_str(), &st) != 0) return false;
  // Without any write permission bit the file counts as marked read-only; otherwise ask the
  // system whether this user may write it.
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return ::access(p.c_str(), W_OK) != 0 && errno == EACCES;
}

bool ReadWholeFile(std::string_view path, std::string& out, std::string& error) {
  std::string p(path);
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = Errno(("Cannot open file \"" + p + "\"").c_str());
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = "Cannot read file \"" + p + "\": not an ordinary file";
    return false;
  }
  out.clear();
  out.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (true) {
    if (got == out.size()) out.resize(out.size() + 65536);  // the file grew meanwhile
    ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = Errno(("Cannot read file \"" + p + "\"").c_str());
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  ::close(fd);
  return true;
}

}  // namespace kav
