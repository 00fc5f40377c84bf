#pragma once
// Paths as the bytes the file system holds. Qt reads file names as UTF-8 and puts U+FFFD in
// place of bytes that are not, so a Latin-1 name from an old asset disk does not survive the
// round trip through QString; these helpers get the bytes back where Qt hands over such a path.
#include <QString>
#include <optional>
#include <string>
#include <string_view>

class QMimeData;

namespace kav {

// The local path of a "file:" URL, percent-decoded byte by byte; nullopt for any other URL or
// a file on another host.
std::optional<std::string> FileUrlBytes(std::string_view url);

// The first file of a drop (later ones are ignored), nullopt when it is not a local file.
std::optional<std::string> FirstDroppedFile(const QMimeData& data);

// The bytes of a path chosen in a file dialog. A part that came back with U+FFFD is matched to
// the one entry of its folder that Qt shows the same way, or else, for the last part, to the
// name of `given` (the file the dialog was opened with).
std::string RawChosenPath(const QString& chosen, std::string_view given);

}  // namespace kav
