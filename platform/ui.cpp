/*
 * Builds the texts of two fixed messages and shows them through Ui::MessageBox with only an Ok
 * button, so the answer is ignored.
 */
#include "platform/ui.h"

namespace kav {

void ReportRuntimeError(Ui& ui, std::string_view routine, std::string_view description) {
  std::string text = "Runtime error in ";
  text += routine;
  text += '\n';
  text += description;
  ui.MessageBox(text, MsgIcon::Critical, MsgButtons::Ok);
}

void ShowReadOnlyRefusal(Ui& ui) {
  ui.MessageBox("Can't overwrite file.\nFile is marked read only.", MsgIcon::Exclamation,
                MsgButtons::Ok);
}

}  // namespace kav
