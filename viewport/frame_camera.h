#pragma once
// Frame Model and Find Unassigned: the current camera moved (panned and zoomed, never turned)
// so that a set of points fills the view.
#include <cstdint>
#include <vector>

#include "model/model.h"
#include "viewport/view_state.h"

namespace kav {

// Frames the points that are numbers in the current camera, with a margin; minRadius keeps a
// single point from filling the view. False (the camera unchanged) when there is no current
// camera or no such point.
bool FrameCameraOn(ViewState& view, float aspectRatio, const std::vector<Vec3>& points,
                   float minRadius);

}  // namespace kav
