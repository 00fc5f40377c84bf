#pragma once
// The options the commands read: alias names and the two mirroring thresholds.
#include "weights/alias.h"
#include "weights/mirror_options.h"

namespace kav {

struct Settings {
  AliasSettings Aliases;    // Options > "Bone Alias Names"
  MirrorThresholds Mirror;  // Options > "Mirroring ... Threshold..."
  bool DedicatedMode = false;
};

}  // namespace kav
