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
  std::string_view CliName;  // the name kavernis-cli takes
};

// All nine, in the order of the Tools menu and of `kavernis-cli stats`.
const std::vector<StatsListingName>& AllStatsListings();

// The lines of one listing, starting with its empty line. Floats use decimalSeparator.
std::vector<std::string> StatsLines(const Model& model, StatsListing listing,
                                    char decimalSeparator = '.');

}  // namespace kav
