#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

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

// The lower-case letter of a byte read as Latin-1, the code page the model files were made in:
// A-Z and the accented capitals (but the multiplication sign) have one 32 places on.
unsigned char LowerLatin1(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
    return static_cast<unsigned char>(c + 32);
  return c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerLatin1(static_cast<unsigned char>(a[i])) !=
        LowerLatin1(static_cast<unsigned char>(b[i])))
      return false;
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

namespace {

// An open file with its size as the system gives it now.
struct OpenedFile {
  int Fd = -1;
  size_t Size = 0;
  ~OpenedFile() {
    if (Fd >= 0) ::close(Fd);
  }
};

// Opens the file for reading with its status in st; -1 with a description in error.
int OpenOrdinary(const std::string& p, struct stat& st, std::string& error, bool followLinks) {
  const std::string notOrdinary = "Cannot read file \"" + p + "\": not an ordinary file";
  // Asked first, so that a device is never opened at all (opening some has an effect).
  if (::stat(p.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = notOrdinary;
    return -1;
  }
  // Without O_NONBLOCK, opening a pipe waits for a writer: the name may have been given to a
  // pipe since the look above.
  const int fd =
      ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
  if (fd < 0) {
    error = Errno(("Cannot open file \"" + p + "\"").c_str());
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = notOrdinary;
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    error = Errno(("Cannot read file \"" + p + "\"").c_str());
    ::close(fd);
    return -1;
  }
  return fd;
}

bool OpenForReading(const std::string& p, OpenedFile& file, std::string& error) {
  struct stat st;
  file.Fd = OpenOrdinary(p, st, error, true);
  if (file.Fd < 0) return false;
  file.Size = static_cast<size_t>(st.st_size);
  return true;
}

// Reads until size bytes are in or the file ends; the count read, or -1 with errno set.
ssize_t ReadUpTo(int fd, char* data, size_t size) {
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, data + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

// Reads the file into a buffer of the size it has when opened. Only a file that has grown
// since (or one whose size the system does not give, as in /proc) costs a larger buffer: a
// small read after a full buffer tells whether there is more. allocate(n) gives the first
// buffer, grow(capacity, used) a larger one holding the used bytes.
template <typename Allocate, typename Grow>
bool ReadInto(const std::string& p, std::string& error, Allocate allocate, Grow grow,
              size_t& size) {
  OpenedFile file;
  if (!OpenForReading(p, file, error)) return false;
  char* data = allocate(file.Size);
  size_t capacity = file.Size;
  ssize_t n = ReadUpTo(file.Fd, data, capacity);
  size = n < 0 ? 0 : static_cast<size_t>(n);
  while (n >= 0 && size == capacity) {
    char probe[4096];
    n = ReadUpTo(file.Fd, probe, sizeof probe);
    if (n <= 0) break;
    capacity = std::max<size_t>(2 * capacity, size + static_cast<size_t>(n) + 65536);
    data = grow(capacity, size);
    std::memcpy(data + size, probe, static_cast<size_t>(n));
    size += static_cast<size_t>(n);
    n = ReadUpTo(file.Fd, data + size, capacity - size);
    if (n > 0) size += static_cast<size_t>(n);
  }
  if (n < 0) {
    error = Errno(("Cannot read file \"" + p + "\"").c_str());
    return false;
  }
  return true;
}

}  // namespace

bool SameFile(std::string_view a, std::string_view b) {
  struct stat sa, sb;
  return !a.empty() && !b.empty() && ::stat(std::string(a).c_str(), &sa) == 0 &&
         ::stat(std::string(b).c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

int OpenOrdinaryFile(const std::string& path, std::string& error, bool followLinks) {
  struct stat st;
  return OpenOrdinary(path, st, error, followLinks);
}

std::string RealPath(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return {};
  std::string out(real);
  std::free(real);
  return out;
}

size_t LastPathSeparator(std::string_view path) { return path.rfind('/'); }

bool ReadFileInPieces(std::string_view path, const std::function<void(size_t)>& started,
                      const std::function<void(std::string_view, size_t)>& piece,
                      std::string& error) {
  const std::string p(path);
  OpenedFile file;
  if (!OpenForReading(p, file, error)) return false;
  started(file.Size);
  // Small enough to stay in the processor's cache between the read and the reading of it.
  size_t capacity = std::min<size_t>(size_t{256} << 10, file.Size + 1);
  std::unique_ptr<char[]> buffer(new char[capacity]);
  size_t held = 0;    // bytes of a line not yet handed, at the start of the buffer
  size_t offset = 0;  // where the buffer begins in the file
  for (;;) {
    const ssize_t n = ReadUpTo(file.Fd, buffer.get() + held, capacity - held);
    if (n < 0) {
      error = Errno(("Cannot read file \"" + p + "\"").c_str());
      return false;
    }
    const size_t filled = held + static_cast<size_t>(n);
    if (filled < capacity) {  // the end of the file
      if (filled) piece(std::string_view(buffer.get(), filled), offset);
      return true;
    }
    // The piece ends after the last LF, or after the last CR that is not the buffer's last
    // byte (that one may be followed by its LF).
    size_t cut = filled;
    while (cut > 0 && buffer[cut - 1] != '\n' && (buffer[cut - 1] != '\r' || cut == filled)) --cut;
    if (cut == 0) {
      // One line fills the buffer: make room for more of it, but not for more than the rest of
      // the file (and one byte to see its end).
      size_t larger = 2 * capacity;
      const size_t rest = file.Size > offset ? file.Size - offset + 1 : 0;
      if (rest > filled && rest < larger) larger = rest;
      std::unique_ptr<char[]> grown(new char[larger]);
      std::memcpy(grown.get(), buffer.get(), filled);
      buffer = std::move(grown);
      capacity = larger;
      held = filled;
      continue;
    }
    piece(std::string_view(buffer.get(), cut), offset);
    std::memmove(buffer.get(), buffer.get() + cut, filled - cut);
    held = filled - cut;
    offset += cut;
  }
}

bool ReadWholeFile(std::string_view path, std::string& out, std::string& error) {
  size_t size = 0;
  const bool ok = ReadInto(
      std::string(path), error,
      [&](size_t n) {
        out.assign(n, '\0');
        return out.data();
      },
      [&](size_t capacity, size_t) {
        out.resize(capacity);
        return out.data();
      },
      size);
  out.resize(ok ? size : 0);
  return ok;
}

}  // namespace kav
