#include "weights/bone_palette.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "weights/mirror_match.h"

namespace kav {
namespace {

BoneRgb FromHsv(double hue, double saturation, double value) {
  hue = std::fmod(hue, 360.0);
  if (hue < 0) hue += 360.0;
  const double c = value * saturation;
  const double x = c * (1 - std::fabs(std::fmod(hue / 60.0, 2.0) - 1));
  const double m = value - c;
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue / 60.0)) {
    case 0:
      r = c, g = x;
      break;
    case 1:
      r = x, g = c;
      break;
    case 2:
      g = c, b = x;
      break;
    case 3:
      g = x, b = c;
      break;
    case 4:
      r = x, b = c;
      break;
    default:
      r = c, b = x;
      break;
  }
  auto byte = [m](double v) { return static_cast<uint8_t>(std::lround((v + m) * 255.0)); };
  return {byte(r), byte(g), byte(b)};
}

// The colour of the k-th of count pairs: the hues outside the unassigned green (and the
// yellow-greens and cyan-greens that would be mistaken for it) are cut into count slots, and
// consecutive pairs take slots far apart (a step near the golden section of the circle), so
// that bones next to each other in the skeleton differ strongly. Slots next to each other
// differ in brightness as well.
BoneRgb PairColor(int32_t k, int32_t count, bool partner) {
  constexpr double GreenFrom = 85, GreenTo = 155, Span = 360.0 - (GreenTo - GreenFrom);
  int32_t step = std::max<int32_t>(1, static_cast<int32_t>(std::lround(count * 0.381966)));
  while (std::gcd(step, count) != 1) ++step;
  const int32_t slot = static_cast<int32_t>((static_cast<int64_t>(k) * step) % count);
  const double hue = GreenTo + Span * (slot + 0.5) / count;
  const double value = slot % 2 == 1 ? 0.72 : 0.95;
  // The partner on the other side: the same hue, paler and brighter.
  return partner ? FromHsv(hue, 0.45, 1.0) : FromHsv(hue, 0.85, value);
}

}  // namespace

List1<BoneRgb> BonePalette(const Model& model) {
  List1<BoneRgb> colors;
  colors.Resize(model.BoneCount());
  // The match names each source-side bone's partner; both sides of a pair need it here.
  List1<int16_t> byPosition =
      MatchMirrorBones(model, MirrorDirection::LeftToRight, DefaultMirrorThreshold);
  for (int32_t c = 1; c <= byPosition.Count(); ++c)
    if (const int16_t b = byPosition[c]; byPosition.IsValid(b) && byPosition[b] == 0)
      byPosition[b] = static_cast<int16_t>(c);
  auto partner = [&](int32_t b) -> int32_t {
    int32_t p = model.Bones[b].Mirror;
    if (!model.IsValidBone(p) && byPosition.IsValid(b)) p = byPosition[b];
    // Partners are bones of the same skeleton, other than the bone itself.
    if (!model.IsValidBone(p) || p == b || model.Bones[p].IsShadow != model.Bones[b].IsShadow)
      return 0;
    return p;
  };
  // A pair (or a single bone) per group, numbered per skeleton in bone order.
  List1<int32_t> group, partnerOf;
  group.Resize(model.BoneCount(), -1);
  partnerOf.Resize(model.BoneCount(), 0);
  int32_t groups[2] = {0, 0};
  for (int32_t b = 1; b <= model.BoneCount(); ++b) {
    if (group[b] >= 0) continue;
    group[b] = groups[model.Bones[b].IsShadow ? 1 : 0]++;
    if (const int32_t p = partner(b); p && group[p] < 0) {
      group[p] = group[b];
      partnerOf[p] = b;
    }
  }
  for (int32_t b = 1; b <= model.BoneCount(); ++b)
    colors[b] = PairColor(group[b], groups[model.Bones[b].IsShadow ? 1 : 0], partnerOf[b] != 0);
  return colors;
}

}  // namespace kav
