// frmMain: the Tools menu entries that are not commands of the editor (they change no model
// or are no step), and the alias option of the Options menu.
#include "app/main_window.h"
#include "tools/model_tools.h"

namespace kav {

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
