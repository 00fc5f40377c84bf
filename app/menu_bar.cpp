/*
 * Turns a flat table of rows into Qt menus and later changes the marks, greying and captions of
 * what it made. The row builders only fill in a struct; the constructor walks the rows in order,
 * so a row's place in the table decides which menu it lands in. Afterwards the actions are found
 * again by object name, and their state lives in the actions themselves.
 */
#include "app/menu_bar.h"

namespace kav {
namespace {

QString Text(const std::string& s) { return QString::fromLatin1(s.data(), s.size()); }

}  // namespace

MenuEntry TopMenu(std::string name, std::string caption) {
  return {MenuEntry::Kind::Menu, std::move(name), std::move(caption), {}, Plain, {}};
}

MenuEntry Submenu(std::string name, std::string caption) {
  return {MenuEntry::Kind::Submenu, std::move(name), std::move(caption), {}, Plain, {}};
}

MenuEntry EndSubmenu() { return {MenuEntry::Kind::EndSubmenu, {}, {}, {}, Plain, {}}; }

MenuEntry Line(std::string name) {
  return {MenuEntry::Kind::Line, std::move(name), {}, {}, Plain, {}};
}

MenuEntry Entry(std::string name, std::string caption, QList<QKeySequence> keys, int flags,
                std::function<void(QAction*)> run) {
  return {MenuEntry::Kind::Entry, std::move(name), std::move(caption),
          std::move(keys),        flags,           std::move(run)};
}

MainMenus::MainMenus(QMenuBar* bar, const std::vector<MenuEntry>& table) : bar_(bar) {
  // `top` stays on the top-level menu while `current` is where entries go. Submenus hang on `top`,
  // so they nest one level deep, and the table must start with a top-level menu because both
  // pointers are null until then.
  QMenu* top = nullptr;
  QMenu* current = nullptr;
  for (const MenuEntry& e : table) {
    switch (e.What) {
      case MenuEntry::Kind::Menu:
        top = current = bar->addMenu(Text(e.Caption));
        current->setObjectName(Text(e.Name));
        // The menu's action carries the same name, so Entry() finds it too and a whole submenu can
        // be greyed by name.
        current->menuAction()->setObjectName(Text(e.Name));
        break;
      case MenuEntry::Kind::Submenu:
        current = top->addMenu(Text(e.Caption));
        current->setObjectName(Text(e.Name));
        current->menuAction()->setObjectName(Text(e.Name));
        break;
      case MenuEntry::Kind::EndSubmenu:
        current = top;
        break;
      case MenuEntry::Kind::Line:
        current->addSeparator()->setObjectName(Text(e.Name));
        break;
      case MenuEntry::Kind::Entry: {
        QAction* a = current->addAction(Text(e.Caption));
        a->setObjectName(Text(e.Name));
        if (!e.Keys.isEmpty()) a->setShortcuts(e.Keys);
        // Checkable has to come first, since Qt ignores setChecked on an action that is not. Flags
        // of 5 (Checked and Disabled) give a marked, greyed entry.
        if (e.Flags & (Checked | Checkable)) a->setCheckable(true);
        if (e.Flags & Checked) a->setChecked(true);
        if (e.Flags & Disabled) a->setEnabled(false);
        // Only `triggered` is connected, which setChecked does not emit, so marking an entry from
        // code never runs its command. Qt flips a checkable entry's mark before the signal, so the
        // handler sees the new state.
        if (e.Run) QObject::connect(a, &QAction::triggered, a, [a, run = e.Run] { run(a); });
        break;
      }
    }
  }
  // Separators are skipped so that positions in `cameras_` match the camera numbers.
  if (QMenu* camera = Menu("mnuViewCamera"))
    for (QAction* a : camera->actions())
      if (!a->isSeparator()) cameras_.push_back(a);
}

QAction* MainMenus::Entry(const char* name) const {
  return bar_->parentWidget()->findChild<QAction*>(name);
}

QMenu* MainMenus::Menu(const char* name) const { return bar_->findChild<QMenu*>(name); }

void MainMenus::MarkCamera(int16_t camera) {
  // Camera 1 marks cameras_[0]; a number outside the list clears every mark.
  for (size_t i = 0; i < cameras_.size(); ++i)
    cameras_[i]->setChecked(static_cast<int>(i) + 1 == camera);
}

void MainMenus::MarkWireframe(bool wireframe) {
  Check("mnuViewWire", wireframe);
  Check("mnuViewSolid", !wireframe);
  Enable("mnuViewIsolines", !wireframe);
  Enable("mnuViewCullVerts", !wireframe);
}

void MainMenus::ShowHistory(const EditHistory& h) {
  QAction* undo = Entry("mnuEditUndo");
  QAction* redo = Entry("mnuEditRedo");
  undo->setText(QString::fromLatin1(h.CanUndo() ? "&Undo " + h.UndoName() : "&Undo"));
  undo->setEnabled(h.CanUndo());
  redo->setText(QString::fromLatin1(h.CanRedo() ? "&Redo " + h.RedoName() : "&Redo"));
  redo->setEnabled(h.CanRedo());
}

void MainMenus::EnableFileEntries(bool needModel, bool revert) {
  for (const char* name :
       {"mnuFileSave", "mnuFileSaveAs", "mnuFileExportGltf", "mnuFileImportGltfWeights",
        "mnuFileLoadWeightsFromModel", "mnuFileClose"})
    Enable(name, needModel);
  Enable("mnuFileRevert", revert);
}

}  // namespace kav
