// kavernis-cli mirror IN OUT [...]: the "Mirror Weights" dialog as a batch step. The bone pairs
// found by position go to stderr as the log lines.
#include "cli/cli_options.h"
#include "editor/commands.h"
#include "model/strings.h"

namespace kav {
namespace {

int Mirror(CliSession& s, const CliArgs& args) {
  MirrorOptions options;
  options.Direction =
      args.Has("--right-to-left") ? MirrorDirection::RightToLeft : MirrorDirection::LeftToRight;
  options.KeepExisting = !args.Has("--no-keep");
  options.UnassignIfNoMatch = args.Has("--unassign");
  // In the dialog "Un-assign if no match found" can only be ticked once "Keep Existing
  // Weights" is not; a pipeline asking for both has misread what it does.
  if (options.UnassignIfNoMatch && !UnassignEnabled(options))
    return UsageError(s, "--unassign works only together with --no-keep");
  // The same rule as the Options menu: a value that is not above 0 gives the default.
  if (auto v = args.Value("--vertex-threshold")) s.Options.Mirror.Vertex = ThresholdFromAnswer(v);
  if (auto v = args.Value("--bone-threshold")) s.Options.Mirror.Bone = ThresholdFromAnswer(v);
  s.Options.Aliases.BoneAliasNames = !args.Has("--no-alias");

  if (!s.Load(args.Positional[0])) return ExitFailed;
  if (s.Options.Aliases.BoneAliasNames) LoadAndApplyAliases(s, args);
  if (s.EditMesh(args.Has("--shadow")) == 0) return ExitFailed;
  if (!MirrorEditedMesh(s.Commands, options)) return ExitFailed;
  return s.Write(args.Positional[1]) ? ExitOk : ExitFailed;
}

const CliRegistration registration{
    {"mirror",
     {"IN.vhm", "OUT.vhm"},
     {{"--right-to-left", "", "mirror the x > 0 half instead"},
      {"--no-keep", "", "replace existing assignments"},
      {"--unassign", "", "with --no-keep: unassign where\nthe mirror vertex gives no bone"},
      ShadowOption("mirror the shadow mesh"),
      {"--vertex-threshold", "X", "(default 0.01; 0 or less: 0.01)"},
      {"--bone-threshold", "X", "(default 0.01; 0 or less: 0.01)"},
      AliasDirOption(),
      {"--no-alias", "", "pair bones by position only"},
      PartialOption()},
     "mirror the left half's bones onto the right half",
     Mirror}};

}  // namespace
}  // namespace kav
