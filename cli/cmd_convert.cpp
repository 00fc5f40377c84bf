// kavernis-cli convert IN.vhm OUT.vhm: read a model and write it back in the writer's layout.
#include "cli/cli.h"

namespace kav {
namespace {

int Convert(CliSession& s, const CliArgs& args) {
  if (!s.Load(args.Positional[0])) return ExitFailed;
  return s.Write(args.Positional[1]) ? ExitOk : ExitFailed;
}

const CliRegistration registration{{"convert",
                                    {"IN.vhm", "OUT.vhm"},
                                    {PartialOption()},
                                    "read a model and write it anew",
                                    Convert}};

}  // namespace
}  // namespace kav
