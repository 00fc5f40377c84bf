#pragma once
// File-system services over plain byte paths. Paths written in model files use backslashes and
// were made on a case-insensitive system; LocateFile turns such a path into one that exists here.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#if defined(_WIN32) && !defined(NAME_MAX)
// The longest name of a folder entry, in the units of the system's own path strings (UTF-16
// on Windows, where the C library does not say).
#define NAME_MAX 255
#endif

namespace kav {

// True when the path is not empty and names an existing ordinary file (not a folder).
bool FileExists(std::string_view path);

// The path as it exists on this system: backslashes become '/', and a component that is not
// found as written is matched without regard to ASCII letter case in its folder. Empty when
// no such ordinary file exists.
std::string LocateFile(std::string_view path);

bool IsReadOnlyFile(std::string_view path);

// True when both paths name one existing file (the same device and inode, links followed).
bool SameFile(std::string_view a, std::string_view b);

// Opens an ordinary file for reading without ever waiting: a pipe, a device or a folder is
// refused before anything is read from it (opening a pipe that no one writes to would block
// until someone does). The descriptor reads as usual (blocking); -1 with a description in
// error ("Cannot open file ...", "... not an ordinary file"). Without followLinks a path whose
// last part is a symbolic link is refused (where the system has them).
int OpenOrdinaryFile(const std::string& path, std::string& error, bool followLinks = true);

// The absolute path of an existing file or folder with every link followed; empty when some
// part of it does not exist. Its separators are '/' on every system.
std::string RealPath(const std::string& path);

// Where the last folder separator of path is ('/', on Windows '\\' too); npos for none.
size_t LastPathSeparator(std::string_view path);

// Reads the whole file into out, in one buffer of its size (larger only for a file that grows
// meanwhile or whose size the system does not give); false with a description in error.
bool ReadWholeFile(std::string_view path, std::string& out, std::string& error);

// Reads the file in pieces of a few hundred kilobytes and hands each to piece(text, offset),
// offset being where it begins in the file. Every piece but the last ends just after a line end
// (CR, LF or CR LF, never between the CR and the LF); a line longer than a piece makes the
// piece longer. started(size) is called first, with the size the file has when it is opened.
// False with a description in error when the file cannot be opened or read; what was handed
// before stays handed. Exceptions thrown by the callbacks pass through (the file is closed).
bool ReadFileInPieces(std::string_view path, const std::function<void(size_t)>& started,
                      const std::function<void(std::string_view, size_t)>& piece,
                      std::string& error);

}  // namespace kav
