#pragma once
// The system calls that writing a user's file makes, behind one seam: the program uses the
// system's own, and a test can put in calls that fail one at a time to prove that no failure
// on the way costs the user their previous file.
//
// On Windows (system_calls_windows.cpp) the same calls are made of the system's wide-character
// file functions, with the descriptors of its C library: paths are UTF-8 bytes (see
// wide_text_windows.h), there are no owners or symbolic links to ask about (Lstat is Stat,
// Readlink and Fchown fail with EINVAL), Fsync flushes the file's buffers to the disk, and
// Rename replaces its target and returns only once the move is on the disk.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

#ifdef _WIN32
// Windows has no owners in the POSIX sense: the types only keep the interface one.
using uid_t = int;
using gid_t = int;
#endif

namespace kav {

class SystemCalls {
 public:
  virtual ~SystemCalls() = default;
  // Each behaves as the system call of that name: -1 with errno set on failure.
  virtual int Open(const char* path, int flags, mode_t mode);
  virtual ssize_t Read(int fd, void* buffer, size_t size);
  virtual ssize_t Write(int fd, const void* buffer, size_t size);
  virtual int Fstat(int fd, struct stat* st);
  virtual int Stat(const char* path, struct stat* st);
  virtual int Lstat(const char* path, struct stat* st);
  virtual ssize_t Readlink(const char* path, char* buffer, size_t size);
  virtual int Fchmod(int fd, mode_t mode);
  virtual int Fchown(int fd, uid_t owner, gid_t group);
  virtual int Fsync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const char* from, const char* to);
  virtual int Link(const char* from, const char* to);
  virtual int Unlink(const char* path);
};

// The calls of the system the program runs on.
SystemCalls& ThisSystem();

// The system's description of an error number ("No space left on device").
std::string ErrorText(int error);

}  // namespace kav
