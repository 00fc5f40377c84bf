#include "interchange/gltf_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "interchange/short_text.h"
#include "platform/files.h"
#include "platform/system_calls.h"

namespace kav {

GltfNamedFiles::GltfNamedFiles(const std::string& gltfPath) {
  const size_t slash = LastPathSeparator(gltfPath);
  folder_ = slash == std::string::npos ? std::string("./") : gltfPath.substr(0, slash + 1);
  realFolder_ = RealPath(folder_);
  if (!realFolder_.empty() && realFolder_.back() != '/') realFolder_ += '/';
}

tinygltf::FsCallbacks GltfNamedFiles::Callbacks() {
  return tinygltf::FsCallbacks{Exists, Expand, Read, Write, this};
}

void GltfNamedFiles::Refuse(const std::string& path, const std::string& why) {
  refusals_.emplace_back(path.substr(folder_.size()), why);
}

std::string GltfNamedFiles::Allowed(const std::string& path) {
  // The reader also tries the working folder; only the glTF file's own folder is meant.
  if (realFolder_.empty() || path.compare(0, folder_.size(), folder_) != 0) return {};
  const std::string name = path.substr(folder_.size());
  if (name.empty()) return {};
  if (name[0] == '/') {
    Refuse(path, "is named by an absolute path; only files beside the glTF file are read");
    return {};
  }
  const std::string real = RealPath(path);
  if (real.empty()) return {};
  if (real.compare(0, realFolder_.size(), realFolder_) != 0) {
    Refuse(path, "lies outside the glTF file's folder; only files beside it are read");
    return {};
  }
  // stat opens nothing, so a pipe cannot make it wait.
  struct stat st;
  if (::stat(real.c_str(), &st) != 0) return {};
  if (!S_ISREG(st.st_mode)) {
    Refuse(path, "is not an ordinary file");
    return {};
  }
  return real;
}

bool GltfNamedFiles::Exists(const std::string& path, void* self) {
  return !static_cast<GltfNamedFiles*>(self)->Allowed(path).empty();
}

// A name is a name: nothing in it is expanded (built on some systems, the library's own lookup
// runs the shell's word expansion over it, command substitution and all).
std::string GltfNamedFiles::Expand(const std::string& path, void*) { return path; }

bool GltfNamedFiles::Read(std::vector<unsigned char>* out, std::string* error,
                          const std::string& path, void* self) {
  GltfNamedFiles& files = *static_cast<GltfNamedFiles*>(self);
  auto fail = [&](const std::string& why) {
    files.Refuse(path, why);
    if (error) *error = why;
    return false;
  };
  // Looked at again: the file may have been replaced since it was found.
  const std::string real = files.Allowed(path);
  if (real.empty()) return fail("cannot be read");
  // Not blocking: should a pipe have taken the file's place meanwhile, opening it does not wait
  // for a writer, and fstat then tells.
  std::string openError;
  const int fd = OpenOrdinaryFile(real, openError, false);
  if (fd < 0) {
    const std::string_view notOrdinary = "not an ordinary file";
    if (openError.size() >= notOrdinary.size() &&
        openError.compare(openError.size() - notOrdinary.size(), notOrdinary.size(), notOrdinary) ==
            0)
      return fail("is not an ordinary file");
    return fail("cannot be opened: " + ErrorText(errno));
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("is not an ordinary file");
  }
  if (static_cast<unsigned long long>(st.st_size) > files.bytesLeft_) {
    ::close(fd);
    return fail("is larger than the " + std::to_string(MaxNamedFileBytes >> 20) +
                " MiB the files of one glTF file may hold together");
  }
  out->resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < out->size()) {
    const ssize_t n = ::read(fd, out->data() + got, out->size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int readError = errno;
      ::close(fd);
      return fail("cannot be read: " + ErrorText(readError));
    }
    if (n == 0) break;  // shorter now than it was: the size check of the reader tells
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  out->resize(got);
  files.bytesLeft_ -= got;
  return true;
}

bool GltfNamedFiles::Write(std::string* error, const std::string&,
                           const std::vector<unsigned char>&, void*) {
  if (error) *error = "reading a glTF file writes nothing";
  return false;
}

std::string GltfNamedFiles::RefusalIn(const std::string& complaint) const {
  for (const auto& [name, why] : refusals_)
    if (complaint.find(name) != std::string::npos)
      return "the file \"" + ShortText(name) + "\" it names " + why;
  return {};
}

}  // namespace kav
