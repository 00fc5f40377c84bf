#pragma once
// Options that several commands of kavernis-cli share, declared once, and the alias table
// they work with.
#include <string>

#include "cli/cli.h"
#include "weights/alias.h"

namespace kav {

// --alias-dir DIR: where the alias files are.
CliOption AliasDirOption();
// --shadow: the shadow mesh is edited instead of the skin mesh.
CliOption ShadowOption(const std::string& help);

// The "alias" folder next to the program, as the window uses it.
std::string DefaultAliasFolder();

// Reads the alias files of the folder (--alias-dir, else the default) and applies those named
// like the skin and shadow mesh, as the window does after opening a model with "Bone Alias
// Names" on. A missing folder is told on stderr and leaves the table empty.
void LoadAndApplyAliases(CliSession& session, const CliArgs& args);

}  // namespace kav
