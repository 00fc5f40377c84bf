#pragma once
// Pieces of a glTF file quoted in a message: at most a few dozen characters, whatever the file
// holds, so that a name of a megabyte does not become a message of a megabyte.
#include <string>
#include <string_view>

#include "model/latin1.h"

namespace kav {

inline constexpr size_t MaxQuotedCharacters = 40;

// The text (UTF-8 as glTF keeps it) as the program's single bytes where it can be, cut to
// MaxQuotedCharacters with "..." at the end; never cut inside a character.
inline std::string ShortText(std::string_view text) {
  const std::optional<std::string> latin = Utf8ToLatin1(text);
  const std::string out = latin.value_or(std::string(text));
  if (out.size() <= MaxQuotedCharacters) return out;
  size_t cut = MaxQuotedCharacters - 3;
  // Kept as UTF-8, a character of several bytes stays whole.
  while (!latin && cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
  return out.substr(0, cut) + "...";
}

}  // namespace kav
