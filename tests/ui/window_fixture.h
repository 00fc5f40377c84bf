#pragma once
// A real main window whose dialogs answer from a script, in a folder of its own.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "tests/support/choosers_fake.h"
#include "tests/support/fakes.h"

namespace kav::test {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  std::string operator/(const std::string& file) const { return path_ + "/" + file; }
  const std::string& Path() const { return path_; }
  std::vector<std::string> Files() const;

 private:
  std::string path_;
};

std::string Slurp(const std::string& path);
void Spit(const std::string& path, const std::string& text);

// The radio button of an option group (the buttons share the group's object name) whose
// "index" property is index, or null.
QRadioButton* Option(QWidget* root, const char* name, int index);

// A window with the scripted Ui and its own program folder (with an empty alias folder, as
// next to an installed program), but the real choosers, mirror dialog and file viewer: for
// tests that drive the window's own dialogs.
MainWindowOptions PlainWindowOptions(ScriptedUi& ui, const TempFolder& programFolder);

// Answers the modal windows shown while it lives: `act` runs once for each showing, as soon as
// the window is up, however long it takes to come (a loaded machine may take seconds). `act`
// must close it; one still open after a minute fails the test and is closed. With `once`, only
// the first window is answered and later ones are left to others.
class ModalWatch {
 public:
  explicit ModalWatch(std::function<void(QWidget*)> act, bool once = false);
  ~ModalWatch();
  ModalWatch(const ModalWatch&) = delete;
  ModalWatch& operator=(const ModalWatch&) = delete;

 private:
  void Poll();
  std::function<void(QWidget*)> act_;
  bool once_, acted_ = false;
  QTimer timer_;
  QPointer<QWidget> answered_;  // the showing last answered, while it is still up
  int waits_ = 0;
};

// Runs `act` on the first modal window shown from now on, which must be a `Dialog` with the
// given object name (any name if null); `act` must close it. `acted` tells it ran.
template <typename Dialog>
std::unique_ptr<ModalWatch> WhenModal(const char* objectName, std::function<void(Dialog*)> act,
                                      bool& acted) {
  acted = false;
  return std::make_unique<ModalWatch>(
      [objectName, act, &acted](QWidget* modal) {
        auto* dialog = qobject_cast<Dialog*>(modal);
        if (!dialog || (objectName && modal->objectName() != QLatin1String(objectName))) {
          ADD_FAILURE() << "unexpected modal window " << modal->metaObject()->className() << " "
                        << modal->objectName().toStdString();
          modal->close();
          return;
        }
        acted = true;
        act(dialog);
      },
      true);
}

inline const std::string kExample = KAV_FIXTURES "/worked_example.vhm";

class WindowTest : public testing::Test {
 protected:
  ScriptedUi ui;
  ScriptedChoosers choosers;
  // The next answer of "Mirror Weights" (nullopt: Cancel) and how often it was asked.
  std::optional<MirrorOptions> mirrorAnswer;
  int mirrorAsked = 0;
  // The same for the method of "Auto-Assign Weights".
  std::optional<AutoAssignOptions> autoAssignAnswer;
  int autoAssignAsked = 0;
  TempFolder programFolder;
  std::vector<QUrl> openedUrls;
  bool urlOpens = true;  // whether a viewer takes the addresses handed to it
  std::unique_ptr<frmMain> window;

  void SetUp() override;
  // Runs before the window is built: the place to fill the program folder.
  virtual void SetUpFolder() {}
  void TearDown() override;
  void Start(const std::string& commandLine = "");
  QAction* Action(const char* name) const;
  void Trigger(const char* name);
  // Lets queued paints and layouts happen.
  static void Settle();
  std::string Title() const;
};

}  // namespace kav::test
