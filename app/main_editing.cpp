// frmMain: the buttons of the Editing panel. Each finished change of the model goes through
// one ModelEdit and on to EditDone.
#include "app/main_window.h"
#include "weights/mirror.h"
#include "weights/wif.h"

namespace kav {
namespace {

QPushButton* Find(QWidget* panel, const char* name) {
  return panel->findChild<QPushButton*>(name, Qt::FindDirectChildrenOnly);
}

}  // namespace

void frmMain::ConnectEditingButtons() {
  connect(Find(fraEditing_, "cmdSelectSkinMesh"), &QPushButton::clicked, this,
          [this] { panel_.OnSelectSkinMesh(); });
  connect(Find(fraEditing_, "cmdSelectShadowMesh"), &QPushButton::clicked, this,
          [this] { panel_.OnSelectShadowMesh(); });
  connect(Find(fraEditing_, "cmdUnAssign"), &QPushButton::clicked, this,
          [this] { panel_.OnUnassign(); });
  connect(Find(fraEditing_, "cmdReAssign"), &QPushButton::clicked, this,
          [this] { panel_.OnReassign(UseAliases()); });
  connect(Find(fraEditing_, "cmdSwap"), &QPushButton::clicked, this,
          [this] { panel_.OnSwap(UseAliases()); });
  connect(Find(fraEditing_, "cmdMirror"), &QPushButton::clicked, this, [this] { MirrorCommand(); });
  connect(Find(fraEditing_, "cmdSaveWeights"), &QPushButton::clicked, this,
          [this] { SaveWeightsCommand(); });
  connect(Find(fraEditing_, "cmdLoadWeights"), &QPushButton::clicked, this,
          [this] { LoadWeightsCommand(); });
}

void frmMain::MirrorCommand() {
  const int16_t mesh = state_.Edit.EditedMesh(state_.TheModel);
  if (!state_.TheModel.IsValidMesh(mesh)) return;
  std::optional<MirrorOptions> choice = askMirror_();
  if (choice) {
    MirrorRequest request;
    request.Mesh = mesh;
    request.Options = *choice;
    request.Thresholds = state_.Options.Mirror;
    request.BoneAliasNames = UseAliases();
    request.Aliases = &state_.Aliases;
    ModelEdit edit(state_.TheModel, "Mirror");
    MirrorWeights(edit, request, *report_, *ui_);
    if (edit.Changed()) EditDone(edit);
  }
  RenderFrame();
}

void frmMain::SaveWeightsCommand() {
  SaveWeightsButton(state_.TheModel, state_.Edit.EditedMesh(state_.TheModel), state_.Doc.DialogPath,
                    *ui_);
  RenderFrame();
}

void frmMain::LoadWeightsCommand() {
  ModelEdit edit(state_.TheModel, "Load Weights");
  LoadWeightsButton(edit, state_.Edit.EditedMesh(state_.TheModel), state_.Doc.DialogPath, *ui_,
                    *report_, *choosers_);
  if (edit.Changed()) EditDone(edit);
  RenderFrame();
}

}  // namespace kav
