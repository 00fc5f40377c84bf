#pragma once
// The program's version, written as major.minor.revision without leading zeros.
#include <string>

namespace kav {

inline constexpr int ProgramVersionMajor = 0, ProgramVersionMinor = 2, ProgramVersionRevision = 7;

inline std::string ProgramVersionText() {
  return std::to_string(ProgramVersionMajor) + "." + std::to_string(ProgramVersionMinor) + "." +
         std::to_string(ProgramVersionRevision);
}

}  // namespace kav
