#pragma once
// File-system services over plain byte paths. Paths written in model files use backslashes and
// were made on a case-insensitive system; LocateFile turns such a path into one that exists here.
#include <cstdint>
#include <string>
#include <string_view>

namespace kav {

// True when the path is not empty and names an existing ordinary file (not a folder).
bool FileExists(std::string_view path);

// The path as it exists on this system: backslashes become '/', and a component that is not
// found as written is matched without regard to ASCII letter case in its folder. Empty when
// no such ordinary file exists.
std::string LocateFile(std::string_view path);

bool IsReadOnlyFile(std::string_view path);

// Reads the whole file into out; false with a description in error when it cannot.
bool ReadWholeFile(std::string_view path, std::string& out, std::string& error);

}  // namespace kav
