// kavernis-cli mirror IN OUT [...]: the "Mirror Weights" dialog as a batch step. The bone pairs
// found by position go to stderr as the log lines.
#include "cli/cli_options.h"
#include "model/strings.h"
#include "weights/mirror.h"

namespace kav {
namespace {

int Mirror(CliSession& s, CliArgs& args) {
  CliOptions o;
  if (auto error = ParseCliOptions(
          args.Words, {"--right-to-left", "--no-keep", "--unassign", "--shadow", "--no-alias"},
          {"--vertex-threshold", "--bone-threshold", "--alias-dir"}, o))
    return UsageError(s, *error);
  if (o.Positional.size() != 2) return UsageError(s, "mirror takes IN.vhm and OUT.vhm");
  MirrorRequest request;
  request.Options.Direction =
      o.Has("--right-to-left") ? MirrorDirection::RightToLeft : MirrorDirection::LeftToRight;
  request.Options.KeepExisting = !o.Has("--no-keep");
  request.Options.UnassignIfNoMatch = o.Has("--unassign");
  // In the dialog "Un-assign if no match found" can only be ticked once "Keep Existing
  // Weights" is not; a pipeline asking for both has misread what it does.
  if (request.Options.UnassignIfNoMatch && !UnassignEnabled(request.Options))
    return UsageError(s, "--unassign works only together with --no-keep");
  // The same rule as the Options menu: a value that is not above 0 gives the default.
  if (auto v = o.Value("--vertex-threshold")) request.Thresholds.Vertex = ThresholdFromAnswer(v);
  if (auto v = o.Value("--bone-threshold")) request.Thresholds.Bone = ThresholdFromAnswer(v);
  request.BoneAliasNames = !o.Has("--no-alias");

  if (!s.Load(o.Positional[0])) return ExitFailed;
  AliasTable aliases;
  if (request.BoneAliasNames) LoadAndApplyAliases(s, o, aliases);
  request.Aliases = &aliases;
  s.Edit.EditTarget = o.Has("--shadow") ? 1 : 0;
  request.Mesh = s.Edit.EditedMesh(s.TheModel);
  if (!s.TheModel.IsValidMesh(request.Mesh)) {
    std::fprintf(s.Err, "kavernis-cli: the model has no %s mesh to mirror\n",
                 o.Has("--shadow") ? "shadow" : "skin");
    return ExitFailed;
  }
  ModelEdit edit(s.TheModel, "Mirror Weights");
  if (!MirrorWeights(edit, request, s.Report, s.Dialogs)) return ExitFailed;
  return s.Write(o.Positional[1]) ? ExitOk : ExitFailed;
}

const CliRegistration registration{
    {"mirror",
     "mirror IN.vhm OUT.vhm [OPTIONS]      mirror the left half's bones onto the right half\n"
     "                                       --right-to-left  mirror the x > 0 half instead\n"
     "                                       --no-keep        replace existing assignments\n"
     "                                       --unassign       with --no-keep: unassign where\n"
     "                                                        the mirror vertex gives no bone\n"
     "                                       --shadow         mirror the shadow mesh\n"
     "                                       --vertex-threshold X, --bone-threshold X\n"
     "                                                        (default 0.01; 0 or less: 0.01)\n"
     "                                       --alias-dir DIR  alias files (default: alias/\n"
     "                                                        next to the program)\n"
     "                                       --no-alias       pair bones by position only",
     Mirror}};

}  // namespace
}  // namespace kav
