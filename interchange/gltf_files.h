#pragma once
// The files a glTF file names (its buffers and pictures), read for the glTF reader. Only
// ordinary files inside the glTF file's own folder are read, once their links are followed;
// a pipe, a device or a folder is refused without being opened for long, so nothing blocks,
// and all the files of one glTF file together may hold at most MaxNamedFileBytes.
#include <tiny_gltf.h>

#include <cstddef>
#include <string>
#include <vector>

namespace kav {

inline constexpr size_t MaxNamedFileBytes = size_t{256} << 20;

class GltfNamedFiles {
 public:
  // gltfPath: the glTF file; the files it names are looked for in its folder.
  explicit GltfNamedFiles(const std::string& gltfPath);

  // The folder the reader is given, ending in '/'.
  const std::string& Folder() const { return folder_; }
  // Callbacks for the reader; valid while this object lives.
  tinygltf::FsCallbacks Callbacks();

  // Why a file the glTF names was refused, when the reader's complaint is about one; else empty.
  std::string RefusalIn(const std::string& complaint) const;

 private:
  static bool Exists(const std::string& path, void* self);
  static std::string Expand(const std::string& path, void* self);
  static bool Read(std::vector<unsigned char>* out, std::string* error, const std::string& path,
                   void* self);
  static bool Write(std::string* error, const std::string& path,
                    const std::vector<unsigned char>& bytes, void* self);

  // The path with its links followed when it names an ordinary file inside the folder; else
  // empty, with the refusal noted when the file is there but may not be read.
  std::string Allowed(const std::string& path);
  void Refuse(const std::string& path, const std::string& why);

  std::string folder_;      // as the reader joins it with a file's name
  std::string realFolder_;  // with its links followed, ending in '/'
  size_t bytesLeft_ = MaxNamedFileBytes;
  std::vector<std::pair<std::string, std::string>> refusals_;  // name in the glTF, why
};

}  // namespace kav
