// kavernis-cli stats IN.vhm [LISTING...]: the statistics listings of the Tools menu on stdout.
#include "cli/cli.h"
#include "model/stats.h"

namespace kav {
namespace {

int Stats(CliSession& s, CliArgs& args) {
  if (args.Words.empty()) return UsageError(s, "stats takes IN.vhm and optional listings");
  std::vector<StatsListing> wanted;
  for (size_t i = 1; i < args.Words.size(); ++i) {
    bool known = false;
    for (const StatsListingName& l : AllStatsListings())
      if (l.CliName == args.Words[i]) {
        wanted.push_back(l.Listing);
        known = true;
      }
    if (!known) return UsageError(s, "unknown listing '" + args.Words[i] + "'");
  }
  if (wanted.empty())
    for (const StatsListingName& l : AllStatsListings()) wanted.push_back(l.Listing);
  if (!s.Load(args.Words[0])) return ExitFailed;
  for (StatsListing listing : wanted)
    for (const std::string& line : StatsLines(s.TheModel, listing))
      std::fprintf(s.Out, "%s\n", line.c_str());
  return ExitOk;
}

const CliRegistration registration{
    {"stats",
     "stats IN.vhm [LISTING...]            print statistics listings: meshes materials instances\n"
     "                                       bones mesh-names material-names instance-names\n"
     "                                       bone-names texture-filenames (default: all nine)",
     Stats}};

}  // namespace
}  // namespace kav
