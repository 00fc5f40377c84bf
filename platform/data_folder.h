#pragma once
// Where the program's data (presets/, alias/, readme.html) lies: beside the program, as in the
// build folder or a folder copied whole, else in ../share/kavernis as `cmake --install` lays
// it out (bin/ beside share/).
#include <string>

namespace kav {

// The folder of the data for a program in programFolder (no trailing separator). When neither
// place holds any of it, programFolder, so that messages name the folder the program is in.
std::string DataFolderFor(const std::string& programFolder);

}  // namespace kav
