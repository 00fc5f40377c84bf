// frmMain: the Tools menu's commands on the model and the editing options of the Options menu.
#include "app/main_window.h"
#include "editor/commands.h"
#include "tools/model_tools.h"

namespace kav {

void frmMain::AutoAssignCommand() {
  AutoAssignMesh(editor_, ChooseMesh(*choosers_, state_.TheModel, 0));
}

void frmMain::RegenerateNormalsCommand() {
  RegenerateMeshNormals(editor_, ChooseMesh(*choosers_, state_.TheModel, 0));
}

void frmMain::ReloadTexturesCommand() {
  // The new texture ids belong to the new texture table, so this change is not one to take
  // back: it is no command of the editor.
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
