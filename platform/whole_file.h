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
#include <vector>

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

// Files that belong together (a .gltf and the pictures it names), written as one: each is
// written whole to its temporary file beside it by Add (as WriteWholeFile would, with the same
// refusals); only PutInPlace, once all are written, gives them their places by one rename
// each, in the order they were added, so the file added last (the one that names the others)
// changes last. Should a rename fail, the files already replaced get their previous content
// back (kept under a second, hidden name meanwhile) and those that were new are removed: the
// set is either all old or all new. On a file system without hard links nothing can be kept
// aside, and the message then names the files left with their new content. A set not put in
// place removes its temporary files.
class WholeFileSet {
 public:
  explicit WholeFileSet(SystemCalls& calls = ThisSystem()) : calls_(calls) {}
  ~WholeFileSet();
  WholeFileSet(const WholeFileSet&) = delete;
  WholeFileSet& operator=(const WholeFileSet&) = delete;

  bool Add(const std::string& path, std::string_view bytes, std::string& error);
  bool PutInPlace(std::string& error);

 private:
  struct Entry {
    std::string Path, Target;  // as given; with its links followed
    bool Existed = false;
    bool InPlace = false;   // a device or a pipe, written into when the set is put in place
    std::string Bytes;      // for those only
    std::string Temporary;  // the new content until it takes its place
    std::string Kept;       // the previous content's second name while the set changes
  };
  void TakeBack(size_t failed, std::string& error);
  void Discard();

  SystemCalls& calls_;
  std::vector<Entry> entries_;
};

// Removes the file (a link itself, not what it names).
bool RemoveFile(const std::string& path, std::string& error, SystemCalls& calls = ThisSystem());

}  // namespace kav
