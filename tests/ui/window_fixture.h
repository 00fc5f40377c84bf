#pragma once
// A real main window whose dialogs answer from a script, in a folder of its own.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QUrl>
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

// A window with the scripted Ui and its own program folder (with an empty alias folder, as
// next to an installed program), but the real choosers, mirror dialog and file viewer: for
// tests that drive the window's own dialogs.
MainWindowOptions PlainWindowOptions(ScriptedUi& ui, const TempFolder& programFolder);

inline const std::string kExample = KAV_FIXTURES "/worked_example.vhm";

class WindowTest : public testing::Test {
 protected:
  ScriptedUi ui;
  ScriptedChoosers choosers;
  // The next answer of "Mirror Weights" (nullopt: Cancel) and how often it was asked.
  std::optional<MirrorOptions> mirrorAnswer;
  int mirrorAsked = 0;
  TempFolder programFolder;
  std::vector<QUrl> openedUrls;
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
