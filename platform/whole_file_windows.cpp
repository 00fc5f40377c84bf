// Writing a user's file whole or not at all on Windows: as whole_file.cpp does on POSIX
// systems, with the system's own means. The temporary file beside the target is flushed to
// the disk (FlushFileBuffers) and takes the target's place by MoveFileExW with
// MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH, which returns once the move is on the
// disk (there is no folder to sync). The replaced file's attributes (hidden, archive, not
// indexed) go to the new file; a file marked read-only is refused. A symbolic link or junction
// is followed to the file it names. There are no owners or modes to keep.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <vector>

#include "platform/files.h"
#include "platform/whole_file.h"
#include "platform/wide_text_windows.h"

namespace kav {
namespace {

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string Failure(const std::string& what, const std::string& path, int error) {
  return what + " " + Quoted(path) + ": " + ErrorText(error);
}

size_t LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

// The separator stays with the folder, so that FolderPart plus NamePart gives the path again and a
// sibling's name can be appended directly: "C:\a\b.txt" splits into "C:\a\" and "b.txt". A bare
// name gives an empty folder, which means the current one.
std::string FolderPart(const std::string& path) {
  const size_t slash = LastSeparator(path);
  if (slash != std::string::npos) return path.substr(0, slash + 1);
  // "C:name" lies in the drive's current folder.
  return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : std::string();
}

std::string NamePart(const std::string& path) { return path.substr(FolderPart(path).size()); }

// Filled by ResolveTarget. For a file that does not exist yet, Path is the path as given and
// Attributes stays 0.
struct Target {
  std::string Path;  // the file that is replaced: path with its links followed
  bool Exists = false;
  bool InPlace = false;  // a device (NUL, CON) or a pipe: written into as it is
  DWORD Attributes = 0;  // the replaced file's
};

// The file a link names; the path itself when it is no link or cannot be followed.
std::string FollowLinks(const std::string& path) {
  const std::wstring wide = WideFromBytes(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return path;
  // Access 0 asks for no right to the content, and sharing everything keeps the open from
  // disturbing other users of the file. Without FILE_FLAG_OPEN_REPARSE_POINT the system goes
  // through the link, so the handle belongs to what stands at its end.
  HANDLE h = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return path;
  std::wstring final(32768, L'\0');
  const DWORD n = GetFinalPathNameByHandleW(h, final.data(), static_cast<DWORD>(final.size()),
                                            FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  CloseHandle(h);
  // When the buffer is too small the function returns the size it needs, so a result at or above
  // the buffer's size is a failure too. On success n leaves out the closing zero.
  if (n == 0 || n >= final.size()) return path;
  final.resize(n);
  // \\?\C:\folder\name, or \\?\UNC\server\share\name.
  if (final.rfind(L"\\\\?\\UNC\\", 0) == 0)
    final = L"\\\\" + final.substr(8);
  else if (final.rfind(L"\\\\?\\", 0) == 0)
    final = final.substr(4);
  return Utf8FromWide(final);
}

// Sorts the path into three cases: a new file, an existing one to be replaced, or something to
// write into directly. A missing file is no error here; a folder and every other failure of Stat
// are.
bool ResolveTarget(SystemCalls& calls, const std::string& path, Target& target,
                   std::string& error) {
  struct stat st;
  if (calls.Stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) {
      error = Failure("Cannot write file", path, errno);
      return false;
    }
    target.Path = path;
    return true;
  }
  if (S_ISDIR(st.st_mode)) {
    error = Failure("Cannot write file", path, EISDIR);
    return false;
  }
  target.Exists = true;
  if (!S_ISREG(st.st_mode)) {
    target.Path = path;
    target.InPlace = true;
    return true;
  }
  target.Path = FollowLinks(path);
  const DWORD attributes = GetFileAttributesW(WideFromBytes(target.Path).c_str());
  // Attributes that cannot be read count as none, and the write goes on.
  target.Attributes = attributes == INVALID_FILE_ATTRIBUTES ? 0 : attributes;
  return true;
}

// Write may take fewer bytes than offered: of 10 bytes it may take 4, and the next turn offers the
// 6 from offset 4 on. False leaves the reason in errno. Empty bytes succeed without a call.
bool WriteAll(SystemCalls& calls, int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = calls.Write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // A write that takes nothing sets no errno and would keep the loop turning for ever, so it is
    // reported as a full disk.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// The target is opened without O_CREAT or O_TRUNC, and what was written before a failure stays
// written. Messages name path, as the user gave it, not the resolved target.
bool WriteInPlace(SystemCalls& calls, const std::string& path, const std::string& target,
                  std::string_view bytes, std::string& error) {
  const int fd = calls.Open(target.c_str(), O_WRONLY, 0);
  if (fd < 0) {
    error = Failure("Cannot write file", path, errno);
    return false;
  }
  const bool written = WriteAll(calls, fd, bytes);
  // Close may change errno, so the reason of a failed write is saved first; it also goes before a
  // failure of Close in the message.
  const int writeError = errno;
  const bool closed = calls.Close(fd) == 0;
  if (!written || !closed) {
    error = Failure("Cannot write file", path, written ? errno : writeError);
    return false;
  }
  return true;
}

// The start of every temporary name for this target, which RemoveLeftTemporaries searches for:
// "raptor.vhm" gives ".raptor.vhm.kav". Cutting the name at 200 bytes leaves room for the process
// id, the counter and ".tmp" within the 255 characters a file name may have.
std::string TemporaryPrefix(const std::string& target) {
  return "." + NamePart(target).substr(0, 200) + ".kav";
}

// Makes a file such as ".raptor.vhm.kav4321-7.tmp" for process 4321. It lies in the target's own
// folder so that the later rename stays on one volume. The process id keeps programs apart and the
// atomic counter keeps threads apart; O_EXCL makes a name that is already taken fail rather than
// open that file.
int CreateTemporary(SystemCalls& calls, const std::string& target, std::string& temporary) {
  static std::atomic<unsigned> counter{0};
  const std::string stem =
      FolderPart(target) + TemporaryPrefix(target) + std::to_string(GetCurrentProcessId()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = stem + std::to_string(++counter) + ".tmp";
    const int fd = calls.Open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    // Only a taken name is worth another try; any other error would come back with the next name
    // as well.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool ProcessIsGone(unsigned long pid) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  // ERROR_INVALID_PARAMETER means that no process has this id. Any other failure, such as a denied
  // access, counts as still running, so the file is kept.
  if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;
  // A process that has ended can still be opened while somebody holds a handle to it, but it is
  // signalled; the timeout of 0 asks without waiting.
  const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

// The temporary files of this target that a killed writer left are removed once the target
// was replaced again; a process that still runs keeps its file.
void RemoveLeftTemporaries(SystemCalls& calls, const std::string& target) {
  const std::string folder = FolderPart(target), prefix = TemporaryPrefix(target);
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(WideFromBytes(folder + prefix + "*.tmp").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  // Names are collected first and deleted after the search is closed, so the folder is not changed
  // by this loop while it is being listed.
  std::vector<std::string> gone;
  do {
    const std::string name = Utf8FromWide(found.cFileName);
    if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0) continue;
    unsigned long pid = 0;
    auto [end, ec] = std::from_chars(name.data() + prefix.size(), name.data() + name.size(), pid);
    // The digits after the prefix must end at a "-": "4321-7.tmp" gives 4321. The "-kept-" names
    // of KeepAside have the same form and are cleared as well. This process's own files are passed
    // over, since another thread or a WholeFileSet may still need them.
    if (ec != std::errc() || *end != '-' || pid == 0 || pid == GetCurrentProcessId()) continue;
    if (ProcessIsGone(pid)) gone.push_back(name);
  } while (FindNextFileW(find, &found));
  FindClose(find);
  for (const std::string& name : gone) calls.Unlink((folder + name).c_str());
}

// The attributes a new file takes from the one it replaces (or copies): not read-only (a
// read-only target is refused before), not a link, nor what the system sets itself.
DWORD AttributesToKeep(DWORD attributes) {
  return attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                       FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
}

// On success the file is flushed, closed and already has its attributes, and the caller must
// rename or delete it. On failure no temporary is left behind.
bool WriteTemporary(SystemCalls& calls, const std::string& path, const Target& target,
                    std::string_view bytes, DWORD keepAttributes, std::string& temporary,
                    std::string& error) {
  const int fd = CreateTemporary(calls, target.Path, temporary);
  if (fd < 0) {
    const int createError = errno;
    const std::string folder = FolderPart(target.Path);
    // Replacing needs the right to create files in the folder, even where the file itself could be
    // written, so this message names the folder.
    error = target.Exists
                ? "Cannot replace file " + Quoted(path) +
                      ": no new file can be made in its folder " +
                      Quoted(folder.empty() ? "." : folder) + ": " + ErrorText(createError)
                : Failure("Cannot create file", path, createError);
    return false;
  }
  int failed = 0;
  if (!WriteAll(calls, fd, bytes)) failed = errno;
  // The content must be on the disk before the rename, or a power cut could leave the target's
  // name on an incomplete file. The first failure is the one reported, and Close runs in any case.
  if (!failed && calls.Fsync(fd) != 0) failed = errno;
  if (calls.Close(fd) != 0 && !failed) failed = errno;
  if (failed) {
    calls.Unlink(temporary.c_str());
    error = Failure("Cannot write file", path, failed);
    return false;
  }
  // Like the owner on other systems, the attributes are kept where the system lets them be.
  if (AttributesToKeep(keepAttributes))
    SetFileAttributesW(WideFromBytes(temporary).c_str(), AttributesToKeep(keepAttributes));
  return true;
}

bool Replace(SystemCalls& calls, const std::string& path, const Target& target,
             std::string_view bytes, DWORD keepAttributes, std::string& error) {
  std::string temporary;
  if (!WriteTemporary(calls, path, target, bytes, keepAttributes, temporary, error)) return false;
  // Up to this rename the target still has its old content, so a failure before it only costs the
  // temporary.
  if (calls.Rename(temporary.c_str(), target.Path.c_str()) != 0) {
    const int failed = errno;
    calls.Unlink(temporary.c_str());
    error = Failure("Cannot replace file", path, failed);
    return false;
  }
  RemoveLeftTemporaries(calls, target.Path);
  return true;
}

// Gives the old content a second name beside the target, from which TakeBack can restore it. An
// empty result means that no such name could be made; PutInPlace goes on without it.
std::string KeepAside(SystemCalls& calls, const std::string& target) {
  static std::atomic<unsigned> counter{0};
  const std::string stem = FolderPart(target) + TemporaryPrefix(target) +
                           std::to_string(GetCurrentProcessId()) + "-kept-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = stem + std::to_string(++counter) + ".tmp";
    if (calls.Link(target.c_str(), name.c_str()) == 0) return name;
    if (errno != EEXIST) break;
  }
  return {};
}

// True means refused, with error set. The check is made on the file behind the links, and a new
// file passes.
bool RefusedAsReadOnly(const std::string& path, const Target& target, std::string& error) {
  if (!target.Exists || !IsReadOnlyFile(target.Path)) return false;
  error = "Cannot write file " + Quoted(path) + ": the file is marked read-only";
  return true;
}

// With keepFrom null the new file takes the attributes of the one it replaces; CopyWholeFile
// passes those of its source instead.
bool WriteTo(SystemCalls& calls, const std::string& path, std::string_view bytes,
             const DWORD* keepFrom, std::string& error) {
  Target target;
  if (!ResolveTarget(calls, path, target, error)) return false;
  if (target.InPlace) return WriteInPlace(calls, path, target.Path, bytes, error);
  if (RefusedAsReadOnly(path, target, error)) return false;
  return Replace(calls, path, target, bytes, keepFrom ? *keepFrom : target.Attributes, error);
}

}  // namespace

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error,
                    SystemCalls& calls) {
  return WriteTo(calls, path, bytes, nullptr, error);
}

// The source is read into memory and closed before the target is touched, so a failed read leaves
// the target as it was, and a file can be copied onto itself.
bool CopyWholeFile(const std::string& from, const std::string& to, std::string& error,
                   SystemCalls& calls) {
  struct stat st;
  // A failed Stat is let through, so that Open reports the reason.
  if (calls.Stat(from.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = "Cannot read file " + Quoted(from) + ": not an ordinary file";
    return false;
  }
  const int fd = calls.Open(from.c_str(), O_RDONLY, 0);
  if (fd < 0) {
    error = Failure("Cannot open file", from, errno);
    return false;
  }
  std::string bytes;
  int failed = 0;
  if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) != FILE_TYPE_DISK) {
    calls.Close(fd);
    error = "Cannot read file " + Quoted(from) + ": not an ordinary file";
    return false;
  }
  if (calls.Fstat(fd, &st) != 0) {
    failed = errno;
  } else {
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    for (;;) {
      // Room is also needed to see the end, because a read into a full buffer would return 0 as
      // well. For a file of 100 bytes the first read can fill the buffer, which then grows to
      // 65636; the next read returns 0 and the buffer is cut back to 100.
      if (got == bytes.size()) bytes.resize(bytes.size() + 65536);  // the file grew meanwhile
      const ssize_t n = calls.Read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0) {
        failed = errno;
        break;
      }
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    bytes.resize(got);
  }
  calls.Close(fd);
  if (failed) {
    error = Failure("Cannot read file", from, failed);
    return false;
  }
  const DWORD attributes = GetFileAttributesW(WideFromBytes(from).c_str());
  // Even a 0 is passed on by pointer, so the replaced file's attributes are not used in its place.
  const DWORD keep = attributes == INVALID_FILE_ATTRIBUTES ? 0 : attributes;
  return WriteTo(calls, to, bytes, &keep, error);
}

std::string FileBehindLinks(const std::string& path, SystemCalls& calls) {
  Target target;
  std::string error;
  // The error text is dropped: a folder or a path that cannot be examined comes back unchanged.
  return ResolveTarget(calls, path, target, error) ? target.Path : path;
}

WholeFileSet::~WholeFileSet() { Discard(); }

// The new content goes to its temporary file now, so a full disk or a refused folder shows before
// PutInPlace changes a target. Devices and pipes have to wait for PutInPlace. After a failure the
// entries added earlier remain.
bool WholeFileSet::Add(const std::string& path, std::string_view bytes, std::string& error) {
  Target target;
  if (!ResolveTarget(calls_, path, target, error)) return false;
  Entry entry;
  entry.Path = path;
  entry.Target = target.Path;
  entry.Existed = target.Exists;
  if (target.InPlace) {
    entry.InPlace = true;
    entry.Bytes = bytes;
  } else if (RefusedAsReadOnly(path, target, error) ||
             !WriteTemporary(calls_, path, target, bytes, target.Attributes, entry.Temporary,
                             error)) {
    return false;
  }
  entries_.push_back(std::move(entry));
  return true;
}

bool WholeFileSet::PutInPlace(std::string& error) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.InPlace) {
      if (WriteInPlace(calls_, e.Path, e.Target, e.Bytes, error)) continue;
      TakeBack(i, error);
      return false;
    }
    // This must come before the rename, after which the target's name leads to the new content.
    if (e.Existed) e.Kept = KeepAside(calls_, e.Target);
    if (calls_.Rename(e.Temporary.c_str(), e.Target.c_str()) != 0) {
      error = Failure("Cannot replace file", e.Path, errno);
      TakeBack(i, error);
      return false;
    }
    // The temporary name is gone after the rename; clearing it keeps Discard from deleting by it.
    e.Temporary.clear();
  }
  // Only the kept copies are left to delete here. RemoveLeftTemporaries would not do it, as it
  // passes over files of this process.
  Discard();
  for (const Entry& e : entries_)
    if (!e.InPlace) RemoveLeftTemporaries(calls_, e.Target);
  entries_.clear();
  return true;
}

void WholeFileSet::TakeBack(size_t failed, std::string& error) {
  // Entries before the failed one are undone, last first: with failed = 3 these are 2, 1 and 0. If
  // one target was added twice, the second kept copy holds the first new content, so only this
  // order ends at the oldest.
  for (size_t j = failed; j-- > 0;) {
    Entry& e = entries_[j];
    // What went into a device or pipe cannot be taken back.
    if (e.InPlace) continue;
    if (!e.Kept.empty() && calls_.Rename(e.Kept.c_str(), e.Target.c_str()) == 0) {
      e.Kept.clear();
    } else if (!e.Existed) {
      calls_.Unlink(e.Target.c_str());
    } else {
      error += "; " + Quoted(e.Path) + " has its new content";
    }
  }
  Discard();
  entries_.clear();
}

// Clearing the names makes a second call harmless, as when the destructor runs after PutInPlace.
void WholeFileSet::Discard() {
  for (Entry& e : entries_) {
    if (!e.Temporary.empty()) calls_.Unlink(e.Temporary.c_str());
    if (!e.Kept.empty()) calls_.Unlink(e.Kept.c_str());
    e.Temporary.clear();
    e.Kept.clear();
  }
}

bool RemoveFile(const std::string& path, std::string& error, SystemCalls& calls) {
  if (calls.Unlink(path.c_str()) != 0) {
    error = Failure("Cannot delete file", path, errno);
    return false;
  }
  return true;
}

}  // namespace kav
