/*
 * Settles the path a file is saved under. ChooseSaveFile loops over the dialog and completes each
 * choice with WithDefaultExtension before checking it, so the checks see the very name that is
 * returned. A refusal or a No starts over with the original arguments, not with the rejected
 * choice.
 */
#include "platform/save_dialog.h"

#include "platform/files.h"

namespace kav {

std::string WithDefaultExtension(const std::string& path, std::string_view extension) {
  const size_t slash = path.find_last_of("\\/");
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // The last dot of the whole path may lie in a folder name: in "v1.2/raptor" it is at 2, before
  // nameStart 5, so the extension is still added.
  const size_t dot = path.rfind('.');
  // A dot that only starts the name (a hidden file) is no extension.
  if (dot != std::string::npos && dot > nameStart) {
    if (dot + 1 < path.size()) return path;
    return path + std::string(extension);  // "raptor." ends in an empty extension
  }
  return path + "." + std::string(extension);
}

std::optional<std::string> ChooseSaveFile(Ui& ui, std::string_view title, std::string_view filter,
                                          std::string_view initialPath, std::string_view fileName,
                                          std::string_view extension) {
  for (;;) {
    std::optional<std::string> chosen = ui.SaveFileDialog(title, filter, initialPath, fileName);
    if (!chosen || chosen->empty()) return std::nullopt;
    const std::string path = WithDefaultExtension(*chosen, extension);
    if (FileExists(path) && IsReadOnlyFile(path)) {
      ShowReadOnlyRefusal(ui);
      continue;
    }
    // The two differ only when an extension was added, so a name the user gave in full is not
    // asked about here.
    if (path != *chosen && FileExists(path)) {
      const size_t slash = path.find_last_of("\\/");
      const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
      MsgAnswer answer =
          ui.MessageBox("\"" + name + "\" already exists.\nDo you want to replace it?",
                        MsgIcon::Exclamation, MsgButtons::YesNoCancel);
      if (answer == MsgAnswer::No) continue;
      if (answer != MsgAnswer::Yes) return std::nullopt;
    }
    return path;
  }
}

}  // namespace kav
