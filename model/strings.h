#pragma once
// Text routines of the model format. Texts are bytes; nothing here depends on the locale.
#include <string>
#include <string_view>

#include "model/model.h"

namespace kav {

// The longest leading decimal number of the text (sign, digits, period and digits, E or D
// exponent); 0 when the text does not begin with a number.
double ReadNumber(std::string_view text);
// The same, with the count of characters the number takes (0 when there is none).
double ReadNumber(std::string_view text, size_t& length);
// ReadNumber as a 32-bit float; throws FormatError when the number lies beyond the float range.
float ReadFloat(std::string_view text);

// Every space and tab removed that is not between double quotes; the quotes are kept.
std::string StripBlanks(std::string_view text);
void StripBlanksInto(std::string_view text, std::string& out);

// The text with every double quote removed.
std::string Unquote(std::string_view text);

// "(a,b,c)" read as the held vector (a, c, -b); throws FormatError when shorter than 2 chars
// or when a number lies beyond the float range.
Vec3 ParseVector(std::string_view text);
// "(u,v)" read unchanged; throws FormatError when shorter than 2 chars.
TexCoord ParseTexCoord(std::string_view text);

// Paths: '\' and '/' both separate folders.
std::string FolderOf(std::string_view path);     // up to and including the last separator
std::string FileTitle(std::string_view path);    // after the last separator
std::string ExtensionOf(std::string_view path);  // after the last period; whole path if none
std::string TrimAtNull(std::string_view text);

// A 32-bit float as the model format writes it: 7 significant digits, period, upper-case
// exponent with at least two digits, -0 as 0.
std::string NumberText(float value);
// Appends NumberText(value) to out without building a temporary string.
void AppendNumber(std::string& out, float value);
// Writes NumberText(value) at `at` and returns its end. The text is at most MaxNumberText
// characters, but the bytes up to at + NumberRoom may be overwritten on the way (whole words
// are copied), so the buffer must have that much room.
inline constexpr size_t MaxNumberText = 14, NumberRoom = 32;
char* WriteNumber(char* at, float value);

// A piece of input quoted in a message: in double quotes, and cut after limit characters with
// "..." when longer, so that a message stays a line whatever the file holds. Paths are cut only
// beyond the longest path of the system the model files were made on.
inline constexpr size_t QuotedInputLimit = 40, QuotedPathLimit = 260;
std::string QuoteForMessage(std::string_view text, size_t limit = QuotedInputLimit);

// Lower-cases ASCII letters only; other bytes stay as they are.
std::string LowerAscii(std::string_view text);
bool ContainsIgnoringCase(std::string_view text, std::string_view lowerNeedle);
// Whether text ends with suffix, ASCII letters compared without case ("RAPTOR.VHM", ".vhm"): the
// one test of a file name's extension.
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix);

// Thrown by the parsing routines; the loader adds the line number.
struct FormatError {
  std::string Description;
};

}  // namespace kav
