/*
 * Converts between byte strings and QString, with one pair of functions per encoding. A text must
 * go back through the partner of the function that read it, or its bytes may change. DisplayText
 * has no partner because it picks the encoding from the content.
 */
#include "app/text.h"

#include <QByteArray>
#include <QFile>
#include <QLocale>

namespace kav {
namespace {

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int follow = c < 0x80           ? 0
                 : (c >> 5) == 0x6  ? 1
                 : (c >> 4) == 0xE  ? 2
                 : (c >> 3) == 0x1E ? 3
                                    : -1;
    // Lead bytes 0xC0 and 0xC1 could only encode ASCII in two bytes, which UTF-8 forbids.
    if (follow < 0 || (follow == 1 && c < 0xC2)) return false;
    // A Latin-1 name ending in 0xE9 fails here: that byte announces two more, and none follow.
    if (follow > 0 && i + static_cast<size_t>(follow) >= s.size()) return false;
    for (int k = 1; k <= follow; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
    i += static_cast<size_t>(follow) + 1;
  }
  return true;
}

}  // namespace

QString Latin1(std::string_view bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Characters above U+00FF have no Latin-1 byte and do not survive.
std::string ToLatin1(const QString& text) {
  QByteArray b = text.toLatin1();
  return std::string(b.constData(), static_cast<size_t>(b.size()));
}

QString PathText(std::string_view path) {
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string PathBytes(const QString& path) {
  QByteArray b = QFile::encodeName(path);
  return std::string(b.constData(), static_cast<size_t>(b.size()));
}

QString DisplayText(std::string_view bytes) {
  if (IsValidUtf8(bytes))
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return Latin1(bytes);
}

char LocaleDecimalSeparator() {
  QString point = QLocale().decimalPoint();
  if (point.size() == 1 && point[0].unicode() < 0x80) return static_cast<char>(point[0].unicode());
  return '.';
}

}  // namespace kav
