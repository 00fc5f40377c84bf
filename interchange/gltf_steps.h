#pragma once
// The two glTF entries of the File menu: their file dialogs and questions, then the export, or
// the import, which reads the file here and hands the bones to the editor's command
// (ApplyImportedWeights), one undo step for the window and kavernis-cli alike.
#include <string>
#include <string_view>

#include "editor/commands.h"
#include "interchange/gltf_import.h"

namespace kav {

// File > "Export glTF...": the save dialog (starting at dialogPath, which follows the choice),
// then the skin and the shadow skin of the open model, with its bitmaps found beside
// modelPath. A name without .glb or .gltf gets .glb. True when a file was written.
bool ExportGltfAsking(const Model& model, const EditState& state, const std::string& modelPath,
                      std::string& dialogPath, Ui& ui, Reporter& report);

// File > "Import Weights from glTF...": the open dialog ("File does not exist." and the dialog
// again for a missing file), the by-index/by-position question, then the import into the edited
// mesh as one step. True when assignments were read.
bool ImportGltfWeightsAsking(Editor& editor, std::string& dialogPath);
// The import itself, after the questions: the file's bones into the mesh as one step (see
// ReadGltfWeights for byPosition). True when assignments were read.
bool ImportGltfWeightsFile(Editor& editor, int32_t mesh, const std::string& path, GltfMatch match,
                           std::string_view byPosition = "\"Assign By Position\"");

inline constexpr const char* GltfExportFilter =
    "Binary glTF (*.glb)|*.glb|glTF with textures beside it (*.gltf)|*.gltf";

}  // namespace kav
