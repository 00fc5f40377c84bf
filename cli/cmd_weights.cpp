// kavernis-cli weights-save and weights-load: one mesh's assignments to and from a .wif file.
#include "cli/cli.h"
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

struct WeightsArgs {
  std::vector<std::string> Files;
  bool Shadow = false;
  WeightsMode Mode = WeightsMode::ByIndex;
};

// Returns an empty text when the words are fine, else what is wrong.
std::string ParseWeightsArgs(const std::vector<std::string>& words, bool allowBy,
                             WeightsArgs& out) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w == "--shadow") {
      out.Shadow = true;
    } else if (allowBy && w == "--by") {
      if (i + 1 >= words.size()) return "--by needs index or position";
      const std::string& mode = words[++i];
      if (mode == "index")
        out.Mode = WeightsMode::ByIndex;
      else if (mode == "position")
        out.Mode = WeightsMode::ByPosition;
      else
        return "--by takes index or position, not '" + mode + "'";
    } else if (w.size() > 1 && w[0] == '-') {
      return "unknown option '" + w + "'";
    } else {
      out.Files.push_back(w);
    }
  }
  return {};
}

// The skin mesh, or the shadow mesh with --shadow; 0 after saying there is none.
int32_t EditedMesh(CliSession& s, bool shadow) {
  int32_t mesh = shadow ? s.TheModel.ShadowMesh : s.TheModel.SkinMesh;
  if (s.TheModel.IsValidMesh(mesh)) return mesh;
  std::fprintf(s.Err, "kavernis-cli: the model has no %s mesh\n", shadow ? "shadow" : "skin");
  return 0;
}

int WeightsSave(CliSession& s, CliArgs& args) {
  WeightsArgs w;
  std::string problem = ParseWeightsArgs(args.Words, false, w);
  if (!problem.empty()) return UsageError(s, problem);
  if (w.Files.size() != 2) return UsageError(s, "weights-save takes IN.vhm and OUT.wif");
  if (!s.Load(w.Files[0])) return ExitFailed;
  int32_t mesh = EditedMesh(s, w.Shadow);
  if (mesh == 0) return ExitFailed;
  return SaveWeights(w.Files[1], s.TheModel, mesh, s.Dialogs) ? ExitOk : ExitFailed;
}

int WeightsLoad(CliSession& s, CliArgs& args) {
  WeightsArgs w;
  std::string problem = ParseWeightsArgs(args.Words, true, w);
  if (!problem.empty()) return UsageError(s, problem);
  if (w.Files.size() != 3) return UsageError(s, "weights-load takes IN.vhm, IN.wif and OUT.vhm");
  if (!s.Load(w.Files[0])) return ExitFailed;
  int32_t mesh = EditedMesh(s, w.Shadow);
  if (mesh == 0) return ExitFailed;
  if (!FileExists(w.Files[1])) {
    s.Dialogs.MessageBox("File does not exist.", MsgIcon::Exclamation, MsgButtons::Ok);
    return ExitFailed;
  }
  FlagChoosers choosers(w.Mode);
  ModelEdit edit(s.TheModel, "Load Weights");
  if (!LoadWeights(edit, w.Files[1], mesh, s.Dialogs, s.Report, choosers)) return ExitFailed;
  return s.Write(w.Files[2]) ? ExitOk : ExitFailed;
}

const CliRegistration saveRegistration{
    {"weights-save",
     "weights-save IN.vhm OUT.wif [--shadow]\n"
     "                                       save the skin (or shadow) mesh's assignments",
     WeightsSave}};
const CliRegistration loadRegistration{
    {"weights-load",
     "weights-load IN.vhm IN.wif OUT.vhm [--by index|position] [--shadow]\n"
     "                                       load assignments into the skin (or shadow) mesh",
     WeightsLoad}};

}  // namespace
}  // namespace kav
