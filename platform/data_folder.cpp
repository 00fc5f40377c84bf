/*
 * Tries the program's own folder and then the shared one, takes the first that passes HoldsData,
 * and returns the program's own when neither does.
 */
#include "platform/data_folder.h"

#include "platform/files.h"
#include "platform/folder_listing.h"

namespace kav {
namespace {

bool HoldsData(const std::string& folder) {
  return FolderExists(folder + "/presets") || FolderExists(folder + "/alias") ||
         FileExists(folder + "/readme.html");
}

// share/kavernis beside the folder, joined with the folder's own separator ('\\' on Windows).
std::string SharedBeside(const std::string& folder) {
  const size_t slash = folder.find_last_of("/\\");
  // With no separator, or just one at the end, there is no sibling to name; the empty result makes
  // DataFolderFor skip the shared place.
  if (slash == std::string::npos || slash + 1 == folder.size()) return {};
  const char separator = folder[slash];
  // /opt/k/bin gives /opt/k/share/kavernis.
  return folder.substr(0, slash) + separator + "share" + separator + "kavernis";
}

}  // namespace

std::string DataFolderFor(const std::string& programFolder) {
  // An empty folder must not reach HoldsData, which would look for /presets at the root.
  if (programFolder.empty() || HoldsData(programFolder)) return programFolder;
  const std::string shared = SharedBeside(programFolder);
  if (!shared.empty() && HoldsData(shared)) return shared;
  return programFolder;
}

}  // namespace kav
