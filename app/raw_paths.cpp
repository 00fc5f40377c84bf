/*
 * Recovers file system bytes from two places where Qt text may have lost them: dropped URLs and
 * paths chosen in a dialog. URLs are parsed and percent-decoded as plain bytes without passing
 * through QUrl's text, while a chosen path is rebuilt part by part by comparing the folder's real
 * entries with the shown name.
 */
#include "app/raw_paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QMimeData>
#include <QUrl>
#include <vector>

#include "app/text.h"
#include "model/strings.h"

namespace kav {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An escape needs two hex digits after the sign: "%E9" gives 14 * 16 + 9 = 233, one byte. A
// malformed or cut-off escape such as "%4" at the end is copied as it stands.
std::string PercentDecoded(std::string_view text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    int high = text[i] == '%' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
    int low = high >= 0 ? HexValue(text[i + 2]) : -1;
    if (low >= 0) {
      bytes += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

// lstat does not follow links, so a link whose target is gone still counts as existing.
bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// The entries of folder whose names Qt shows as shown.
std::vector<std::string> EntriesShownAs(const std::string& folder, const QString& shown) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
  if (!dir) return names;
  while (dirent* entry = ::readdir(dir))
    if (PathText(entry->d_name) == shown) names.emplace_back(entry->d_name);
  ::closedir(dir);
  return names;
}

}  // namespace

std::optional<std::string> FileUrlBytes(std::string_view url) {
  if (url.size() < 5 || LowerAscii(url.substr(0, 5)) != "file:") return std::nullopt;
  std::string_view rest = url.substr(5);
  // find gives npos for a missing sign, so the smaller result is the first one present, or the
  // whole text is kept. Cutting comes before decoding, so that "%23" in a name is not mistaken for
  // the start of a fragment.
  rest = rest.substr(0, std::min(rest.find('?'), rest.find('#')));
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    std::string host = LowerAscii(rest.substr(0, slash));
    if (!host.empty() && host != "localhost") return std::nullopt;
    rest.remove_prefix(slash);
  }
  if (rest.empty() || rest[0] != '/') return std::nullopt;
  return PercentDecoded(rest);
}

std::optional<std::string> FirstDroppedFile(const QMimeData& data) {
  // The URL list as sent, so that no byte of it has been read as UTF-8 yet.
  const QByteArray list = data.data(QStringLiteral("text/uri-list"));
  for (QByteArray line : list.split('\n')) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    // The first line that is neither blank nor a comment decides, even when it yields nullopt.
    return FileUrlBytes(std::string_view(line.constData(), static_cast<size_t>(line.size())));
  }
  const QList<QUrl> urls = data.urls();
  if (urls.isEmpty()) return std::nullopt;
  const QByteArray encoded = urls.first().toEncoded();
  return FileUrlBytes(std::string_view(encoded.constData(), static_cast<size_t>(encoded.size())));
}

std::string RawChosenPath(const QString& chosen, std::string_view given) {
  if (!chosen.contains(QChar::ReplacementCharacter)) return PathBytes(chosen);
  const QString givenTitle = PathText(FileTitle(given));
  const QStringList parts = chosen.split('/');
  std::string path;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    if (i > 0) path += '/';
    std::string bytes = PathBytes(part);
    // A name that really contains U+FFFD exists as encoded and is kept. Otherwise two entries
    // differing only in undecodable bytes look alike, so a match is taken only when it is the sole
    // one.
    if (part.contains(QChar::ReplacementCharacter) && !Exists(path + bytes)) {
      std::vector<std::string> matches = EntriesShownAs(path, part);
      if (matches.size() == 1)
        bytes = matches.front();
      else if (i + 1 == parts.size() && part == givenTitle)
        bytes = FileTitle(given);
    }
    // The real bytes go into the path before the next part is handled, since the next folder is
    // opened through them.
    path += bytes;
  }
  return path;
}

}  // namespace kav
