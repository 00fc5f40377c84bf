#include "platform/whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <optional>
#include <vector>

#include "platform/files.h"

namespace kav {
namespace {

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string Failure(const std::string& what, const std::string& path, int error) {
  return what + " " + Quoted(path) + ": " + ErrorText(error);
}

// The folder part of a path with its trailing '/', or empty for a bare name.
std::string FolderPart(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NamePart(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct Target {
  std::string Path;               // the file that is replaced: path with its links followed
  std::optional<struct stat> St;  // its status when it exists
};

// Follows symbolic links from path to the file they name, which need not exist yet.
bool ResolveTarget(SystemCalls& calls, const std::string& path, Target& target,
                   std::string& error) {
  // Anything but an ordinary file is written into as it is, through whatever links lead there
  // (/dev/stdout names a pipe through a link of the system's own kind).
  struct stat named;
  if (calls.Stat(path.c_str(), &named) == 0) {
    if (S_ISDIR(named.st_mode)) {
      error = Failure("Cannot write file", path, EISDIR);
      return false;
    }
    if (!S_ISREG(named.st_mode)) {
      target.Path = path;
      target.St = named;
      return true;
    }
  } else if (errno != ENOENT) {
    error = Failure("Cannot write file", path, errno);
    return false;
  }
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (calls.Lstat(current.c_str(), &st) != 0) {
      if (errno != ENOENT) {
        error = Failure("Cannot write file", path, errno);
        return false;
      }
      target.Path = current;
      target.St.reset();
      return true;
    }
    if (!S_ISLNK(st.st_mode)) {
      if (S_ISDIR(st.st_mode)) {
        error = Failure("Cannot write file", path, EISDIR);
        return false;
      }
      target.Path = current;
      target.St = st;
      return true;
    }
    char buffer[PATH_MAX];
    ssize_t n = calls.Readlink(current.c_str(), buffer, sizeof buffer);
    if (n < 0 || static_cast<size_t>(n) >= sizeof buffer) {
      error = Failure("Cannot follow the link", current, n < 0 ? errno : ENAMETOOLONG);
      return false;
    }
    std::string link(buffer, static_cast<size_t>(n));
    if (link.empty()) {
      error = Failure("Cannot follow the link", current, ENOENT);
      return false;
    }
    current = link[0] == '/' ? link : FolderPart(current) + link;
  }
  error = Failure("Cannot write file", path, ELOOP);
  return false;
}

bool WriteAll(SystemCalls& calls, int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = calls.Write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// A device or a pipe has no content to keep: write into it as it is.
bool WriteInPlace(SystemCalls& calls, const std::string& path, const std::string& target,
                  std::string_view bytes, std::string& error) {
  int fd = calls.Open(target.c_str(), O_WRONLY | O_CLOEXEC, 0);
  if (fd < 0) {
    error = Failure("Cannot write file", path, errno);
    return false;
  }
  bool written = WriteAll(calls, fd, bytes);
  int writeError = errno;
  bool closed = calls.Close(fd) == 0;
  if (!written || !closed) {
    error = Failure("Cannot write file", path, written ? errno : writeError);
    return false;
  }
  return true;
}

// The start of the hidden name of a temporary file for target: the start of the target's name
// is enough to tell whose it is, where the whole of a long name would not fit.
std::string TemporaryPrefix(const std::string& target) {
  return "." + NamePart(target).substr(0, 200) + ".kav";
}

// Creates a temporary file beside the target under a hidden name no other file has:
// prefix, process id, "-", a number, ".tmp".
int CreateTemporary(SystemCalls& calls, const std::string& target, mode_t mode,
                    std::string& temporary) {
  static std::atomic<unsigned> counter{0};
  const std::string stem =
      FolderPart(target) + TemporaryPrefix(target) + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = stem + std::to_string(++counter) + ".tmp";
    int fd = calls.Open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// A writer that was killed could not remove its temporary file; once the target was replaced
// again, the temporary files of this target whose process is gone are removed. A process that
// still runs (or a process id in use again) keeps its file.
void RemoveLeftTemporaries(SystemCalls& calls, const std::string& target) {
  const std::string folder = FolderPart(target), prefix = TemporaryPrefix(target);
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  std::vector<std::string> gone;
  while (dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name.size() <= prefix.size() + 4 || name.substr(0, prefix.size()) != prefix ||
        name.substr(name.size() - 4) != ".tmp")
      continue;
    long pid = 0;
    auto [end, ec] = std::from_chars(name.data() + prefix.size(), name.data() + name.size(), pid);
    if (ec != std::errc() || *end != '-' || pid <= 0 || pid == ::getpid()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) gone.emplace_back(name);
  }
  ::closedir(dir);
  for (const std::string& name : gone) calls.Unlink((folder + name).c_str());
}

// Makes the rename itself durable. Some file systems cannot sync a folder; that costs nothing
// but durability, which they do not offer anyway.
bool SyncFolder(SystemCalls& calls, const std::string& folder) {
  int fd = calls.Open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return false;
  bool synced = calls.Fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
  int syncError = errno;
  bool closed = calls.Close(fd) == 0;
  if (!synced) errno = syncError;
  return synced && closed;
}

// Writes the bytes to a new temporary file beside the target, flushed to the disk and closed;
// its name in temporary. keep: the status whose mode and owner the new file takes (the
// replaced file's, or for a copy the original's); none for a new file.
bool WriteTemporary(SystemCalls& calls, const std::string& path, const Target& target,
                    std::string_view bytes, const struct stat* keep, std::string& temporary,
                    std::string& error) {
  int fd = CreateTemporary(calls, target.Path, keep ? 0600 : 0666, temporary);
  if (fd < 0) {
    const int createError = errno;
    // A file that is there is replaced by a new one beside it: say that the folder refused it,
    // the file itself may well be writable.
    const std::string folder = FolderPart(target.Path);
    error = target.St ? "Cannot replace file " + Quoted(path) +
                            ": no new file can be made in its folder " +
                            Quoted(folder.empty() ? "." : folder) + ": " + ErrorText(createError)
                      : Failure("Cannot create file", path, createError);
    return false;
  }
  int failed = 0;
  if (keep) {
    // The owner first: changing it may clear the set-id bits of the mode.
    // Without the right to give a file away this fails, and the file then belongs to this user.
    if (keep->st_uid != ::geteuid() || keep->st_gid != ::getegid())
      calls.Fchown(fd, keep->st_uid, keep->st_gid);
    if (calls.Fchmod(fd, keep->st_mode & 07777) != 0) failed = errno;
  }
  if (!failed && !WriteAll(calls, fd, bytes)) failed = errno;
  if (!failed && calls.Fsync(fd) != 0) failed = errno;
  if (calls.Close(fd) != 0 && !failed) failed = errno;
  if (failed) {
    calls.Unlink(temporary.c_str());
    error = Failure("Cannot write file", path, failed);
    return false;
  }
  return true;
}

bool Replace(SystemCalls& calls, const std::string& path, const Target& target,
             std::string_view bytes, const struct stat* keep, std::string& error) {
  std::string temporary;
  if (!WriteTemporary(calls, path, target, bytes, keep, temporary, error)) return false;
  if (calls.Rename(temporary.c_str(), target.Path.c_str()) != 0) {
    const int failed = errno;
    calls.Unlink(temporary.c_str());
    error = Failure("Cannot replace file", path, failed);
    return false;
  }
  if (!SyncFolder(calls, FolderPart(target.Path))) {
    error = "The new content of " + Quoted(path) +
            " is in place, but its folder could not be synced: " + ErrorText(errno);
    return false;
  }
  RemoveLeftTemporaries(calls, target.Path);
  return true;
}

// A second name for the file at target under a hidden temporary name, so that its content can
// come back should the set it belongs to fail on the way; empty when none could be made (a
// file system without hard links).
std::string KeepAside(SystemCalls& calls, const std::string& target) {
  static std::atomic<unsigned> counter{0};
  const std::string stem =
      FolderPart(target) + TemporaryPrefix(target) + std::to_string(::getpid()) + "-kept-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = stem + std::to_string(++counter) + ".tmp";
    if (calls.Link(target.c_str(), name.c_str()) == 0) return name;
    if (errno != EEXIST) break;
  }
  return {};
}

bool RefusedAsReadOnly(const std::string& path, const Target& target, std::string& error) {
  if (!target.St || !IsReadOnlyFile(target.Path)) return false;
  error = "Cannot write file " + Quoted(path) + ": the file is marked read-only";
  return true;
}

bool WriteTo(SystemCalls& calls, const std::string& path, std::string_view bytes,
             const struct stat* keepFrom, std::string& error) {
  Target target;
  if (!ResolveTarget(calls, path, target, error)) return false;
  if (target.St && !S_ISREG(target.St->st_mode))
    return WriteInPlace(calls, path, target.Path, bytes, error);
  if (RefusedAsReadOnly(path, target, error)) return false;
  const struct stat* keep = keepFrom ? keepFrom : (target.St ? &*target.St : nullptr);
  return Replace(calls, path, target, bytes, keep, error);
}

}  // namespace

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error,
                    SystemCalls& calls) {
  return WriteTo(calls, path, bytes, nullptr, error);
}

bool CopyWholeFile(const std::string& from, const std::string& to, std::string& error,
                   SystemCalls& calls) {
  // Opening a pipe would wait for a writer; what is not an ordinary file is not copied.
  int fd = calls.Open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) {
    error = Failure("Cannot open file", from, errno);
    return false;
  }
  struct stat st;
  std::string bytes;
  int failed = 0;
  int flags = 0;
  if (calls.Fstat(fd, &st) != 0) {
    failed = errno;
  } else if (!S_ISREG(st.st_mode)) {
    calls.Close(fd);
    error = "Cannot read file " + Quoted(from) + ": not an ordinary file";
    return false;
  } else if ((flags = ::fcntl(fd, F_GETFL)) < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    failed = errno;
  } else {
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    for (;;) {
      if (got == bytes.size()) bytes.resize(bytes.size() + 65536);  // the file grew meanwhile
      ssize_t n = calls.Read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        failed = errno;
        break;
      }
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    bytes.resize(got);
  }
  calls.Close(fd);  // read only: nothing is lost when closing fails
  if (failed) {
    error = Failure("Cannot read file", from, failed);
    return false;
  }
  return WriteTo(calls, to, bytes, &st, error);
}

std::string FileBehindLinks(const std::string& path, SystemCalls& calls) {
  Target target;
  std::string error;
  return ResolveTarget(calls, path, target, error) ? target.Path : path;
}

WholeFileSet::~WholeFileSet() { Discard(); }

bool WholeFileSet::Add(const std::string& path, std::string_view bytes, std::string& error) {
  Target target;
  if (!ResolveTarget(calls_, path, target, error)) return false;
  Entry entry;
  entry.Path = path;
  entry.Target = target.Path;
  entry.Existed = target.St.has_value();
  if (target.St && !S_ISREG(target.St->st_mode)) {
    entry.InPlace = true;
    entry.Bytes = bytes;
  } else if (RefusedAsReadOnly(path, target, error) ||
             !WriteTemporary(calls_, path, target, bytes, target.St ? &*target.St : nullptr,
                             entry.Temporary, error)) {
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
    if (e.Existed) e.Kept = KeepAside(calls_, e.Target);
    if (calls_.Rename(e.Temporary.c_str(), e.Target.c_str()) != 0) {
      error = Failure("Cannot replace file", e.Path, errno);
      TakeBack(i, error);
      return false;
    }
    e.Temporary.clear();
  }
  bool synced = true;
  for (const Entry& e : entries_)
    if (!e.InPlace && !SyncFolder(calls_, FolderPart(e.Target)) && synced) {
      error = "The new content of " + Quoted(e.Path) +
              " is in place, but its folder could not be synced: " + ErrorText(errno);
      synced = false;
    }
  Discard();
  for (const Entry& e : entries_)
    if (!e.InPlace) RemoveLeftTemporaries(calls_, e.Target);
  entries_.clear();
  return synced;
}

void WholeFileSet::TakeBack(size_t failed, std::string& error) {
  for (size_t j = failed; j-- > 0;) {
    Entry& e = entries_[j];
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
