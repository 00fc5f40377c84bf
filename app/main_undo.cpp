// frmMain: taking back and doing again the changes of the model. The steps are kept by
// EditDone; the shortcuts live on the window so that they work whatever has the focus.
#include <QAction>
#include <QKeySequence>

#include "app/main_window.h"

namespace kav {

void frmMain::BuildUndoActions() {
  auto* undo = new QAction(QStringLiteral("Undo"), this);
  undo->setObjectName(QStringLiteral("actEditUndo"));
  undo->setShortcut(QKeySequence::Undo);
  connect(undo, &QAction::triggered, this, &frmMain::UndoCommand);
  addAction(undo);
  auto* redo = new QAction(QStringLiteral("Redo"), this);
  redo->setObjectName(QStringLiteral("actEditRedo"));
  redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence::Redo});
  connect(redo, &QAction::triggered, this, &frmMain::RedoCommand);
  addAction(redo);
}

void frmMain::UndoCommand() {
  std::string name = history_.UndoName();
  if (!history_.Undo()) return;
  report_->SetStatus("toolhelp", "Undone: " + name);
  panel_.ShowBoneCount();
  RenderFrame();
}

void frmMain::RedoCommand() {
  std::string name = history_.RedoName();
  if (!history_.Redo()) return;
  report_->SetStatus("toolhelp", "Redone: " + name);
  panel_.ShowBoneCount();
  RenderFrame();
}

}  // namespace kav
