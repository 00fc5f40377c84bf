#pragma once
// The menu bar built from a table of entries (object names, captions, shortcuts, marks and what
// each entry runs), and the marks and greying the window changes later.
#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <string>
#include <vector>

#include "editor/edit_history.h"

namespace kav {

enum MenuFlags { Plain = 0, Checked = 1, Checkable = 2, Disabled = 4 };

struct MenuEntry {
  enum class Kind { Menu, Submenu, EndSubmenu, Entry, Line };
  Kind What = Kind::Entry;
  std::string Name;
  std::string Caption;
  QList<QKeySequence> Keys;
  int Flags = Plain;
  // Runs on a click, with the entry itself (whose mark it may set).
  std::function<void(QAction*)> Run;
};

// A top-level menu; its entries follow until the next one.
MenuEntry TopMenu(std::string name, std::string caption);
// A submenu of the current menu; its entries follow until EndSubmenu.
MenuEntry Submenu(std::string name, std::string caption);
MenuEntry EndSubmenu();
MenuEntry Line(std::string name);
MenuEntry Entry(std::string name, std::string caption, QList<QKeySequence> keys, int flags,
                std::function<void(QAction*)> run);
inline MenuEntry Entry(std::string name, std::string caption, std::function<void()> run) {
  return Entry(std::move(name), std::move(caption), {}, Plain,
               [run = std::move(run)](QAction*) { run(); });
}

class MainMenus {
 public:
  // Adds every menu of the table to the bar; the bar's owner parents every entry.
  MainMenus(QMenuBar* bar, const std::vector<MenuEntry>& table);

  // The entry or submenu of that object name; nullptr when there is none.
  QAction* Entry(const char* name) const;
  QMenu* Menu(const char* name) const;
  bool IsChecked(const char* name) const { return Entry(name)->isChecked(); }
  void Check(const char* name, bool on) { Entry(name)->setChecked(on); }
  void Enable(const char* name, bool on) { Entry(name)->setEnabled(on); }

  // Of the camera entries only the current camera's (1-based, the View > Camera order) is marked.
  void MarkCamera(int16_t camera);
  // Wireframe or Solid is marked; Isolines and Cull Vertices only apply to a solid view.
  void MarkWireframe(bool wireframe);
  // Undo and Redo name the step they would take back or do again, and are greyed without one.
  void ShowHistory(const EditHistory& history);
  // The File entries that need an open model, and Revert, which needs it from a file.
  void EnableFileEntries(bool needModel, bool revert);

 private:
  QMenuBar* bar_;
  std::vector<QAction*> cameras_;
};

}  // namespace kav
