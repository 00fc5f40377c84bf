// kavernis-cli weights-save and weights-load: one mesh's assignments to and from a .wif file.
#include <filesystem>
#include <fstream>

#include "cli/cli_options.h"
#include "editor/commands.h"
#include "platform/files.h"
#include "weights/wif.h"
#include "weights/wif_format.h"

namespace kav {
namespace {

// The records a weights file holds beside those its header counts; false when it is shorter
// than a header (the loader says what is wrong with it then).
bool RecordCounts(const std::string& path, int64_t& held, int64_t& counted) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size < WifHeaderSize) return false;
  std::ifstream in(path, std::ios::binary);
  unsigned char header[WifHeaderSize];
  if (!in.read(reinterpret_cast<char*>(header), WifHeaderSize)) return false;
  const int32_t count =
      static_cast<int32_t>(static_cast<uint32_t>(header[36]) | static_cast<uint32_t>(header[37]) << 8 |
                           static_cast<uint32_t>(header[38]) << 16 |
                           static_cast<uint32_t>(header[39]) << 24);
  held = static_cast<int64_t>((size - WifHeaderSize) / WifRecordSize);
  counted = count;
  return true;
}

int WeightsSave(CliSession& s, const CliArgs& args) {
  if (!s.Load(args.Positional[0])) return ExitFailed;
  // Picked after Load, and a result of 0 means there is no mesh to save, so no file is written.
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
  // A copy cut short would give only its first vertices their bones: refused, as a cut model
  // is, unless --partial.
  int64_t held = 0, counted = 0;
  if (!s.AcceptPartial && RecordCounts(args.Positional[1], held, counted) && held < counted) {
    s.Fail("'" + args.Positional[1] + "' ends after " + std::to_string(held) + " of " +
           std::to_string(counted) + " records; --partial goes on with what was read");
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
