// kavernis-cli reassign IN OUT --from BONE --to BONE [--shadow]: the panel's "Re-assign..." as a
// batch step, with the bone that would be active and the one the chooser would give named.
#include <charconv>

#include "cli/cli.h"
#include "cli/cli_options.h"
#include "editor/commands.h"
#include "weights/assign.h"

namespace kav {
namespace {

// A bone by its name; else by its number; "NONE" (as the bone list writes it) for unassigned
// vertices. -1 after saying there is no such bone.
int32_t BoneNamed(CliSession& s, const std::string& name) {
  for (int32_t b = 1; b <= s.TheModel.BoneCount(); ++b)
    if (s.TheModel.Bones[b].Name == name) return b;
  if (name == "NONE") return 0;
  int32_t index = 0;
  const char* end = name.data() + name.size();
  if (auto [p, ec] = std::from_chars(name.data(), end, index);
      ec == std::errc() && p == end && s.TheModel.IsValidBone(index))
    return index;
  s.Fail("the model has no bone \"" + name + "\"");
  return -1;
}

int Reassign(CliSession& s, const CliArgs& args) {
  if (!s.Load(args.Positional[0])) return ExitFailed;
  const int32_t from = BoneNamed(s, *args.Value("--from"));
  const int32_t to = BoneNamed(s, *args.Value("--to"));
  if (from < 0 || to < 0) return ExitFailed;
  if (to == 0) {
    s.Fail("--to takes a bone; to unassign, the window's \"Unassign\" does it");
    return ExitFailed;
  }
  const int32_t mesh = s.EditMesh(args.Has("--shadow"));
  if (mesh == 0) return ExitFailed;
  if (const std::string refusal = BoneKindRefusal(s.TheModel, mesh, to, false); !refusal.empty()) {
    s.Fail(refusal);
    return ExitFailed;
  }
  const int32_t before = CountBoneVertices(s.TheModel, s.Edit.EditedMesh(s.TheModel), from);
  s.Edit.ActiveBone = static_cast<int16_t>(from);
  if (!ReassignActiveBone(s.Commands, static_cast<int16_t>(to))) return ExitFailed;
  s.Report.LogLine("Re-assigned " + std::to_string(before) + " vertices.");
  return s.Write(args.Positional[1]) ? ExitOk : ExitFailed;
}

const CliRegistration registration{
    {"reassign",
     {"IN.vhm", "OUT.vhm"},
     {{"--from", "BONE", "bone name or number; NONE: the\nunassigned vertices", {}, true},
      {"--to", "BONE", "bone name or number", {}, true},
      ShadowOption("re-assign on the shadow mesh"),
      PartialOption()},
     "move every vertex of one bone to another",
     Reassign}};

}  // namespace
}  // namespace kav
