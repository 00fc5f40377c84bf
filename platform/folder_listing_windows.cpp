/*
 * Walks a folder with the Win32 find calls, gathers the names that are not folders, and sorts them
 * at the end because the system's order depends on the file system.
 */
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "platform/folder_listing.h"
#include "platform/wide_text_windows.h"

namespace kav {

bool FolderExists(std::string_view path) {
  struct stat st;
  return !path.empty() && ::_wstat64(WideFromBytes(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ListFolderFiles(std::string_view folder, std::vector<std::string>& names, std::string& error) {
  // Done before the search, so a failure leaves no old names behind.
  names.clear();
  const std::string path(folder);
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(WideFromBytes(path + "\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) {
    // Read before building the message, which might disturb the last error.
    const int failed = ErrnoFromLastError();
    error = "cannot read folder \"" + path + "\": " + std::strerror(failed);
    return false;
  }
  do {
    // This also drops the . and .. entries.
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      names.push_back(Utf8FromWide(found.cFileName));
  } while (FindNextFileW(find, &found));
  FindClose(find);
  std::sort(names.begin(), names.end());
  return true;
}

}  // namespace kav
