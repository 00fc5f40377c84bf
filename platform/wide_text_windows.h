#pragma once
// Paths cross the platform layer's boundary as bytes (std::string) and meet the system as
// UTF-16, through these two conversions (the Windows build only).
//
// Bytes to UTF-16: what forms UTF-8 is read as UTF-8 (paths from the command line, the program
// folder and folder listings are converted to UTF-8 when they enter); any other byte is a
// character of the system's ANSI code page, as the names written inside model files are single
// bytes of the system the models were made on. A name from a model that happens to form UTF-8
// (two or more accented letters in a row of the right kinds) is read as UTF-8: such names are
// far rarer than accented letters, which on their own never form UTF-8.
#include <string>
#include <string_view>

namespace kav {

std::wstring WideFromBytes(std::string_view bytes);
std::string Utf8FromWide(std::wstring_view wide);

// errno for the error GetLastError() gives now, so that messages read as on other systems.
int ErrnoFromLastError();

}  // namespace kav
