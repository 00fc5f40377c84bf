/*
 * Hands each call straight to the POSIX function it wraps, so the result, errno and any partial
 * count reach the caller unchanged. Nothing is retried here: a read or write cut short, or
 * interrupted with EINTR, is the caller's to continue. The class has no data members, so one
 * shared object from ThisSystem can serve all callers.
 */
#include "platform/system_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace kav {

int SystemCalls::Open(const char* path, int flags, mode_t mode) {
  // The system looks at mode only when flags can create a file, and then takes the umask off it.
  return ::open(path, flags, mode);
}
ssize_t SystemCalls::Read(int fd, void* buffer, size_t size) { return ::read(fd, buffer, size); }
ssize_t SystemCalls::Write(int fd, const void* buffer, size_t size) {
  return ::write(fd, buffer, size);
}
int SystemCalls::Fstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int SystemCalls::Stat(const char* path, struct stat* st) { return ::stat(path, st); }
int SystemCalls::Lstat(const char* path, struct stat* st) { return ::lstat(path, st); }
ssize_t SystemCalls::Readlink(const char* path, char* buffer, size_t size) {
  return ::readlink(path, buffer, size);
}
int SystemCalls::Fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int SystemCalls::Fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
int SystemCalls::Fsync(int fd) { return ::fsync(fd); }
int SystemCalls::Close(int fd) { return ::close(fd); }
int SystemCalls::Rename(const char* from, const char* to) { return ::rename(from, to); }
int SystemCalls::Link(const char* from, const char* to) { return ::link(from, to); }
int SystemCalls::Unlink(const char* path) { return ::unlink(path); }

SystemCalls& ThisSystem() {
  // Built on the first call, so it is ready even for code that runs during static initialization.
  static SystemCalls calls;
  return calls;
}

std::string ErrorText(int error) { return std::strerror(error); }

}  // namespace kav
