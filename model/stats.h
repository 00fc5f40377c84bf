#pragma once
// The statistics listings of the Tools menu, as the lines they write to the Info Log.
#include <string>
#include <string_view>
#include <vector>

#include "model/model.h"

namespace kav {

enum class StatsListing {
  Meshes,
  Materials,
  Instances,
  Bones,
  MeshNames,
  MaterialNames,
  InstanceNames,
  BoneNames,
  TextureFilenames,
};

struct StatsListingName {
  StatsListing Listing;
  std::string_view CliName;   // the name kavernis-cli takes
  std::string_view MenuName;  // the entry of Tools > Statistics
  std::string_view Caption;   // its caption
  bool LineBefore = false;    // the menu has a separator line above the entry
};

// All nine, in the order of the Tools menu and of `kavernis-cli stats`: both are built from it.
const std::vector<StatsListingName>& AllStatsListings();
// The listing kavernis-cli calls so; nullptr for none.
const StatsListingName* StatsListingNamed(std::string_view cliName);

// The lines of one listing, starting with its empty line. Floats use decimalSeparator.
std::vector<std::string> StatsLines(const Model& model, StatsListing listing,
                                    char decimalSeparator = '.');

}  // namespace kav
