#pragma once
// The words that name the camera in the view's top-left corner, as eight 80 x 16 luminance
// images drawn with the small built-in font below.
#include <cstdint>
#include <string_view>
#include <vector>

namespace kav {

inline constexpr int LabelWidth = 80, LabelHeight = 16, LabelCount = 8;
inline constexpr int LabelBytes = LabelWidth * LabelHeight;

// Image k shows LabelWord(k); camera c is labelled by image 8 - c.
std::string_view LabelWord(int image);

// All eight images one after the other (10,240 bytes), each bottom row first, 0 black and
// 255 white.
std::vector<uint8_t> BuildCameraLabels();

}  // namespace kav
