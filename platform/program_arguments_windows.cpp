#include <windows.h>
// After windows.h, which it needs.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>

#include "platform/program_arguments.h"
#include "platform/wide_text_windows.h"

namespace kav {

ProgramArguments::ProgramArguments(int argc, char** argv) {
  int count = 0;
  if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int i = 0; i < count; ++i) values_.push_back(Utf8FromWide(wide[i]));
    LocalFree(wide);
  } else {
    values_.assign(argv, argv + argc);
  }
  for (std::string& v : values_) pointers_.push_back(v.data());
  pointers_.push_back(nullptr);
  // Text mode would turn each line feed into CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace kav
