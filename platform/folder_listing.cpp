/*
 * Asks the file system afresh on each call whether a folder exists or which ordinary files it
 * holds; no state is kept between calls.
 */
#include "platform/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kav {

bool FolderExists(std::string_view path) {
  struct stat st;
  std::string p(path);
  return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ListFolderFiles(std::string_view folder, std::vector<std::string>& names, std::string& error) {
  names.clear();
  std::string path(folder);
  DIR* dir = ::opendir(path.c_str());
  if (!dir) {
    error = "cannot read folder \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  while (dirent* entry = ::readdir(dir)) {
    std::string full = path + "/" + entry->d_name;
    struct stat st;
    // stat follows links, so a link to an ordinary file is listed; subfolders, ".", ".." and
    // broken links drop out.
    if (::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return true;
}

}  // namespace kav
