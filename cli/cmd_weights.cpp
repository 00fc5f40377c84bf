// kavernis-cli weights-save and weights-load: one mesh's assignments to and from a .wif file.
#include "cli/cli_options.h"
#include "editor/commands.h"
#include "platform/files.h"
#include "weights/wif.h"

namespace kav {
namespace {

int WeightsSave(CliSession& s, const CliArgs& args) {
  if (!s.Load(args.Positional[0])) return ExitFailed;
  int32_t mesh = s.EditMesh(args.Has("--shadow"));
  if (mesh == 0) return ExitFailed;
  return SaveWeights(args.Positional[1], s.TheModel, mesh, s.Dialogs) ? ExitOk : ExitFailed;
}

int WeightsLoad(CliSession& s, const CliArgs& args) {
  if (!s.Load(args.Positional[0])) return ExitFailed;
  int32_t mesh = s.EditMesh(args.Has("--shadow"));
  if (mesh == 0) return ExitFailed;
  if (!FileExists(args.Positional[1])) {
    s.Dialogs.MessageBox("File does not exist.", MsgIcon::Exclamation, MsgButtons::Ok);
    return ExitFailed;
  }
  s.Choose.Mode = args.Value("--by") == "position" ? WeightsMode::ByPosition : WeightsMode::ByIndex;
  if (!LoadWeightsFile(s.Commands, args.Positional[1])) return ExitFailed;
  return s.Write(args.Positional[2]) ? ExitOk : ExitFailed;
}

const CliRegistration saveRegistration{{"weights-save",
                                        {"IN.vhm", "OUT.wif"},
                                        {ShadowOption(""), PartialOption()},
                                        "save the skin (or shadow) mesh's assignments",
                                        WeightsSave}};
const CliRegistration loadRegistration{
    {"weights-load",
     {"IN.vhm", "IN.wif", "OUT.vhm"},
     {{"--by", "", "", {"index", "position"}}, ShadowOption(""), PartialOption()},
     "load assignments into the skin (or shadow) mesh",
     WeightsLoad}};

}  // namespace
}  // namespace kav
