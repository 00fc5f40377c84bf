/*
 * Copies the arguments first and takes pointers afterwards, since a growing vector could move the
 * strings.
 */
#include "platform/program_arguments.h"

namespace kav {

ProgramArguments::ProgramArguments(int argc, char** argv) : values_(argv, argv + argc) {
  for (std::string& v : values_) pointers_.push_back(v.data());
  pointers_.push_back(nullptr);
}

}  // namespace kav
