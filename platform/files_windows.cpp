/*
 * Opens, reads and identifies files by byte paths that are widened for the system calls. Reading
 * goes from OpenOrdinary, which turns a Win32 handle into a C library descriptor, through
 * OpenedFile, which closes it, to ReadUpTo, whose short count tells both readers that the file has
 * ended. Failures come back as text built from errno, so a failed Win32 call has to be translated
 * into errno first.
 */
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/files.h"
#include "platform/wide_text_windows.h"

namespace kav {
namespace {

bool StatusOf(const std::string& path, struct stat& st) {
  return ::_wstat64(WideFromBytes(path).c_str(), &st) == 0;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return !path.empty() && StatusOf(path, st) && S_ISREG(st.st_mode);
}

// The name of the entry of folder that the system matches with name (it ignores the letter
// case itself), as the folder spells it; empty when none.
std::string EntryAsSpelt(const std::string& folder, std::string_view name) {
  // FindFirstFileW takes these as wildcards and would return the name of some other entry.
  if (name.find_first_of("*?") != std::string_view::npos) return {};
  // The name is joined on directly, so folder must already end in its separator, or be empty or a
  // bare drive.
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(WideFromBytes(folder + std::string(name)).c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return {};
  FindClose(find);
  return Utf8FromWide(found.cFileName);
}

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// Owns the descriptor, so it is passed by reference: a copy would close it twice. The destructor
// also covers early returns and exceptions from a callback.
struct OpenedFile {
  int Fd = -1;
  size_t Size = 0;
  ~OpenedFile() {
    if (Fd >= 0) ::_close(Fd);
  }
};

// Opens a disk file for reading, as a descriptor of the C library; -1 with a description in
// error. A name of a device (CON, NUL, COM1) or a pipe is refused before it is opened, and
// whatever turns out to be no disk file once opened is refused before anything is read.
int OpenOrdinary(const std::string& p, size_t& size, std::string& error) {
  const std::string notOrdinary = "Cannot read file \"" + p + "\": not an ordinary file";
  struct stat st;
  // A failed query is not reported here; the open below supplies the reason.
  if (StatusOf(p, st) && !S_ISREG(st.st_mode)) {
    error = notOrdinary;
    return -1;
  }
  // Sharing everything lets the open succeed while another program is writing the file, and lets
  // others rename or delete it meanwhile.
  HANDLE handle = CreateFileW(WideFromBytes(p).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    // Must come before another system call replaces the last error.
    errno = ErrnoFromLastError();
    error = Errno("Cannot open file \"" + p + "\"");
    return -1;
  }
  LARGE_INTEGER length;
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &length)) {
    CloseHandle(handle);
    error = notOrdinary;
    return -1;
  }
  // On success the descriptor owns the handle and _close releases both; after a failure the handle
  // is still ours to close. Binary mode keeps CR LF pairs and Ctrl-Z bytes, so byte counts and
  // offsets match the file.
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    errno = EMFILE;
    error = Errno("Cannot open file \"" + p + "\"");
    return -1;
  }
  // Taken from the open handle rather than the earlier status, so it belongs to the file really
  // opened.
  size = static_cast<size_t>(length.QuadPart);
  return fd;
}

bool OpenForReading(const std::string& p, OpenedFile& file, std::string& error) {
  file.Fd = OpenOrdinary(p, file.Size, error);
  return file.Fd >= 0;
}

// Repeats short reads until size bytes are in; a smaller count therefore means the end of the
// file. An error gives -1 even if some bytes were read.
ptrdiff_t ReadUpTo(int fd, char* data, size_t size) {
  size_t got = 0;
  while (got < size) {
    // _read returns an int, so one request is held to 1 GiB; 3 GiB take at least three calls.
    const int n =
        ::_read(fd, data + got, static_cast<unsigned>(std::min<size_t>(size - got, 1u << 30)));
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return static_cast<ptrdiff_t>(got);
}

}  // namespace

bool FileExists(std::string_view path) { return IsRegularFile(std::string(path)); }

std::string LocateFile(std::string_view path) {
  std::string unix(path);
  for (char& c : unix)
    if (c == '\\') c = '/';
  // From here on the file is known to exist, so the walk merely corrects the spelling and can keep
  // a part as written when a lookup fails.
  if (unix.empty() || !IsRegularFile(unix)) return {};
  // The system finds the file whatever the case of its name; the path is given back as the
  // folders spell it, as on a system that tells the cases apart. A drive ("C:") or a leading
  // "/" ("//server/share") is kept as it is.
  std::string built;
  // For c:/data/x.txt stored as Data and X.TXT, built grows from c: to c:/, c:/Data/ and
  // c:/Data/X.TXT.
  size_t pos = 0;
  if (unix.size() >= 2 && unix[1] == ':') {
    built = unix.substr(0, 2);
    pos = 2;
  }
  while (pos < unix.size() && unix[pos] == '/') built += unix[pos++];
  if (built.size() >= 2 && built.substr(built.size() - 2) == "//") {
    // A network share's server and share names are no entries of a folder.
    for (int parts = 0; parts < 2 && pos < unix.size(); ++parts) {
      const size_t slash = unix.find('/', pos);
      // Takes in the slash: //srv/share/a leaves built as //srv/share/ and pos at the a.
      const size_t end = slash == std::string::npos ? unix.size() : slash + 1;
      built += unix.substr(pos, end - pos);
      pos = end;
    }
  }
  while (pos < unix.size()) {
    const size_t slash = unix.find('/', pos);
    const bool last = slash == std::string::npos;
    const std::string_view part(unix.data() + pos, (last ? unix.size() : slash) - pos);
    pos = last ? unix.size() : slash + 1;
    // Doubled separators inside the path collapse into one.
    if (part.empty()) continue;
    // The dots are steps rather than entry names, so they are not looked up.
    std::string spelt = part == "." || part == ".." ? std::string(part) : EntryAsSpelt(built, part);
    if (spelt.empty()) spelt = part;
    built += spelt;
    if (!last) built += '/';
  }
  // Falls back to the given path, with forward slashes, should the respelt one not lead to a file.
  return IsRegularFile(built) ? built : unix;
}

// Looks at the read-only attribute alone, not at access rights, so false does not promise that a
// write will succeed. A missing path or a folder gives false.
bool IsReadOnlyFile(std::string_view path) {
  const DWORD attributes = GetFileAttributesW(WideFromBytes(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         (attributes & FILE_ATTRIBUTE_READONLY);
}

bool SameFile(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty()) return false;
  auto identity = [](std::string_view path, BY_HANDLE_FILE_INFORMATION& info) {
    // No access rights are requested, as querying the identity needs none; without
    // FILE_FLAG_BACKUP_SEMANTICS a folder could not be opened.
    HANDLE h = CreateFileW(WideFromBytes(path).c_str(), 0,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool ok = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    return ok;
  };
  BY_HANDLE_FILE_INFORMATION ia, ib;
  // The volume's serial number and the two halves of the file index are compared, so two hard
  // links to one file count as the same. The order of the tests keeps ia and ib from being read
  // before they are filled.
  return identity(a, ia) && identity(b, ib) && ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
         ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

// The descriptor returned is the caller's to close.
int OpenOrdinaryFile(const std::string& path, std::string& error, bool followLinks) {
  if (!followLinks) {
    // These are the attributes of the link itself, not of its target. Other reparse points, such
    // as junctions, are refused too; unreadable attributes are left for OpenOrdinary to report.
    const DWORD attributes = GetFileAttributesW(WideFromBytes(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      error = "Cannot open file \"" + path + "\": " + std::strerror(ELOOP);
      return -1;
    }
  }
  size_t size = 0;
  return OpenOrdinary(path, size, error);
}

std::string RealPath(const std::string& path) {
  // An empty path stands for the current folder.
  HANDLE h = CreateFileW(WideFromBytes(path.empty() ? "." : path).c_str(), 0,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  std::wstring final(32768, L'\0');
  const DWORD n = GetFinalPathNameByHandleW(h, final.data(), static_cast<DWORD>(final.size()),
                                            FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  CloseHandle(h);
  // When the buffer is too small, n is the size needed including the terminator; on success it
  // leaves the terminator out.
  if (n == 0 || n >= final.size()) return {};
  final.resize(n);
  // The longer prefix is tested first because it also begins with the shorter one.
  // \\?\UNC\srv\share becomes \\srv\share, and \\?\C:\x becomes C:\x.
  if (final.rfind(L"\\\\?\\UNC\\", 0) == 0)
    final = L"\\\\" + final.substr(8);
  else if (final.rfind(L"\\\\?\\", 0) == 0)
    final = final.substr(4);
  std::string out = Utf8FromWide(final);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

size_t LastPathSeparator(std::string_view path) { return path.find_last_of("/\\"); }

bool ReadFileInPieces(std::string_view path, const std::function<void(size_t)>& started,
                      const std::function<void(std::string_view, size_t)>& piece,
                      std::string& error) {
  // As on other systems (files.cpp): pieces of at most 256 KiB ending after a line end.
  const std::string p(path);
  OpenedFile file;
  if (!OpenForReading(p, file, error)) return false;
  started(file.Size);
  // The spare byte lets a small file end in the first round: 10 bytes in a buffer of 11 fall
  // short, which marks the end. An empty file gets started(0) and no piece.
  size_t capacity = std::min<size_t>(size_t{256} << 10, file.Size + 1);
  std::unique_ptr<char[]> buffer(new char[capacity]);
  // The first held bytes of the buffer are carried over from the last round; offset is the place
  // of buffer[0] in the file.
  size_t held = 0, offset = 0;
  for (;;) {
    const ptrdiff_t n = ReadUpTo(file.Fd, buffer.get() + held, capacity - held);
    if (n < 0) {
      error = Errno("Cannot read file \"" + p + "\"");
      return false;
    }
    const size_t filled = held + static_cast<size_t>(n);
    if (filled < capacity) {
      if (filled) piece(std::string_view(buffer.get(), filled), offset);
      return true;
    }
    // If ab CR LF cd CR fills the buffer, cut stops after the LF: the final CR may be half of a
    // pair, so it waits with cd.
    size_t cut = filled;
    while (cut > 0 && buffer[cut - 1] != '\n' && (buffer[cut - 1] != '\r' || cut == filled)) --cut;
    if (cut == 0) {
      size_t larger = 2 * capacity;
      // A single line of 300 KiB needs 300 KiB and one byte here, not the doubled 512 KiB. If the
      // file has outgrown its first size, rest may not exceed filled, and doubling still makes
      // room.
      const size_t rest = file.Size > offset ? file.Size - offset + 1 : 0;
      if (rest > filled && rest < larger) larger = rest;
      std::unique_ptr<char[]> grown(new char[larger]);
      std::memcpy(grown.get(), buffer.get(), filled);
      buffer = std::move(grown);
      capacity = larger;
      held = filled;
      continue;
    }
    // The view holds just for the call, as the move below overwrites the buffer.
    piece(std::string_view(buffer.get(), cut), offset);
    std::memmove(buffer.get(), buffer.get() + cut, filled - cut);
    held = filled - cut;
    offset += cut;
  }
}

bool ReadWholeFile(std::string_view path, std::string& out, std::string& error) {
  const std::string p(path);
  OpenedFile file;
  // Cleared first, so a failed open leaves out empty.
  out.clear();
  if (!OpenForReading(p, file, error)) return false;
  out.assign(file.Size, '\0');
  ptrdiff_t n = ReadUpTo(file.Fd, out.data(), out.size());
  size_t size = n < 0 ? 0 : static_cast<size_t>(n);
  // A file that grew since it was opened is read to its end.
  while (n >= 0 && size == out.size()) {
    // A full buffer does not show whether the file has ended, so room is added until a read brings
    // nothing. 100000 bytes grow to 200000, while 0 grows to 65536, where doubling alone would
    // stay at 0.
    out.resize(std::max<size_t>(2 * out.size(), size + 65536));
    n = ReadUpTo(file.Fd, out.data() + size, out.size() - size);
    if (n > 0) size += static_cast<size_t>(n);
    if (n <= 0) break;
  }
  if (n < 0) {
    error = Errno("Cannot read file \"" + p + "\"");
    out.clear();
    return false;
  }
  // Cuts off the zero fill behind the bytes read, also when the file has shrunk since it was
  // opened.
  out.resize(size);
  return true;
}

}  // namespace kav
