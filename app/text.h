#pragma once
// Where bytes become Qt text. Model texts are single-byte and go through Latin-1 both ways so
// that every byte survives; paths go through the file system's own encoding.
#include <QString>
#include <string>
#include <string_view>

namespace kav {

QString Latin1(std::string_view bytes);
std::string ToLatin1(const QString& text);

QString PathText(std::string_view path);
std::string PathBytes(const QString& path);

// Text only shown to the user (message boxes, the log): read as UTF-8 when it is valid UTF-8,
// as paths of this system are, and as Latin-1 otherwise, as names in model files are.
QString DisplayText(std::string_view bytes);

// The user's decimal sign for floats written to the log; '.' when it is not one ASCII character.
char LocaleDecimalSeparator();

}  // namespace kav
