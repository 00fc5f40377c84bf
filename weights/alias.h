#pragma once
// Bone alias files: per skin or shadow mesh, a display name for each bone, the bone it is drawn
// connected to, and its mirror partner. All files of the alias folder are read once; the ones
// named like the current skin or shadow mesh are applied to the bones while the "Bone Alias
// Names" option is on.
#include <string>
#include <string_view>
#include <vector>

#include "model/model.h"
#include "platform/list1.h"
#include "platform/reporter.h"
#include "platform/ui.h"

namespace kav {

struct AliasEntry {
  std::string BoneName;
  std::string Alias;
  std::string ParentName;  // empty = leave the bone's Parent as it is
  std::string MirrorName;  // empty = leave the bone's Mirror as it is
  float Value = 0;         // kept, read by nothing
  bool operator==(const AliasEntry&) const = default;
};

struct AliasFile {
  std::string Path;  // folder + "/" + file name
  std::string Name;  // the file name without ".alias"; meant to equal a mesh name
  List1<AliasEntry> Entries;
  int32_t EntryCount() const { return Entries.Count(); }
};

struct AliasTable {
  List1<AliasFile> Files;
  int32_t FileCount() const { return Files.Count(); }
  void Erase() { Files.Clear(); }
};

// The window's option "Bone Alias Names"; on at start.
struct AliasSettings {
  bool BoneAliasNames = true;
};

// The "alias" folder inside the program's folder.
std::string AliasFolderIn(std::string_view programFolder);

// Reads every "*.alias" file of the folder (extension in any letter case), in name order,
// appending to the table. Invalid lines are logged and skipped; a missing folder is told in
// a message box; any other failure shows "Runtime error in LoadAlias" and stops, keeping what
// was read. Shows the log at the end when lines are pending. False after a failure or when
// the folder is missing.
bool LoadAlias(AliasTable& table, std::string_view aliasFolder, Ui& ui, Reporter& report);

// The entries of one alias file's bytes, in line order. Every line that is not empty and does
// not hold exactly five ";"-separated fields is skipped; its 1-based number
// (empty lines count) is listed in invalidLines instead. Line ends are CR LF, CR or LF.
void ParseAliasText(std::string_view text, List1<AliasEntry>& entries,
                    std::vector<int32_t>& invalidLines);

// True when the table holds a file whose name equals the mesh name exactly.
bool HasAliasFileFor(const AliasTable& table, std::string_view meshName);

// Applies the files named like the skin mesh, then those named like the shadow mesh. Nothing is
// reset first. The caller refreshes the bone lists afterwards.
void ApplyAliases(Model& model, const AliasTable& table);
void ApplyAliasFile(Model& model, const AliasFile& file);

// Every bone loses its alias, parent and mirror partner.
void ClearAliases(Model& model);

// Options > "Bone Alias Names": toggles the option and applies or clears the aliases. The
// caller refreshes the bone lists and redraws.
void ToggleBoneAliasNames(AliasSettings& settings, Model& model, const AliasTable& table);

// The name the bone lists and the bone chooser show.
const std::string& BoneDisplayName(const Bone& bone, const AliasSettings& settings);

// The console's "alias" listing: the table, line by line.
std::vector<std::string> AliasListing(const AliasTable& table);

}  // namespace kav
