/*
 * Chooses the folder to read data from: the program's own folder if it holds any of the known
 * items, else a shared folder beside it. If neither does, the program folder is returned
 * unchanged.
 */
#include "platform/data_folder.h"

#include <filesystem>
#include <system_error>

namespace kav {
namespace {

// One item is enough, and a query that fails counts as not found.
bool HoldsData(const std::filesystem::path& folder) {
  std::error_code ec;
  return std::filesystem::is_directory(folder / "presets", ec) ||
         std::filesystem::is_directory(folder / "alias", ec) ||
         std::filesystem::is_regular_file(folder / "readme.html", ec);
}

}  // namespace

std::string DataFolderFor(const std::string& programFolder) {
  if (programFolder.empty() || HoldsData(programFolder)) return programFolder;
  const std::filesystem::path program(programFolder);
  // For /opt/app/bin this gives /opt/app/share/kavernis.
  const std::filesystem::path shared = program.parent_path() / "share" / "kavernis";
  if (HoldsData(shared)) return shared.string();
  return programFolder;
}

}  // namespace kav
