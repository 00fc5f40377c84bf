// kavernis-cli auto-assign IN OUT [--mesh NAME]: Tools > "Auto-Assign Weights..." as a batch
// step, on the skin mesh unless a mesh is named.
#include "cli/cli.h"
#include "editor/commands.h"

namespace kav {
namespace {

int AutoAssignCommand(CliSession& s, const CliArgs& args) {
  if (!s.Load(args.Positional[0])) return ExitFailed;
  const Model& model = s.TheModel;
  int32_t mesh = 0;
  if (auto name = args.Value("--mesh"))
    mesh = s.MeshNamed(*name);
  else
    mesh = s.EditMesh(false);
  if (mesh == 0) return ExitFailed;
  // The model file keeps bones only for the skin and the shadow skin; anything assigned on
  // another skin would be silently lost on writing.
  if (model.Meshes[mesh].IsSkin && mesh != model.SkinMesh && mesh != model.ShadowMesh) {
    s.Fail("mesh \"" + model.Meshes[mesh].Name +
           "\" is neither the skin nor the shadow mesh; the model file would not keep its "
           "assignments");
    return ExitFailed;
  }
  if (AutoAssignMesh(s.Commands, mesh) != AutoAssignResult::Done) return ExitFailed;
  return s.Write(args.Positional[1]) ? ExitOk : ExitFailed;
}

const CliRegistration registration{
    {"auto-assign",
     {"IN.vhm", "OUT.vhm"},
     {{"--mesh", "NAME", ""}},
     "give unassigned vertices the nearest skin\nbone (default: the skin mesh)",
     AutoAssignCommand}};

}  // namespace
}  // namespace kav
