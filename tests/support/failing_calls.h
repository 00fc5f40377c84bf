#pragma once
// System calls of which the k-th fails: write with "No space left on device", every other call
// with an input/output error. A test runs a save once for each k until a run makes fewer calls
// than k, and so sees every call of the save fail in turn.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/system_calls.h"

namespace kav::test {

class FailingCalls : public SystemCalls {
 public:
  explicit FailingCalls(int failAt) : failAt_(failAt) {}

  std::string Failed;  // the name of the call that failed; empty when none did
  int FailedErrno = 0;
  std::vector<std::string> RenamedOnto;  // targets of the renames that went through

  // The system's text for the injected failure, as the user should see it.
  std::string FailedText() const { return std::strerror(FailedErrno); }

  int Open(const char* p, int f, mode_t m) override {
    return Fails("open") ? -1 : SystemCalls::Open(p, f, m);
  }
  ssize_t Read(int fd, void* b, size_t n) override {
    return Fails("read") ? -1 : SystemCalls::Read(fd, b, n);
  }
  ssize_t Write(int fd, const void* b, size_t n) override {
    return Fails("write") ? -1 : SystemCalls::Write(fd, b, n);
  }
  int Fstat(int fd, struct stat* st) override {
    return Fails("fstat") ? -1 : SystemCalls::Fstat(fd, st);
  }
  int Stat(const char* p, struct stat* st) override {
    return Fails("stat") ? -1 : SystemCalls::Stat(p, st);
  }
  int Lstat(const char* p, struct stat* st) override {
    return Fails("lstat") ? -1 : SystemCalls::Lstat(p, st);
  }
  ssize_t Readlink(const char* p, char* b, size_t n) override {
    return Fails("readlink") ? -1 : SystemCalls::Readlink(p, b, n);
  }
  int Fchmod(int fd, mode_t m) override {
    return Fails("fchmod") ? -1 : SystemCalls::Fchmod(fd, m);
  }
  int Fchown(int fd, uid_t u, gid_t g) override {
    return Fails("fchown") ? -1 : SystemCalls::Fchown(fd, u, g);
  }
  int Fsync(int fd) override { return Fails("fsync") ? -1 : SystemCalls::Fsync(fd); }
  int Close(int fd) override {
    if (!Fails("close")) return SystemCalls::Close(fd);
    SystemCalls::Close(fd);  // a failing close still releases the descriptor
    errno = FailedErrno;
    return -1;
  }
  int Rename(const char* from, const char* to) override {
    if (Fails("rename")) return -1;
    int r = SystemCalls::Rename(from, to);
    if (r == 0) RenamedOnto.push_back(std::filesystem::path(to).filename().string());
    return r;
  }
  int Link(const char* from, const char* to) override {
    return Fails("link") ? -1 : SystemCalls::Link(from, to);
  }
  int Unlink(const char* p) override { return Fails("unlink") ? -1 : SystemCalls::Unlink(p); }

 private:
  bool Fails(const char* name) {
    if (++made_ != failAt_) return false;
    Failed = name;
    FailedErrno = Failed == "write" ? ENOSPC : EIO;
    errno = FailedErrno;
    return true;
  }
  int failAt_;
  int made_ = 0;
};

// Names in the folder, sorted.
inline std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace kav::test
