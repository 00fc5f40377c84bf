#pragma once
// The system calls that writing a user's file makes, behind one seam: the program uses the
// system's own, and a test can put in calls that fail one at a time to prove that no failure
// on the way costs the user their previous file.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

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
