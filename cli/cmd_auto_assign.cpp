// kavernis-cli auto-assign IN OUT [--mesh NAME]: Tools > "Auto-Assign Weights..." as a batch
// step, on the skin mesh unless a mesh is named.
#include "cli/cli.h"
#include "editor/commands.h"

namespace kav {
namespace {

int AutoAssignCommand(CliSession& s, const CliArgs& args) {
  if (!s.Load(args.Positional[0])) return ExitFailed;
  const int32_t mesh = s.AssignedMesh(args);
  if (mesh == 0) return ExitFailed;
  if (AutoAssignMesh(s.Commands, mesh) != AutoAssignResult::Done) return ExitFailed;
  return s.Write(args.Positional[1]) ? ExitOk : ExitFailed;
}

const CliRegistration registration{
    {"auto-assign",
     {"IN.vhm", "OUT.vhm"},
     {{"--mesh", "NAME", ""}, PartialOption()},
     "give unassigned vertices the nearest skin\nbone (default: the skin mesh)",
     AutoAssignCommand}};

}  // namespace
}  // namespace kav
