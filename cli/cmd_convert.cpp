// kavernis-cli convert IN.vhm OUT.vhm: read a model and write it back in the writer's layout.
#include "cli/cli.h"

namespace kav {
namespace {

int Convert(CliSession& s, CliArgs& args) {
  if (args.Words.size() != 2) return UsageError(s, "convert takes IN.vhm and OUT.vhm");
  for (const std::string& w : args.Words)
    if (w.size() > 1 && w[0] == '-') return UsageError(s, "unknown option '" + w + "'");
  if (!s.Load(args.Words[0])) return ExitFailed;
  return s.Write(args.Words[1]) ? ExitOk : ExitFailed;
}

const CliRegistration registration{
    {"convert", "convert IN.vhm OUT.vhm              read a model and write it anew", Convert}};

}  // namespace
}  // namespace kav
