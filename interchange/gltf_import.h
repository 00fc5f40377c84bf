#pragma once
// Assignments from the skin of a glTF 2.0 file: for each vertex the joint with the largest
// weight (on a tie the lower joint index) names the bone, by the joint node's name.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reporter.h"
#include "platform/ui.h"
#include "weights/model_edit.h"

namespace kav {

enum class GltfMatch {
  ByIndex,     // glTF vertex i is mesh vertex i + 1 (files this program wrote)
  ByPosition,  // each mesh vertex takes the last glTF vertex within the match distance
};

// Reads the file and gives the mesh's vertices their bones. The glTF mesh
// read is the skinned one named like the model's mesh, else the first skinned one. A file that
// cannot be read, has no skinned mesh, has more vertices than the mesh can give (its vertices
// and three per face), or whose winning joints name a bone the model lacks changes nothing: a
// message box says why and the result is false. By index, so does a file with fewer vertices
// than the mesh or one whose vertex i does not lie where mesh vertex i + 1 does (within the
// match distance): its vertices are in another order, and the message names the first such
// vertex and says to import by position, in the words byPosition (how this front end offers
// it). Mesh vertices that no glTF vertex matches by position keep their bone (logged).
// ReadGltfWeights gives the bones (one per mesh vertex, -1 where it keeps its bone; nullopt
// after the message), which the editor's ApplyImportedWeights makes one step; ImportGltfWeights
// reads and sets them through an edit at once.
std::optional<std::vector<int16_t>> ReadGltfWeights(
    const Model& model, int32_t mesh, const std::string& path, GltfMatch match, Ui& ui,
    Reporter& report, std::string_view byPosition = "\"Assign By Position\"");
bool ImportGltfWeights(ModelEdit& edit, int32_t mesh, const std::string& path, GltfMatch match,
                       Ui& ui, Reporter& report,
                       std::string_view byPosition = "\"Assign By Position\"");

inline constexpr const char* GltfFileFilter =
    "glTF 2.0 (*.glb;*.gltf)|*.glb;*.gltf|Binary glTF (*.glb)|*.glb|glTF (*.gltf)|*.gltf";

}  // namespace kav
