#pragma once
// One colour per bone, so that the whole skeleton's assignment can be read at a glance: the "Bones"
// display, its render and the swatches of the bone lists all take their colours from here.
#include <cstdint>

#include "model/model.h"
#include "platform/list1.h"

namespace kav {

struct BoneRgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const BoneRgb&) const = default;
};

// What an unassigned vertex shows in every display.
inline constexpr BoneRgb UnassignedColor{0, 255, 0};

// A colour for each bone (1-based). Bones are taken in pairs of mirror partners (the alias
// partner, else the partner by position); each pair or single bone gets a hue of its own, spaced
// evenly over the circle without the hues near the unassigned green, and handed out so that
// neighbouring bones lie far apart. A pair shares its hue, the second side paler, so left and
// right read as related. Skin and shadow bones are coloured apart, each over the whole circle,
// so a shadow bone looks like the skin bone it stands for.
List1<BoneRgb> BonePalette(const Model& model);

}  // namespace kav
