/*
 * Builds the same calls from Win32 functions where handles, sharing or attributes matter, and from
 * the C library elsewhere. Open wraps a Win32 handle in a C library descriptor; Fchmod and Fsync
 * fetch that handle back from the descriptor, while Read, Write and Close use the descriptor
 * directly. Win32 failures pass through Failed, so callers can test for -1 and read errno.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/system_calls.h"
#include "platform/wide_text_windows.h"

namespace kav {
namespace {

// Call it straight after the failing Win32 function, since a later system call may overwrite the
// thread's last error.
int Failed() {
  errno = ErrnoFromLastError();
  return -1;
}

}  // namespace

int SystemCalls::Open(const char* path, int flags, mode_t) {
  const int access = flags & (O_RDONLY | O_WRONLY | O_RDWR);
  const DWORD desired = access == O_WRONLY ? GENERIC_WRITE
                        : access == O_RDWR ? GENERIC_READ | GENERIC_WRITE
                                           : GENERIC_READ;
  DWORD disposition = OPEN_EXISTING;
  // The exclusive case comes first: O_CREAT with O_EXCL must fail on an existing name, even if
  // O_TRUNC is also set.
  if ((flags & O_CREAT) && (flags & O_EXCL))
    disposition = CREATE_NEW;
  else if ((flags & O_CREAT) && (flags & O_TRUNC))
    disposition = CREATE_ALWAYS;
  else if (flags & O_CREAT)
    disposition = OPEN_ALWAYS;
  else if (flags & O_TRUNC)
    disposition = TRUNCATE_EXISTING;
  // Others may read, replace or remove the file meanwhile, as on other systems.
  HANDLE handle = CreateFileW(WideFromBytes(path).c_str(), desired,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Failed();
  // On success the descriptor owns the handle, and closing the descriptor closes both. O_BINARY
  // keeps the C library from turning "\n" into "\r\n" on writing.
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle),
                                 (flags & (O_RDONLY | O_WRONLY | O_RDWR)) | O_BINARY);
  // The handle was not taken over, so it has to be closed here or it would leak.
  if (fd < 0) {
    CloseHandle(handle);
    errno = EMFILE;
  }
  return fd;
}

ssize_t SystemCalls::Read(int fd, void* buffer, size_t size) {
  // The C library takes an unsigned count but returns an int, so a request of 3221225472 bytes is
  // cut to 2147483647 and the caller must loop for the rest.
  return ::_read(fd, buffer, static_cast<unsigned>(size > INT_MAX ? INT_MAX : size));
}

ssize_t SystemCalls::Write(int fd, const void* buffer, size_t size) {
  return ::_write(fd, buffer, static_cast<unsigned>(size > INT_MAX ? INT_MAX : size));
}

int SystemCalls::Fstat(int fd, struct stat* st) { return ::fstat(fd, st); }

int SystemCalls::Stat(const char* path, struct stat* st) {
  return ::_wstat64(WideFromBytes(path).c_str(), st);
}

// Goes through the virtual Stat, so a subclass that overrides Stat changes this call too.
int SystemCalls::Lstat(const char* path, struct stat* st) { return Stat(path, st); }

ssize_t SystemCalls::Readlink(const char*, char*, size_t) {
  errno = EINVAL;
  return -1;
}

int SystemCalls::Fchmod(int fd, mode_t mode) {
  // Only the read-only attribute has a counterpart in the mode.
  FILE_BASIC_INFO info;
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  // The structure also carries the file's times, so it is read first and written back with only
  // the attribute changed.
  if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &info, sizeof info)) return Failed();
  const DWORD before = info.FileAttributes;
  // Only the owner's write bit counts: 0644 clears the attribute, 0444 sets it.
  if (mode & S_IWRITE)
    info.FileAttributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
  else
    info.FileAttributes |= FILE_ATTRIBUTE_READONLY;
  if (info.FileAttributes == before) return 0;
  return SetFileInformationByHandle(handle, FileBasicInfo, &info, sizeof info) ? 0 : Failed();
}

int SystemCalls::Fchown(int, uid_t, gid_t) {
  errno = EINVAL;
  return -1;
}

int SystemCalls::Fsync(int fd) {
  // Flushing needs a descriptor opened for writing; Windows refuses it on a read-only handle.
  return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) ? 0 : Failed();
}

int SystemCalls::Close(int fd) { return ::_close(fd); }

int SystemCalls::Rename(const char* from, const char* to) {
  // Copying is not allowed by these flags, so a move to another volume fails instead of becoming a
  // copy that could stop halfway.
  return MoveFileExW(WideFromBytes(from).c_str(), WideFromBytes(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? 0
             : Failed();
}

int SystemCalls::Link(const char* from, const char* to) {
  // Windows takes the new name first, the reverse of this call's order.
  return CreateHardLinkW(WideFromBytes(to).c_str(), WideFromBytes(from).c_str(), nullptr)
             ? 0
             : Failed();
}

int SystemCalls::Unlink(const char* path) {
  return DeleteFileW(WideFromBytes(path).c_str()) ? 0 : Failed();
}

SystemCalls& ThisSystem() {
  static SystemCalls calls;
  return calls;
}

std::string ErrorText(int error) { return std::strerror(error); }

}  // namespace kav
