#include "cli/cli_options.h"

#include <algorithm>

#include "platform/program_folder.h"

namespace kav {

bool CliOptions::Has(const std::string& flag) const {
  return std::find(Flags.begin(), Flags.end(), flag) != Flags.end();
}

std::optional<std::string> CliOptions::Value(const std::string& name) const {
  std::optional<std::string> found;
  for (const auto& [key, value] : Values)
    if (key == name) found = value;
  return found;
}

std::optional<std::string> ParseCliOptions(const std::vector<std::string>& words,
                                           const std::vector<std::string>& flags,
                                           const std::vector<std::string>& valued,
                                           CliOptions& out) {
  auto known = [](const std::vector<std::string>& list, const std::string& w) {
    return std::find(list.begin(), list.end(), w) != list.end();
  };
  bool positionalOnly = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (positionalOnly || w.size() < 2 || w[0] != '-') {
      out.Positional.push_back(w);
    } else if (w == "--") {
      positionalOnly = true;
    } else if (known(flags, w)) {
      out.Flags.push_back(w);
    } else if (known(valued, w)) {
      if (i + 1 >= words.size()) return "option '" + w + "' needs a value";
      out.Values.emplace_back(w, words[++i]);
    } else {
      return "unknown option '" + w + "'";
    }
  }
  return std::nullopt;
}

std::string DefaultAliasFolder() { return AliasFolderIn(ProgramFolder()); }

void LoadAndApplyAliases(CliSession& session, const CliOptions& options, AliasTable& table) {
  LoadAlias(table, options.Value("--alias-dir").value_or(DefaultAliasFolder()), session.Dialogs,
            session.Report);
  ApplyAliases(session.TheModel, table);
}

}  // namespace kav
