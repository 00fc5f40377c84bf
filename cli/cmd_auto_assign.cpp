// kavernis-cli auto-assign IN OUT [--mesh NAME]: Tools > "Auto-Assign Weights..." as a batch
// step, on the skin mesh unless a mesh is named.
#include "cli/cli_options.h"
#include "weights/auto_assign.h"

namespace kav {
namespace {

int AutoAssignCommand(CliSession& s, CliArgs& args) {
  CliOptions o;
  if (auto error = ParseCliOptions(args.Words, {}, {"--mesh"}, o)) return UsageError(s, *error);
  if (o.Positional.size() != 2) return UsageError(s, "auto-assign takes IN.vhm and OUT.vhm");
  if (!s.Load(o.Positional[0])) return ExitFailed;
  const Model& model = s.TheModel;
  int32_t mesh = model.SkinMesh;
  if (auto name = o.Value("--mesh")) {
    mesh = 0;
    for (int32_t m = 1; m <= model.MeshCount() && mesh == 0; ++m)
      if (model.Meshes[m].Name == *name) mesh = m;
    if (mesh == 0) {
      std::fprintf(s.Err, "kavernis-cli: the model has no mesh named \"%s\"\n", name->c_str());
      return ExitFailed;
    }
  } else if (!model.IsValidMesh(mesh)) {
    std::fprintf(s.Err, "kavernis-cli: the model has no skin mesh\n");
    return ExitFailed;
  }
  // The model file keeps bones only for the skin and the shadow skin; anything assigned on
  // another skin would be silently lost on writing.
  if (model.Meshes[mesh].IsSkin && mesh != model.SkinMesh && mesh != model.ShadowMesh) {
    std::fprintf(s.Err,
                 "kavernis-cli: mesh \"%s\" is neither the skin nor the shadow mesh; the model "
                 "file would not keep its assignments\n",
                 model.Meshes[mesh].Name.c_str());
    return ExitFailed;
  }
  ModelEdit edit(s.TheModel, "Auto-Assign Weights");
  if (AutoAssign(edit, s.Edit, s.Dialogs, mesh) != AutoAssignResult::Done) return ExitFailed;
  return s.Write(o.Positional[1]) ? ExitOk : ExitFailed;
}

const CliRegistration registration{
    {"auto-assign",
     "auto-assign IN.vhm OUT.vhm [--mesh NAME]\n"
     "                                       give unassigned vertices the nearest skin\n"
     "                                       bone (default: the skin mesh)",
     AutoAssignCommand}};

}  // namespace
}  // namespace kav
