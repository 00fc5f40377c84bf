#pragma once
// The file-save dialog as the model and the weights saving use it.
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui.h"

namespace kav {

// The path with "." + extension added when its file name has none ("raptor" becomes
// "raptor.vhm"; "raptor.v2" and "raptor.vhm" stay as they are).
std::string WithDefaultExtension(const std::string& path, std::string_view extension);

// Shows the save dialog until the user picks a file that may be written or cancels (nullopt).
// The chosen name gets the default extension when it has none. A file marked read-only is
// refused ("Can't overwrite file.") and the dialog shown again. When adding the extension names
// a file that exists, the dialog has not asked about it, so this asks whether to replace it:
// Yes takes it, No shows the dialog again, Cancel stops.
std::optional<std::string> ChooseSaveFile(Ui& ui, std::string_view title, std::string_view filter,
                                          std::string_view initialPath, std::string_view fileName,
                                          std::string_view extension);

}  // namespace kav
