#pragma once
// The editing state: which bone picking assigns, which mesh is edited and how it is shown,
// and how bone positions map into the skin mesh's own space.
#include <cstdint>

#include "model/model.h"

namespace kav {

// "Bones": every bone in a colour of its own, the mesh's materials not drawn.
inline constexpr int16_t ShadeModeBones = 3;
// The modes that draw the edited mesh's faces in assignment colours only ("Shaded", "Bones"):
// no texture cuts holes into them.
inline bool SurfaceWithoutMaterials(int16_t shadeMode) {
  return shadeMode == 1 || shadeMode == ShadeModeBones;
}

struct EditState {
  int16_t ActiveBone = 0;
  int16_t EditTarget = 0;  // 0 = the skin mesh is edited, 1 = the shadow mesh
  int16_t ShadeMode = 2;   // 0 = Normal, 1 = Shaded, 2 = Both, 3 = Bones
  Vec3 SkinOffset;         // minus the position of the instance that places the skin
  float SkinScale = 1.0f;  // 1 / the scale of that instance

  // The mesh index being edited: SkinMesh or ShadowMesh of the model.
  int16_t EditedMesh(const Model& model) const {
    return EditTarget == 0 ? model.SkinMesh : model.ShadowMesh;
  }
};

}  // namespace kav
