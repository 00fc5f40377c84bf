// frmMain: the buttons of the Editing panel, and the one answer to every command's "model
// changed": the lists, the status count, the Edit menu and the view follow the model.
#include "app/main_window.h"

namespace kav {
namespace {

QPushButton* Find(QWidget* panel, const char* name) {
  return panel->findChild<QPushButton*>(name, Qt::FindDirectChildrenOnly);
}

}  // namespace

void frmMain::ConnectEditingButtons() {
  auto button = [this](const char* name, std::function<void()> run) {
    connect(Find(fraEditing_, name), &QPushButton::clicked, this, std::move(run));
  };
  button("cmdSelectSkinMesh", [this] { panel_.OnSelectSkinMesh(); });
  button("cmdSelectShadowMesh", [this] { panel_.OnSelectShadowMesh(); });
  button("cmdUnAssign", [this] { panel_.OnUnassign(); });
  button("cmdReAssign", [this] { panel_.OnReassign(UseAliases()); });
  button("cmdSwap", [this] { panel_.OnSwap(UseAliases()); });
  button("cmdMirror", [this] {
    if (state_.TheModel.IsValidMesh(state_.Edit.EditedMesh(state_.TheModel)))
      panel_.OnMirror(askMirror_());
  });
  button("cmdSaveWeights", [this] { panel_.OnSaveWeights(state_.Doc.DialogPath); });
  button("cmdLoadWeights", [this] { panel_.OnLoadWeights(state_.Doc.DialogPath); });
}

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
  panel_.ShowModelChange();
  UpdateEditMenu();
}

}  // namespace kav
