/*
 * Checks the state, the controls, the size and the position of the main window right after
 * start-up, and how the words of the command line become the path of the model to open. The
 * StartUp tests run on the WindowTest fixture, which builds the window but does not start it, so
 * each calls Start first and then reads controls by object name and settings through State(). The
 * two CommandLine tests call the path functions without a window. The working directory belongs to
 * the whole process, so the tests that change it put it back.
 */
#include <QLineEdit>
#include <QListWidget>
#include <QOpenGLWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <filesystem>

#include "app/command_line.h"
#include "platform/version.h"
#include "tests/ui/window_fixture.h"

namespace kav::test {
namespace {

// Pairs each line's text with the number kept under Qt::UserRole. An item without such a number
// also reads as 0, because toInt() of an empty QVariant is 0.
std::vector<std::pair<std::string, int>> Lines(QListWidget* list) {
  std::vector<std::pair<std::string, int>> lines;
  for (int i = 0; i < list->count(); ++i)
    lines.emplace_back(list->item(i)->text().toStdString(),
                       list->item(i)->data(Qt::UserRole).toInt());
  return lines;
}

using StartUp = WindowTest;

TEST_F(StartUp, TheWindowStartsAsTheLoadHandlerLeavesIt) {
  Start();
  EXPECT_EQ(Title(), "KVRN " + ProgramVersionText());
  using L = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(Lines(window->findChild<QListWidget*>("lstSkinBones")), (L{{"NONE", 0}}));
  EXPECT_EQ(Lines(window->findChild<QListWidget*>("lstShadowBones")), (L{{"NONE", 0}}));
  EXPECT_EQ(Lines(window->findChild<QListWidget*>("lstAnimation")), (L{{"NONE", 0}}));
  // isHidden() tells whether the widget itself was hidden, while isVisible() would also be false
  // for a list whose panel is not shown.
  EXPECT_FALSE(window->findChild<QListWidget*>("lstSkinBones")->isHidden());
  EXPECT_TRUE(window->findChild<QListWidget*>("lstShadowBones")->isHidden());

  const AppState& s = window->State();
  EXPECT_TRUE(s.GLReady);
  EXPECT_EQ(s.View.CurrentCamera, 1);
  EXPECT_TRUE(Action("mnuViewCameraPerspective")->isChecked());
  EXPECT_EQ(s.View.ToolMode, 0);
  EXPECT_TRUE(Action("select")->isChecked());
  EXPECT_TRUE(Action("arcrot")->isEnabled());

  // Every setting at its start value.
  EXPECT_FALSE(s.View.ViewWireframe);
  EXPECT_TRUE(s.View.ViewGrid);
  EXPECT_TRUE(s.View.ViewTextures);
  EXPECT_TRUE(s.View.ViewLighting);
  EXPECT_FALSE(s.View.ViewBackfaces);
  EXPECT_FALSE(s.View.ViewIsolines);
  EXPECT_FALSE(s.View.ViewNormals);
  EXPECT_TRUE(s.View.ViewCullVertices);
  EXPECT_TRUE(s.Options.Aliases.BoneAliasNames);
  EXPECT_TRUE(s.View.OptionLineAA);
  EXPECT_TRUE(s.View.OptionFilterTextures);
  EXPECT_EQ(s.View.PointSize, 5);
  // 0.01 has no exact binary form, hence the comparison with a small tolerance; the 1.0 of
  // SkinScale is exact.
  EXPECT_FLOAT_EQ(s.Options.Mirror.Vertex, 0.01f);
  EXPECT_FLOAT_EQ(s.Options.Mirror.Bone, 0.01f);
  EXPECT_FALSE(s.Options.DedicatedMode);
  EXPECT_EQ(s.Edit.ShadeMode, 2);
  EXPECT_EQ(s.Edit.EditTarget, 0);
  EXPECT_EQ(s.Edit.SkinScale, 1.0f);
  EXPECT_EQ(s.View.ActiveTab, 0);
  EXPECT_FALSE(s.Doc.FileOpen);
  EXPECT_EQ(s.Doc.FileName, "");
  EXPECT_EQ(s.Doc.DialogPath, programFolder.Path());
  EXPECT_FALSE(s.AppExiting);
  EXPECT_FALSE(window->Report().LogPending());

  EXPECT_TRUE(window->findChild<QWidget*>("fraViewing")->isVisible());
  EXPECT_FALSE(window->findChild<QWidget*>("fraEditing")->isVisible());
  EXPECT_TRUE(Option(window.get(), "optShadow", 0)->isChecked());
  EXPECT_TRUE(Option(window.get(), "optMode", 2)->isChecked());
  EXPECT_EQ(window->findChild<QLabel*>("toolhelp")->text().toStdString(), "Ready...");
  EXPECT_EQ(window->findChild<QLabel*>("toolhelp")->toolTip().toStdString(), "Ready...");
  EXPECT_FALSE(window->findChild<QProgressBar*>("pgbProgress")->isVisible());
  // The text is already set while the line is hidden; the first StartProgress shows it until a
  // move replaces it.
  EXPECT_EQ(window->findChild<QLineEdit*>("txtProgress")->text().toStdString(), "100%");
  EXPECT_FALSE(window->Log().isVisible());
  EXPECT_GE(window->width(), 660);
  EXPECT_GE(window->height(), 508);
  EXPECT_TRUE(ui.Messages.empty());
}

TEST_F(StartUp, EveryControlExistsWithItsCaption) {
  Start();
  const std::pair<const char*, const char*> buttons[] = {
      {"cmdPlay", "Play"},
      {"cmdStop", "Stop"},
      {"cmdSelectSkinMesh", "Select Skin Mesh..."},
      {"cmdSelectShadowMesh", "Select Shadow Mesh..."},
      {"cmdUnAssign", "Unassign"},
      {"cmdReAssign", "Re-assign..."},
      {"cmdSwap", "Swap..."},
      {"cmdMirror", "Mirror..."},
      {"cmdLoadWeights", "Load..."},
      {"cmdSaveWeights", "Save..."}};
  for (auto [name, caption] : buttons) {
    auto* b = window->findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->text().toStdString(), caption);
  }
  // Radio buttons of one group share an object name, so Option() tells them apart by their index
  // property.
  EXPECT_EQ(Option(window.get(), "optShadow", 1)->text().toStdString(), "Shadow Mesh");
  EXPECT_EQ(Option(window.get(), "optMode", 0)->text().toStdString(), "Normal");
  EXPECT_EQ(Option(window.get(), "optMode", 1)->text().toStdString(), "Shaded");
  EXPECT_EQ(window->findChild<QLabel*>("labMisc")->text().toStdString(), "Active Bone:");
  EXPECT_EQ(window->findChild<QLabel*>("Label2")->text().toStdString(), "Animation:");
  auto* tab = window->findChild<QTabWidget*>("tabMain");
  ASSERT_EQ(tab->count(), 2);
  EXPECT_EQ(tab->tabText(0).toStdString(), "Viewing");
  EXPECT_EQ(tab->tabText(1).toStdString(), "Editing");
  for (const char* image : {"imgSelect", "imgArcrot", "imgPan1", "imgPan2", "imgZoom"}) {
    auto* label = window->findChild<QLabel*>(image);
    ASSERT_NE(label, nullptr) << image;
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(label->pixmap().size(), QSize(32, 32));
  }
  EXPECT_NE(window->findChild<QOpenGLWidget*>("picMain"), nullptr);
  EXPECT_NE(window->findChild<QStatusBar*>("stsMain"), nullptr);
  EXPECT_EQ(window->findChild<QLabel*>("progress")->width(), 200);
}

TEST(CommandLine, QuotesAreRemovedAndTheWordsJoinedIntoOnePath) {
  struct Case {
    std::vector<std::string> args;
    std::string path;
  };
  const Case cases[] = {
      {{}, ""},
      {{"/m/raptor.vhm"}, "/m/raptor.vhm"},
      {{"\"/my models/raptor.vhm\""}, "/my models/raptor.vhm"},  // a quoted argument
      {{"/my", "models/raptor.vhm"}, "/my models/raptor.vhm"},   // the same unquoted
      {{"/a.vhm", "/b.vhm"}, "/a.vhm /b.vhm"},
      {{"\"\""}, ""},
  };
  for (const Case& c : cases) {
    // The program's name comes first as in main, so a case without arguments still passes a count
    // of 1. The pointers reach into c.args, which outlives the call.
    std::vector<char*> argv{const_cast<char*>("kavernis")};
    for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
    EXPECT_EQ(CommandLinePath(static_cast<int>(argv.size()), argv.data()), c.path);
  }
}

TEST_F(StartUp, TheCommandLineFileOpensEvenWithABlankInItsPath) {
  TempFolder dir;
  std::string path = dir / "my raptor.vhm";
  // Only the model is copied, not its bitmap, which is what raises the warning checked below.
  Spit(path, Slurp(kExample));
  Start(path);
  EXPECT_TRUE(window->State().Doc.FileOpen);
  EXPECT_EQ(Title(), "KVRN " + ProgramVersionText() + " - [" + path + "]");
  // The texture of the example is missing: that warning brings the log up at the end.
  EXPECT_TRUE(window->Log().isVisible());
  EXPECT_NE(window->Log().Text().find("hide.bmp"), std::string::npos);
}

TEST_F(StartUp, ARelativeCommandLinePathShowsAsTheFullPath) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "models");
  const std::string path = dir / "models/raptor.vhm";
  Spit(path, Slurp(kExample));
  const std::filesystem::path before = std::filesystem::current_path();
  // The relative path has to be resolved during Start, so the change of directory covers that call
  // alone and is undone before dir is deleted.
  std::filesystem::current_path(dir.Path());
  Start("./models/raptor.vhm");
  std::filesystem::current_path(before);
  EXPECT_EQ(window->State().Doc.FileName, path);
  // The path for dialogs starts as the program folder and, once a model is open, holds that
  // model's path.
  EXPECT_EQ(window->State().Doc.DialogPath, path);
  EXPECT_EQ(Title(), "KVRN " + ProgramVersionText() + " - [" + path + "]");
}

TEST_F(StartUp, TheWindowIs660By508OutsideItsFrameAndCentred) {
  Start();
  const QRect frame = window->frameGeometry();
  EXPECT_EQ(frame.size(), QSize(660, 508));
  const QRect area = window->screen()->availableGeometry();
  // Centred in the part of the screen that panels leave free: an area of 800 x 600 at (0, 0) would
  // put the frame at (70, 46).
  EXPECT_EQ(frame.topLeft(),
            area.topLeft() + QPoint((area.width() - 660) / 2, (area.height() - 508) / 2));
  // Smaller is refused.
  window->resize(400, 300);
  Settle();
  EXPECT_EQ(window->frameGeometry().size(), QSize(660, 508));
}

TEST(CommandLine, OnlyRelativePathsAreMadeFull) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path("/usr/share");
  EXPECT_EQ(FullPath("a/b.vhm"), "/usr/share/a/b.vhm");
  EXPECT_EQ(FullPath("./a//./b.vhm"), "/usr/share/a/b.vhm");
  // Doubled slashes and single dots go, but ".." stays: dropping it with the part before it could
  // name another folder where that part is a symbolic link.
  EXPECT_EQ(FullPath("../b.vhm"), "/usr/share/../b.vhm");
  EXPECT_EQ(FullPath("/m/raptor.vhm"), "/m/raptor.vhm");
  // Empty stays empty and does not turn into the working directory, so no argument still means no
  // file.
  EXPECT_EQ(FullPath(""), "");
  std::filesystem::current_path(before);
}

TEST_F(StartUp, TwoFilesOnTheCommandLineAreTriedAsOnePath) {
  // The file named here exists, yet the joined text names none, and the message quotes it whole.
  Start(kExample + " " + kExample);
  EXPECT_FALSE(window->State().Doc.FileOpen);
  // Must hold before Messages[0] is read.
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text, "Cannot find file \"" + kExample + " " + kExample + "\".");
}

}  // namespace
}  // namespace kav::test
