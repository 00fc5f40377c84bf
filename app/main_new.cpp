// frmMain: File > New through frmNew, and what the window does around a new model.
#include "app/frm_new.h"
#include "app/main_window.h"

namespace kav {

// Builds the dialog only when none is kept, so a hidden one comes back with its choices. The flag
// is cleared before exec() and read after it: only HideNewDialog, run meanwhile, keeps the dialog
// alive.
void frmMain::ShowNewDialog() {
  if (!newDialog_) {
    newDialog_ =
        std::make_unique<NewDialog>(*ui_, state_.Doc.DialogPath, state_.ProgramFolder, this);
    newDialog_->OnOk = [this] { NewDialogOk(); };
  }
  keepNewDialog_ = false;
  newDialog_->exec();
  if (!keepNewDialog_) newDialog_.reset();
}

void frmMain::NewDialogOk() {
  newDialog_->Logic().Ok(state_.TheModel, LoadServices{*report_, *ui_, textures_, selection_},
                         *this, *choosers_, UseAliases());
  RenderFrame();
}

void frmMain::NewModelOpened() {
  // A new model has no file behind it, so Revert stays grey while Save and Close become usable.
  state_.Doc.FileOpen = true;
  EnableFileEntries(true, false);
}

void frmMain::CloseNewDialog() {
  keepNewDialog_ = false;
  newDialog_->accept();
}

void frmMain::HideNewDialog() {
  keepNewDialog_ = true;
  newDialog_->hide();
}

}  // namespace kav
