#include "viewport/draw_model.h"

namespace kav {

void DrawModel(const Model&, const EditState&, const ViewState&) {
  // Intentionally empty until the mesh and assignment passes land.
}

}  // namespace kav
