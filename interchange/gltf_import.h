#pragma once
// Assignments from the skin of a glTF 2.0 file: for each vertex the joint with the largest
// weight (on a tie the lower joint index) names the bone, by the joint node's name.
#include <cstdint>
#include <string>

#include "platform/reporter.h"
#include "platform/ui.h"
#include "weights/model_edit.h"

namespace kav {

enum class GltfMatch {
  ByIndex,     // glTF vertex i is mesh vertex i + 1 (files this program wrote)
  ByPosition,  // each mesh vertex takes the last glTF vertex within the match distance
};

// Reads the file and gives the mesh's vertices their bones through the edit. The glTF mesh
// read is the skinned one named like the model's mesh, else the first skinned one. A file that
// cannot be read, has no skinned mesh, has too few vertices for matching by index, or whose
// winning joints name a bone the model lacks changes nothing: a message box says why and the
// result is false. Mesh vertices that no glTF vertex matches keep their bone (logged).
bool ImportGltfWeights(ModelEdit& edit, int32_t mesh, const std::string& path, GltfMatch match,
                       Ui& ui, Reporter& report);

inline constexpr const char* GltfFileFilter =
    "glTF 2.0 (*.glb;*.gltf)|*.glb;*.gltf|Binary glTF (*.glb)|*.glb|glTF (*.gltf)|*.gltf";

}  // namespace kav
