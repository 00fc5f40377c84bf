// kavernis-cli stats IN.vhm [LISTING...]: the statistics listings of the Tools menu on stdout.
#include "cli/cli.h"
#include "model/stats.h"

namespace kav {
namespace {

// Listing names are checked before the model is read, so a misspelt one ends in a usage error
// without any output. Listings print in the order given, and one named twice prints twice.
int Stats(CliSession& s, const CliArgs& args) {
  std::vector<StatsListing> wanted;
  for (size_t i = 1; i < args.Positional.size(); ++i) {
    const StatsListingName* l = StatsListingNamed(args.Positional[i]);
    if (!l) return UsageError(s, "unknown listing '" + args.Positional[i] + "'");
    wanted.push_back(l->Listing);
  }
  if (wanted.empty())
    for (const StatsListingName& l : AllStatsListings()) wanted.push_back(l.Listing);
  if (!s.Load(args.Positional[0])) return ExitFailed;
  for (StatsListing listing : wanted)
    for (const std::string& line : StatsLines(s.TheModel, listing))
      std::fprintf(s.Out, "%s\n", line.c_str());
  return ExitOk;
}

std::string ListingsSummary() {
  std::string text = "print statistics listings (default: all):";
  std::string line;
  for (const StatsListingName& l : AllStatsListings()) {
    // The 1 is the blank before the name: after 45 characters a name of 4 still fits (50), one of
    // 5 (51) starts a new line. The empty test keeps a very long first name from producing a blank
    // line.
    if (!line.empty() && line.size() + 1 + l.CliName.size() > 50) {
      text += "\n" + line;
      line.clear();
    }
    line += (line.empty() ? "" : " ") + std::string(l.CliName);
  }
  return text + "\n" + line;
}

const CliRegistration registration{
    {"stats", {"IN.vhm", "[LISTING...]"}, {PartialOption()}, ListingsSummary(), Stats}};

}  // namespace
}  // namespace kav
