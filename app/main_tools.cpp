// frmMain: the Tools menu's commands on the model and the editing options of the Options menu.
#include "app/main_window.h"
#include "weights/auto_assign.h"
#include "tools/model_tools.h"

namespace kav {

void frmMain::AutoAssignCommand() {
  int32_t mesh = ChooseMesh(*choosers_, state_.TheModel, 0);
  ModelEdit edit(state_.TheModel, "Auto-Assign Weights");
  if (AutoAssign(edit, state_.Edit, *ui_, mesh) != AutoAssignResult::Done) return;
  if (edit.Changed()) EditDone(edit);
  RenderFrame();
}

void frmMain::RenameMeshCommand() {
  ModelEdit edit(state_.TheModel, "Rename Mesh");
  if (kav::RenameMeshCommand(edit, *choosers_, *ui_) && edit.Changed()) EditDone(edit);
}

void frmMain::RegenerateNormalsCommand() {
  ModelEdit edit(state_.TheModel, "Re-generate Normals");
  if (!kav::RegenerateNormalsCommand(edit, *choosers_)) return;
  if (edit.Changed()) EditDone(edit);
  RenderFrame();
}

void frmMain::ReloadTexturesCommand() {
  // The new texture ids belong to the new texture table, so this change is not one to take
  // back: it does not go on to EditDone.
  ModelEdit edit(state_.TheModel, "Reload Textures");
  ReloadTextures(edit, state_.Doc.FileName, *report_, textures_);
  RenderFrame();
}

void frmMain::BoneAliasNamesCommand(QAction* entry) {
  ToggleBoneAliasNames(state_.Options.Aliases, state_.TheModel, state_.Aliases);
  entry->setChecked(UseAliases());
  RefreshBoneLists();
  RenderFrame();
}

}  // namespace kav
