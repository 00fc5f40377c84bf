// kavernis-cli auto-assign IN OUT [--mesh NAME] [--method point|skeleton] [--all]
// [--alias-dir DIR] [--no-alias]: Tools > "Auto-Assign Weights..." as a batch step, on the
// skin mesh unless a mesh is named. The skeleton method takes bone parents and mirror
// partners from the alias files named like the skin and shadow mesh.
#include "cli/cli_options.h"
#include "editor/commands.h"

namespace kav {
namespace {

int AutoAssignCommand(CliSession& s, const CliArgs& args) {
  AutoAssignOptions options;
  options.Method = args.Value("--method").value_or("point") == "skeleton"
                       ? AutoAssignMethod::AlongSkeleton
                       : AutoAssignMethod::NearestBonePoint;
  options.AllVertices = args.Has("--all");
  s.Options.Aliases.BoneAliasNames = !args.Has("--no-alias");
  if (!s.Load(args.Positional[0])) return ExitFailed;
  // The nearest-point rule reads no alias, so a pipeline that uses it needs no alias folder.
  if (options.Method == AutoAssignMethod::AlongSkeleton && s.Options.Aliases.BoneAliasNames)
    LoadAndApplyAliases(s, args);
  const int32_t mesh = s.AssignedMesh(args);
  if (mesh == 0) return ExitFailed;
  if (AutoAssignMesh(s.Commands, mesh, options) != AutoAssignResult::Done) return ExitFailed;
  return s.Write(args.Positional[1]) ? ExitOk : ExitFailed;
}

const CliRegistration registration{
    {"auto-assign",
     {"IN.vhm", "OUT.vhm"},
     {{"--mesh", "NAME", ""},
      {"--method",
       "M",
       "point: nearest bone point (default)\nskeleton: along the skeleton",
       {"point", "skeleton"}},
      {"--all", "", "assign every vertex, not only\nunassigned ones"},
      AliasDirOption(),
      {"--no-alias", "", "skeleton: infer bone parents and\npair bones by position"},
      PartialOption()},
     "give vertices a bone by rule, unassigned\nones only unless --all (default: the skin\nmesh)",
     AutoAssignCommand}};

}  // namespace
}  // namespace kav
