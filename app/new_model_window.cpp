/*
 * Runs the New dialog modally and decides afterwards whether it survives. Accepting or hiding it
 * both end exec(), and keep_ tells them apart: only a hidden dialog stays for the next Show. It is
 * destroyed after exec() returns, never from within its own OK handler, which is still using it.
 */
#include "app/new_model_window.h"

#include "app/frm_new.h"

namespace kav {

NewModelWindow::NewModelWindow(NewModelWindowServices services, QWidget* parent)
    : s_(std::move(services)), parent_(parent) {}

NewModelWindow::~NewModelWindow() = default;

void NewModelWindow::Show() {
  if (!dialog_) {
    dialog_ = std::make_unique<NewDialog>(s_.Dialogs, s_.DialogPath, s_.ProgramFolder, parent_);
    dialog_->OnOk = [this] { Ok(); };
  }
  keep_ = false;
  dialog_->exec();
  if (!keep_) dialog_.reset();
}

void NewModelWindow::Discard() { dialog_.reset(); }

void NewModelWindow::Ok() {
  dialog_->Logic().Ok(s_.TheModel, s_.Load, *this, s_.Choose, s_.UseAliases());
  s_.Redraw();
}

void NewModelWindow::CloseNewDialog() {
  keep_ = false;
  dialog_->accept();
}

void NewModelWindow::HideNewDialog() {
  keep_ = true;
  dialog_->hide();
}

}  // namespace kav
