/*
 * Runs the two glTF commands from question to result; each returns false at the first cancelled
 * dialog or failed step. Export settles a path and passes it to ExportGltf. Import settles the
 * mesh, an existing file and a matching mode, then goes through ImportGltfWeightsFile, which needs
 * no questions answered by the user. Both store the choice in dialogPath before the work starts,
 * so it is kept even when that work fails.
 */
#include "interchange/gltf_steps.h"

#include "interchange/gltf_export.h"
#include "model/strings.h"
#include "platform/files.h"

namespace kav {
namespace {

std::string Stem(const std::string& path) {
  std::string title = FileTitle(path);
  const size_t dot = title.rfind('.');
  // Only the last dot counts, and a leading one is part of the name: "boat.old.vhm" gives
  // "boat.old", ".vhm" stays whole.
  return dot == std::string::npos || dot == 0 ? title : title.substr(0, dot);
}

}  // namespace

bool ExportGltfAsking(const Model& model, const EditState& state, const std::string& modelPath,
                      std::string& dialogPath, Ui& ui, Reporter& report) {
  if (!model.IsValidMesh(model.SkinMesh)) {
    ui.MessageBox("There is no skin mesh to export.", MsgIcon::Exclamation, MsgButtons::Ok);
    return false;
  }
  const std::string suggested =
      (modelPath.empty() ? std::string("model") : Stem(modelPath)) + ".glb";
  std::optional<std::string> file =
      ui.SaveFileDialog("Export glTF", GltfExportFilter, dialogPath, suggested);
  if (!file) return false;
  std::string path = *file;
  // "A.GLB" is kept as it is; "ship.v2" becomes "ship.v2.glb".
  if (!EndsWithIgnoringCase(path, ".glb") && !EndsWithIgnoringCase(path, ".gltf")) path += ".glb";
  dialogPath = path;
  if (!ExportGltf(model, ExportOptionsFor(state, modelPath, true), path, ui, report)) return false;
  report.SetStatus("toolhelp", "Exported \"" + path + "\"");
  return true;
}

bool ImportGltfWeightsAsking(Editor& editor, std::string& dialogPath) {
  const int32_t mesh = editor.State().EditedMesh(editor.TheModel());
  if (!editor.TheModel().IsValidMesh(mesh)) return false;
  std::string path;
  while (true) {
    std::optional<std::string> file =
        editor.Dialogs().OpenFileDialog(StepNames::ImportGltfWeights, GltfFileFilter, dialogPath);
    if (!file) return false;
    // Stored before the check, so after a missing file the dialog starts from that choice.
    dialogPath = *file;
    if (FileExists(*file)) {
      path = *file;
      break;
    }
    editor.Dialogs().MessageBox("File does not exist.", MsgIcon::Exclamation, MsgButtons::Ok);
  }
  const WeightsMode mode =
      editor.Choose().ShowMatchChooser(std::string(StepNames::ImportGltfWeights));
  if (mode == WeightsMode::Cancel) return false;
  const GltfMatch match =
      mode == WeightsMode::ByPosition ? GltfMatch::ByPosition : GltfMatch::ByIndex;
  return ImportGltfWeightsFile(editor, mesh, path, match);
}

bool ImportGltfWeightsFile(Editor& editor, int32_t mesh, const std::string& path, GltfMatch match,
                           std::string_view byPosition) {
  const std::optional<std::vector<int16_t>> bones = ReadGltfWeights(
      editor.TheModel(), mesh, path, match, editor.Dialogs(), editor.Report(), byPosition);
  // An empty list still counts as read and is applied; only nullopt skips the command.
  return bones && ApplyImportedWeights(editor, mesh, *bones);
}

}  // namespace kav
