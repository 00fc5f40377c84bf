/*
 * Supplies option declarations for the commands' tables and fills the session's alias table from
 * one folder. Applying it changes the session's model, so a command calls LoadAndApplyAliases
 * after Load and before using the bones.
 */
#include "cli/cli_options.h"

#include "platform/data_folder.h"
#include "platform/program_folder.h"

namespace kav {

CliOption AliasDirOption() {
  return {"--alias-dir", "DIR", "alias files (default: alias/\nnext to the program)"};
}

CliOption ShadowOption(const std::string& help) { return {"--shadow", "", help}; }

std::string DefaultAliasFolder() { return AliasFolderIn(DataFolderFor(ProgramFolder())); }

void LoadAndApplyAliases(CliSession& session, const CliArgs& args) {
  LoadAlias(session.Aliases, args.Value("--alias-dir").value_or(DefaultAliasFolder()),
            session.Dialogs, session.Report);
  ApplyAliases(session.TheModel, session.Aliases);
}

}  // namespace kav
