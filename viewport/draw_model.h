#pragma once
// Where the open model enters the frame: in the "Viewing" tab the skin mesh with its overlays,
// in the "Editing" tab the edited mesh with the assignment display.
#include "viewport/draw_scene.h"

namespace kav {

void DrawModel(const DrawScene& scene);

}  // namespace kav
