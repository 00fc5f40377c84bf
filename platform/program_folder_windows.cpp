/*
 * Asks for the executable's full path, doubling the buffer until it fits, and cuts it at the last
 * separator.
 */
#include <windows.h>

#include <vector>

#include "platform/program_folder.h"
#include "platform/wide_text_windows.h"

namespace kav {

std::string ProgramFolder() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    // A path that does not fit is truncated and n equals the buffer size, so equality means
    // another try, with 520 after 260.
    if (n < buffer.size()) {
      std::wstring path(buffer.data(), n);
      const size_t slash = path.find_last_of(L"\\/");
      if (slash == std::wstring::npos) return {};
      // A drive's root keeps its separator ("C:\").
      return Utf8FromWide(path.substr(0, slash > 0 && path[slash - 1] == L':' ? slash + 1 : slash));
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace kav
