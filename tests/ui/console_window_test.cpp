/*
 * Presses F11 in the view, lets the scripted Ui answer the command prompt, and compares what the
 * log gained. Ask does one such round; the last command and the dedicated mode stay in the window
 * between rounds, so the order of calls within a test matters.
 */
#include <QKeyEvent>
#include <QOpenGLWidget>

#include "tests/ui/window_fixture.h"

namespace kav::test {
namespace {

class ConsoleWindow : public WindowTest {
 protected:
  // The events go straight to the view, whatever has the focus, and are handled before sendEvent
  // returns, so Ask can read the log at once.
  void F11(Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* view = window->findChild<QOpenGLWidget*>("picMain");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F11, mods);
    QApplication::sendEvent(view, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F11, mods);
    QApplication::sendEvent(view, &release);
  }
  // Answers the prompt once and returns what the log gained.
  std::string Ask(std::optional<std::string> answer) {
    const std::string before = window->Log().Text();
    ui.Inputs = {std::move(answer)};
    F11();
    return window->Log().Text().substr(before.size());
  }
  static std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
  }
};

TEST_F(ConsoleWindow, F11AsksForACommandAndCamListsTheCurrentCamera) {
  Start();
  // The first word alone picks the command, in upper or lower case, and the listing begins with
  // the line as typed.
  EXPECT_EQ(Ask("CaM  and more"),
            Joined({"CaM  and more", "   10", "   -200", "   0", "   0", "   0", "   -2"}));
  EXPECT_EQ(ui.Prompts, std::vector<std::string>{"Command"});
  EXPECT_EQ(ui.InputPrompts, std::vector<std::string>{"Command:"});
  EXPECT_EQ(ui.Defaults, std::vector<std::string>{""});
  EXPECT_TRUE(window->Log().isVisible());
  // The listing follows the camera the user is on.
  window->SetCamera(3);
  EXPECT_EQ(Ask("cam"), Joined({"cam", "   0", "   180", "   0", "   0", "   0", "   1"}));
}

TEST_F(ConsoleWindow, EachNonEmptyCommandWritesItsLinesAndBringsUpTheLog) {
  Start();
  // The cases run in order on one window: the first nosleep turns the mode on and the next turns
  // it off. A leading space is not skipped, so " cam" is unknown.
  struct Case {
    const char* Answer;
    std::vector<std::string> Lines;
  } cases[] = {
      {" cam", {"Bad or unknown command..."}},
      {"frobnicate", {"Bad or unknown command..."}},
      {"nosleep", {"Dedicated mode."}},
      {"NOSLEEP again", {"Efficiency mode."}},
      {"alias", {"alias_num 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Answer);
    // Hidden each time, so that each command has to bring it up itself.
    window->Log().hide();
    EXPECT_EQ(Ask(c.Answer), Joined(c.Lines));
    EXPECT_TRUE(window->Log().isVisible());
    EXPECT_EQ(window->State().LastCommand, c.Answer);
  }
}

TEST_F(ConsoleWindow, NoSleepTogglesDedicatedMode) {
  Start();
  EXPECT_FALSE(window->State().Options.DedicatedMode);
  Ask("nosleep");
  EXPECT_TRUE(window->State().Options.DedicatedMode);
  Ask("nosleep");
  EXPECT_FALSE(window->State().Options.DedicatedMode);
}

TEST_F(ConsoleWindow, AnEmptyAnswerDoesNothingAndTheLastCommandStaysTheDefault) {
  Start();
  EXPECT_EQ(Ask(""), "");
  EXPECT_EQ(Ask(std::nullopt), "");
  EXPECT_FALSE(window->Log().isVisible()) << "an empty answer does not bring up the log";
  EXPECT_EQ(window->State().LastCommand, "");
  Ask("nosleep");
  window->Log().hide();
  EXPECT_EQ(Ask(std::nullopt), "");
  EXPECT_EQ(Ask(""), "");
  EXPECT_FALSE(window->Log().isVisible());
  EXPECT_TRUE(window->State().Options.DedicatedMode) << "Cancel runs nothing";
  Ask("cam");
  Ask(std::nullopt);
  // Seven prompts, each offering the last non-empty command before it: nosleep from the fourth on,
  // cam for the seventh.
  EXPECT_EQ(ui.Defaults,
            (std::vector<std::string>{"", "", "", "nosleep", "nosleep", "nosleep", "cam"}));
}

TEST_F(ConsoleWindow, F11WithCtrlHeldAsksNothing) {
  Start();
  QWidget* view = window->findChild<QOpenGLWidget*>("picMain");
  // Ctrl goes down as a key of its own first, which the F11 helper does not do.
  QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
  QApplication::sendEvent(view, &ctrl);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F11, Qt::ControlModifier);
  QApplication::sendEvent(view, &press);
  EXPECT_TRUE(ui.Prompts.empty());
  EXPECT_EQ(window->Log().Text(), "");
}

class ConsoleAliasWindow : public ConsoleWindow {
 protected:
  void SetUpFolder() override {
    Spit(programFolder / "alias/Body.alias",
         "Bip01 Spine;Spine;;;0\r\n\r\nBip01 L Arm;Left arm;Bip01 Spine;Bip01 R Arm;1\r\n");
  }
};

TEST_F(ConsoleAliasWindow, AliasListsEveryAliasFileAndItsBones) {
  Start();
  // The count comes first, then the one file: a rule of 32 dashes, its path, its name, and the
  // bones' own names rather than their aliases.
  EXPECT_EQ(Ask("Alias"),
            Joined({"alias_num 1", std::string(32, '-'), programFolder / "alias/Body.alias", "Body",
                    " Bip01 Spine", " Bip01 L Arm"}));
}

}  // namespace
}  // namespace kav::test
