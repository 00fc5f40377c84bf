#pragma once
// The skin (and the shadow skin) as a glTF 2.0 file for general 3D packages.
//
// Axes: the model holds its positions in the view's frame (a file triple (X, Y, Z) is held as
// (X, Z, -Y)): +Y up and right-handed like glTF, but with the creature's front towards -Z (the
// Front camera looks along +Z). glTF wants the front towards +Z, so every position, normal and
// joint is turned half a turn about +Y: held (x, y, z) is written (-x, y, -z), and a file
// triple (X, Y, Z) comes out as (-X, Z, Y). The turn mirrors nothing: the creature's left
// stays its left (+X in the file seen from the front). One model unit is one glTF metre.
// Texture coordinates turn from the bitmap's bottom-left origin to glTF's top-left one
// (v becomes 1 - v); the PNG rows are written top row first to match.
//
// The meshes are written in the skin's own space: the bones are placed as the view draws them
// over the skin (offset and scale of the instance that places the skin), so the joints stand
// where the skin's vertices expect them.
#include <string>

#include "model/model.h"
#include "platform/reporter.h"
#include "platform/system_calls.h"
#include "platform/ui.h"
#include "weights/edit_state.h"

namespace kav {

inline constexpr const char* UnassignedJointName = "Unassigned";

// The half turn about +Y between the held frame and the file's, both ways; "0 - v" keeps a
// zero a plain zero.
inline Vec3 FacingPlusZ(const Vec3& v) { return Vec3{0.0f - v.x, v.y, 0.0f - v.z}; }

struct GltfExportOptions {
  bool Shadow = true;  // the shadow skin too, when the model has one
  Vec3 BoneOffset;     // a bone stands at (BoneOffset + Position) * BoneScale
  float BoneScale = 1.0f;
  std::string ModelPath;  // bitmaps not found as written are looked for in its folder
};

// The offset and scale the view uses for the bones of the current skin.
GltfExportOptions ExportOptionsFor(const EditState& edit, const std::string& modelPath,
                                   bool shadow);

// Writes a .glb (textures inside) or a .gltf (buffer inside as data, textures as PNG files
// beside it, named after the file). Bitmaps that cannot be found or decoded are logged and
// their material goes without a texture. Every file is written whole before any takes its
// place, the .gltf last: a failure leaves the previous files as they were. Failures show
// "Runtime error in ExportGltf"; true when the files were written.
bool ExportGltf(const Model& model, const GltfExportOptions& options, const std::string& path,
                Ui& ui, Reporter& report, SystemCalls& calls = ThisSystem());

}  // namespace kav
