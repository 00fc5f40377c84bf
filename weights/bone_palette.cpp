#include "weights/bone_palette.h"

#include <algorithm>
#include <cmath>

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

// The hue of the k-th pair: golden-angle steps, stepping over the unassigned green (and the
// yellow-greens and cyan-greens that would be mistaken for it).
double PairHue(int32_t k) {
  constexpr double Golden = 137.50776405003785;
  constexpr double GreenFrom = 85, GreenTo = 155;
  // Spread over the hues that remain, then map back around the gap.
  const double span = 360.0 - (GreenTo - GreenFrom);
  double h = std::fmod(k * Golden * span / 360.0, span);
  return h < GreenFrom ? h : h + (GreenTo - GreenFrom);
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
  List1<char> done;
  done.Resize(model.BoneCount(), 0);
  int32_t pairs[2] = {0, 0};  // pairs coloured so far, per skeleton
  for (int32_t b = 1; b <= model.BoneCount(); ++b) {
    if (done[b]) continue;
    const bool shadow = model.Bones[b].IsShadow;
    const int32_t k = pairs[shadow ? 1 : 0]++;
    // Every third pair a little darker, so that hues that come close still differ in value.
    const double value = k % 3 == 2 ? 0.72 : 0.95;
    const double hue = PairHue(k);
    colors[b] = FromHsv(hue, 0.85, value);
    done[b] = 1;
    const int32_t p = partner(b);
    if (p && !done[p]) {
      colors[p] = FromHsv(hue + 12, 0.5, std::min(1.0, value + 0.05));
      done[p] = 1;
    }
  }
  return colors;
}

}  // namespace kav
