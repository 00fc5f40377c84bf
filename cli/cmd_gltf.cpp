// kavernis-cli export-gltf and import-weights: the creature to and from the glTF 2.0 files of
// general 3D packages.
#include "cli/cli.h"
#include "cli/cli_options.h"
#include "interchange/gltf_export.h"
#include "interchange/gltf_steps.h"
#include "platform/files.h"

namespace kav {
namespace {

int ExportGltfCommand(CliSession& s, const CliArgs& args) {
  const std::string& in = args.Positional[0];
  if (!s.Load(in)) return ExitFailed;
  // As in the window with Options > Bone Alias Names on: the alias files give the bones their
  // parents, and so the joints their hierarchy.
  if (!args.Has("--no-alias")) LoadAndApplyAliases(s, args);
  if (s.EditMesh(false) == 0) return ExitFailed;
  const GltfExportOptions options = ExportOptionsFor(s.Edit, in, !args.Has("--no-shadow"));
  return ExportGltf(s.TheModel, options, args.Positional[1], s.Dialogs, s.Report) ? ExitOk
                                                                                  : ExitFailed;
}

int ImportWeightsCommand(CliSession& s, const CliArgs& args) {
  if (!s.Load(args.Positional[0])) return ExitFailed;
  const int32_t mesh = s.AssignedMesh(args);
  if (mesh == 0) return ExitFailed;
  if (!FileExists(args.Positional[1])) {
    s.Dialogs.MessageBox("File does not exist.", MsgIcon::Exclamation, MsgButtons::Ok);
    return ExitFailed;
  }
  const GltfMatch match =
      args.Value("--by") == "position" ? GltfMatch::ByPosition : GltfMatch::ByIndex;
  if (!ImportGltfWeightsFile(s.Commands, mesh, args.Positional[1], match, "--by position"))
    return ExitFailed;
  return s.Write(args.Positional[2]) ? ExitOk : ExitFailed;
}

const CliRegistration exportRegistration{
    {"export-gltf",
     {"IN.vhm", "OUT.glb|OUT.gltf"},
     {{"--no-shadow", "", "leave the shadow skin out"},
      AliasDirOption(),
      {"--no-alias", "", "every bone under the root, not its\nalias file parent"},
      PartialOption()},
     "write the skin and shadow skin as glTF 2.0\n(textures inside a .glb, beside a .gltf)",
     ExportGltfCommand}};
const CliRegistration importRegistration{
    {"import-weights",
     {"IN.vhm", "IN.glb", "OUT.vhm"},
     {{"--by", "", "", {"index", "position"}}, {"--mesh", "NAME", ""}, PartialOption()},
     "assign each vertex the bone its strongest glTF\njoint names (default: the skin mesh, by "
     "index)",
     ImportWeightsCommand}};

}  // namespace
}  // namespace kav
