// kavernis-cli weights-save and weights-load: one mesh's assignments to and from a .wif file.
#include "cli/cli_options.h"
#include "platform/files.h"
#include "weights/choosers.h"
#include "weights/model_edit.h"
#include "weights/wif.h"

namespace kav {
namespace {

// The mode comes from --by; the tool offers no other choice.
class FlagChoosers : public Choosers {
 public:
  explicit FlagChoosers(WeightsMode mode) : mode_(mode) {}
  int32_t ShowBoneChooser(const std::vector<std::string>&, int32_t) override { return -1; }
  int32_t ShowMeshChooser(const std::vector<std::string>&, int32_t) override { return -1; }
  WeightsMode ShowWeightsChooser() override { return mode_; }

 private:
  WeightsMode mode_;
};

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
  FlagChoosers choosers(args.Value("--by") == "position" ? WeightsMode::ByPosition
                                                         : WeightsMode::ByIndex);
  ModelEdit edit(s.TheModel, "Load Weights");
  if (!LoadWeights(edit, args.Positional[1], mesh, s.Dialogs, s.Report, choosers))
    return ExitFailed;
  return s.Write(args.Positional[2]) ? ExitOk : ExitFailed;
}

const CliRegistration saveRegistration{{"weights-save",
                                        {"IN.vhm", "OUT.wif"},
                                        {ShadowOption("")},
                                        "save the skin (or shadow) mesh's assignments",
                                        WeightsSave}};
const CliRegistration loadRegistration{{"weights-load",
                                        {"IN.vhm", "IN.wif", "OUT.vhm"},
                                        {{"--by", "", "", {"index", "position"}}, ShadowOption("")},
                                        "load assignments into the skin (or shadow) mesh",
                                        WeightsLoad}};

}  // namespace
}  // namespace kav
