#pragma once
// Option reading shared by the weights commands of kavernis-cli: named options with a value,
// flags, and the alias table they work with.
#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "weights/alias.h"

namespace kav {

// Splits the words into positional arguments, flags and valued options. Returns an error text
// for an unknown option or a missing value, nullopt when all is well.
struct CliOptions {
  std::vector<std::string> Positional;
  std::vector<std::string> Flags;                           // as given, e.g. "--shadow"
  std::vector<std::pair<std::string, std::string>> Values;  // e.g. {"--mesh", "Raptor"}

  bool Has(const std::string& flag) const;
  std::optional<std::string> Value(const std::string& name) const;  // the last one given
};
std::optional<std::string> ParseCliOptions(const std::vector<std::string>& words,
                                           const std::vector<std::string>& flags,
                                           const std::vector<std::string>& valued, CliOptions& out);

// The "alias" folder next to the program, as the window uses it.
std::string DefaultAliasFolder();

// Reads the alias files of the folder (--alias-dir, else the default) and applies those named
// like the skin and shadow mesh, as the window does after opening a model with "Bone Alias
// Names" on. A missing folder is told on stderr and leaves the table empty.
void LoadAndApplyAliases(CliSession& session, const CliOptions& options, AliasTable& table);

}  // namespace kav
