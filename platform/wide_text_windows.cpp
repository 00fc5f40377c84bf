/*
 * Turns path bytes into UTF-16 and back, and system error codes into errno values. WideFromBytes
 * walks the bytes and asks Utf8Sequence at each position: a valid sequence is taken whole,
 * anything else as a single byte, so it has a result for every input. Utf8FromWide leaves the work
 * to the system. Nothing is kept between calls.
 */
#include "platform/wide_text_windows.h"

#include <windows.h>

#include <cerrno>

namespace kav {
namespace {

// The length of the UTF-8 sequence at s (1 to 4) and its code point; 0 when s does not begin
// one (a lone or overlong byte, a surrogate, beyond U+10FFFF).
size_t Utf8Sequence(std::string_view s, char32_t& point) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  // The high bits of the first byte give the length: 0xC3 >> 5 is 6, so 2 bytes. A continuation
  // byte (0x80 to 0xBF) fits no case and gives 0. The view must not be empty.
  size_t length = lead < 0x80         ? 1
                  : (lead >> 5) == 6  ? 2
                  : (lead >> 4) == 14 ? 3
                  : (lead >> 3) == 30 ? 4
                                      : 0;
  if (length == 0 || length > s.size()) return 0;
  // The mask drops the length bits. For C3 A9, 0xC3 & 0x1F is 3, and 3 << 6 | 0x29 is U+00E9.
  point = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    point = point << 6 | (byte(i) & 0x3F);
  }
  // The least code point that needs each length, indexed by length; C0 80 decodes to 0, below
  // 0x80, and is refused.
  static constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < Least[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::wstring WideFromBytes(std::string_view bytes) {
  std::wstring wide;
  wide.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    char32_t point = 0;
    if (size_t length = Utf8Sequence(bytes.substr(i), point)) {
      if (point >= 0x10000) {
        // UTF-16 needs a surrogate pair here: U+1F600 leaves 0xF600, which gives D83D and DE00.
        point -= 0x10000;
        wide += static_cast<wchar_t>(0xD800 + (point >> 10));
        wide += static_cast<wchar_t>(0xDC00 + (point & 0x3FF));
      } else {
        wide += static_cast<wchar_t>(point);
      }
      i += length;
      continue;
    }
    wchar_t ansi = L'?';
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data() + i, 1, &ansi, 1) != 1)
      ansi = static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));  // as Latin-1
    wide += ansi;
    ++i;
  }
  return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) return {};
  // The first call only measures. The length is passed explicitly, so no closing zero is counted.
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0)
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), size,
                        nullptr, nullptr);
  return out;
}

// Call it directly after the failed call, before another one replaces the last error.
int ErrnoFromLastError() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_CURRENT_DIRECTORY:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
      return EINVAL;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
      return ENOTSUP;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    default:
      return EIO;
  }
}

}  // namespace kav
