#pragma once
// The eight cameras: their start values, the matrices of the current one, and the three moves
// the navigation tools make.
#include "viewport/view_state.h"

namespace kav {

// The table of the eight cameras as every launch starts it.
List1<Camera> DefaultCameras();

// Loads the projection and modelview matrices of the current camera; nothing while it is 0.
// Leaves the modelview matrix current.
void SetupView(const ViewState& view, float aspectRatio);

// Moves of the current camera; none of them redraws.
void Rotate(ViewState& view, float a, float b);
void Pan(ViewState& view, float dx, float dy);
void Zoom(ViewState& view, float d);

// Whole wheel notches of a wheel delta (120 per notch), halves to even.
int32_t WheelNotches(int32_t delta);

}  // namespace kav
