#pragma once
// Writing a user's file whole or not at all. The new content goes to a temporary file in the
// target's folder, is flushed to the disk, and then takes the target's place by one rename, so
// that at every instant the target is either its old or its new complete content, whatever
// stops the program on the way (a full disk, a kill, a power cut once the folder is synced).
//
// - A symbolic link is followed to the file it names, and that file is replaced: the link stays.
// - The replaced file's mode (and owner, where this user may set it) are kept; a new file gets
//   the usual mode for new files (0666 less the umask).
// - A file with several hard links is replaced under the name written only: the other names
//   keep the previous content (a whole file), rather than sharing a half-written one.
// - A target that exists but is not an ordinary file (a device, a pipe) is written into
//   directly, as there is no file to replace.
// - A file marked read-only is refused.
// - On failure the target is untouched, the temporary file is removed, and error holds the
//   system's own description of what went wrong ("No space left on device").
// - A writer that is killed leaves its hidden temporary file beside the target; the next write
//   of that target removes it.
#include <string>
#include <string_view>

#include "platform/system_calls.h"

namespace kav {

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error,
                    SystemCalls& calls = ThisSystem());

// Copies `from` to `to` in the same way; the copy gets the mode (and owner) of `from`.
bool CopyWholeFile(const std::string& from, const std::string& to, std::string& error,
                   SystemCalls& calls = ThisSystem());

// The file a write of path replaces: path with its symbolic links followed; path itself when it
// is no link or a link cannot be followed.
std::string FileBehindLinks(const std::string& path, SystemCalls& calls = ThisSystem());

// Removes the file (a link itself, not what it names).
bool RemoveFile(const std::string& path, std::string& error, SystemCalls& calls = ThisSystem());

}  // namespace kav
