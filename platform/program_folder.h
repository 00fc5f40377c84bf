#pragma once
// Where the program file lies: presets/, alias/ and readme.html are looked up next to it.
#include <string>

namespace kav {

// The folder of the running program, without a trailing separator; empty when the system
// does not say.
std::string ProgramFolder();

}  // namespace kav
