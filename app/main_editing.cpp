// frmMain: the one answer to every command's "model changed": the lists, the status count, the
// Edit menu and the view follow the model.
#include "app/main_window.h"

namespace kav {

void frmMain::RefreshBoneLists() { Editing().RefreshBoneLists(UseAliases()); }

void frmMain::ModelChanged(const ModelChange& change) {
  switch (change.Kind) {
    case ChangeKind::Done:
      editNames_.push_back(change.StepName);
      break;
    case ChangeKind::Undone:
      report_->SetStatus("toolhelp", "Undone: " + change.StepName);
      break;
    case ChangeKind::Redone:
      report_->SetStatus("toolhelp", "Redone: " + change.StepName);
      break;
    case ChangeKind::Unchanged:
      break;
  }
  Editing().ShowModelChange();
  menus_->ShowHistory(editor_.History());
}

}  // namespace kav
