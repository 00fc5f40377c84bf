// kavernis-cli clean IN OUT [--shadow] [--islands N]: Tools > "Clean Up Assignments" as a batch
// step. What changed goes to stderr, one line per bone.
#include <charconv>

#include "cli/cli.h"
#include "cli/cli_options.h"
#include "editor/commands.h"

namespace kav {
namespace {

int Clean(CliSession& s, const CliArgs& args) {
  int32_t islands = DefaultIslandLimit;
  if (auto text = args.Value("--islands")) {
    const char* end = text->data() + text->size();
    auto [p, ec] = std::from_chars(text->data(), end, islands);
    if (ec != std::errc() || p != end || islands < 0)
      return UsageError(s, "--islands takes a vertex count, not '" + *text + "'");
  }
  if (!s.Load(args.Positional[0])) return ExitFailed;
  const int32_t mesh = s.EditMesh(args.Has("--shadow"));
  if (mesh == 0) return ExitFailed;
  if (!s.TheModel.Meshes[mesh].IsSkin) {
    s.Fail("the mesh is no skin");
    return ExitFailed;
  }
  CleanUpEditedMesh(s.Commands, islands);
  return s.Write(args.Positional[1]) ? ExitOk : ExitFailed;
}

const CliRegistration registration{
    {"clean",
     {"IN.vhm", "OUT.vhm"},
     {ShadowOption("clean the shadow mesh"),
      {"--islands", "N",
       "patches of fewer vertices inside one\nother bone take it (default " +
           std::to_string(DefaultIslandLimit) + "; 0: none)"},
      PartialOption()},
     "give disagreeing seam twins one bone and\nstray islands the bone around them",
     Clean}};

}  // namespace
}  // namespace kav
