/*
 * Creates the temporary file beside the target, because rename replaces a file in one step only
 * within one filesystem.
 */
#include "interchange/file_out.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kav {

bool WriteFileAtOnce(const std::string& path, std::string_view bytes, std::string& error) {
  std::string temp = path + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    error = "Cannot create \"" + temp + "\": " + std::strerror(errno);
    return false;
  }
  // mkstemp lets only the owner open the file; 0644 makes the export readable by others.
  fchmod(fd, 0644);
  size_t done = 0;
  bool ok = true;
  while (ok && done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      done += static_cast<size_t>(n);
  }
  if (ok && fsync(fd) != 0) ok = false;
  // close may change errno, so the code of a failed write or fsync is kept for the message.
  const int savedErrno = errno;
  if (close(fd) != 0 && ok) ok = false;
  if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return true;
  error = "Cannot write \"" + path + "\": " + std::strerror(ok ? errno : savedErrno);
  std::remove(temp.c_str());
  return false;
}

}  // namespace kav
