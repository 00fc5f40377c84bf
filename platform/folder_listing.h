#pragma once
// Listing the ordinary files of one folder, for the folders next to the program.
#include <string>
#include <string_view>
#include <vector>

namespace kav {

bool FolderExists(std::string_view path);

// The names (not paths) of the ordinary files in the folder, sorted by their bytes so that
// every run sees them in the same order. False with a description in error when the folder
// cannot be read.
bool ListFolderFiles(std::string_view folder, std::vector<std::string>& names, std::string& error);

}  // namespace kav
