/*
 * Sends single key events to the main window and compares the camera, tool and display flags with
 * what the key should change. Events go straight to a chosen widget, so results do not depend on
 * keyboard focus. Each test calls Start first; then Press and Release send the two halves of a
 * stroke, and Type sends both to the view. The halves are separate because a held Ctrl lasts from
 * one event to a later one. ExpectShown compares the state with the check marks, so updating one
 * without the other fails.
 */
#include <QKeyEvent>
#include <QOpenGLWidget>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <string_view>

#include "tests/ui/window_fixture.h"

namespace kav::test {
namespace {

// Entry i belongs to camera i + 1, since cameras count from 1: index 2, Front, is camera 3.
// ExpectShown relies on this order.
const char* const kCameraEntries[8] = {"mnuViewCameraPerspective", "mnuViewCameraOrthographic",
                                       "mnuViewCameraFront",       "mnuViewCameraBack",
                                       "mnuViewCameraLeft",        "mnuViewCameraRight",
                                       "mnuViewCameraTop",         "mnuViewCameraBottom"};
// Here the index is the tool mode itself, counted from 0: select is 0, pan is 2.
const char* const kToolButtons[4] = {"select", "arcrot", "pan", "zoom"};

class ViewKeys : public WindowTest {
 protected:
  QWidget* View() const { return window->findChild<QOpenGLWidget*>("picMain"); }
  void Press(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // sendEvent delivers before it returns and leaves the event with the caller, so one on the
    // stack will do and the state can be checked right after.
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(target, &press);
  }
  void Release(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(target, &release);
  }
  void Type(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    Press(View(), key, mods);
    Release(View(), key, mods);
  }
  const ViewState& View_() const { return window->State().View; }
  // The camera and tool the window shows: state, menu check marks and the pressed button.
  void ExpectShown(int16_t camera, int16_t tool) {
    EXPECT_EQ(View_().CurrentCamera, camera);
    // Going through the whole list also catches an old camera's mark that stayed on beside the new
    // one.
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(Action(kCameraEntries[i])->isChecked(), i + 1 == camera) << kCameraEntries[i];
    EXPECT_EQ(View_().ToolMode, tool);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(Action(kToolButtons[i])->isChecked(), i == tool) << kToolButtons[i];
  }
};

// The rows on child controls use C to catch a key that is handled twice, by the control and again
// by the window: from camera 1 a double step would end at 3 instead of 2, while a repeated T would
// still show 7.
TEST_F(ViewKeys, KeysChooseCamerasAndToolsByTheTable) {
  Start();
  struct Case {
    const char* Name;
    int16_t Camera, Tool;  // before the key
    int Key;
    Qt::KeyboardModifiers Mods;
    int16_t ExpectCamera, ExpectTool;
    const char* Target = "picMain";
  } cases[] = {
      {"C goes to the next camera", 1, 0, Qt::Key_C, Qt::NoModifier, 2, 0},
      {"C after Bottom wraps to Perspective", 8, 0, Qt::Key_C, Qt::NoModifier, 1, 0},
      {"P", 5, 0, Qt::Key_P, Qt::NoModifier, 1, 0},
      {"O", 1, 0, Qt::Key_O, Qt::NoModifier, 2, 0},
      {"F", 1, 0, Qt::Key_F, Qt::NoModifier, 3, 0},
      {"B on Perspective", 1, 0, Qt::Key_B, Qt::NoModifier, 4, 0},
      {"B on Back", 4, 0, Qt::Key_B, Qt::NoModifier, 8, 0},
      {"B on Bottom", 8, 0, Qt::Key_B, Qt::NoModifier, 4, 0},
      {"L", 1, 0, Qt::Key_L, Qt::NoModifier, 5, 0},
      {"R", 1, 0, Qt::Key_R, Qt::NoModifier, 6, 0},
      {"T", 1, 0, Qt::Key_T, Qt::NoModifier, 7, 0},
      {"Shift+T is T", 1, 0, Qt::Key_T, Qt::ShiftModifier, 7, 0},
      {"F takes arcrot away", 2, 1, Qt::Key_F, Qt::NoModifier, 3, 2},
      {"1", 1, 2, Qt::Key_1, Qt::NoModifier, 1, 0},
      {"2 on Perspective", 1, 0, Qt::Key_2, Qt::NoModifier, 1, 1},
      {"2 on Orthographic", 2, 3, Qt::Key_2, Qt::NoModifier, 2, 1},
      {"2 on Front", 3, 0, Qt::Key_2, Qt::NoModifier, 3, 0},
      {"2 on Top", 7, 2, Qt::Key_2, Qt::NoModifier, 7, 2},
      {"3", 1, 0, Qt::Key_3, Qt::NoModifier, 1, 2},
      {"4", 1, 0, Qt::Key_4, Qt::NoModifier, 1, 3},
      {"keypad 1 is not the digit 1", 1, 2, Qt::Key_1, Qt::KeypadModifier, 1, 2},
      {"a key without action", 3, 2, Qt::Key_X, Qt::NoModifier, 3, 2},
      {"on a button of the panel", 1, 0, Qt::Key_T, Qt::NoModifier, 7, 0, "cmdSwap"},
      {"C once on a button", 1, 0, Qt::Key_C, Qt::NoModifier, 2, 0, "cmdMirror"},
      {"C once on an option button", 3, 0, Qt::Key_C, Qt::NoModifier, 4, 0, "optShadow"},
      {"C once on the tab strip", 5, 0, Qt::Key_C, Qt::NoModifier, 6, 0, "tabMain"},
      {"C once on the strip's tabs", 7, 0, Qt::Key_C, Qt::NoModifier, 8, 0, "tabBar"},
      {"on the tab strip", 1, 0, Qt::Key_3, Qt::NoModifier, 1, 2, "tabMain"},
      {"on the window itself", 1, 0, Qt::Key_L, Qt::NoModifier, 5, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The camera comes first because choosing one can change the tool, as Front turns arcrot into
    // pan; the other order could spoil the row's starting tool.
    window->SetCamera(c.Camera);
    window->SetToolMode(c.Tool);
    QWidget* target = window.get();
    // The tab bar is reached through its QTabWidget, not by an object name. An empty target leaves
    // the window itself as the receiver.
    if (std::string_view(c.Target) == "tabBar")
      target = window->findChild<QTabWidget*>("tabMain")->tabBar();
    else if (*c.Target)
      target = window->findChild<QWidget*>(c.Target);
    ASSERT_NE(target, nullptr);
    Press(target, c.Key, c.Mods);
    Release(target, c.Key, c.Mods);
    ExpectShown(c.ExpectCamera, c.ExpectTool);
  }
}

TEST_F(ViewKeys, AForwardedKeyStillWorksOnItsControl) {
  Start();
  Trigger("mnuViewCameraTop");
  // Several option buttons share this object name, so they come as a list. The second must start
  // unchecked, or the click would prove nothing.
  QList<QRadioButton*> modes = window->findChildren<QRadioButton*>("optMode");
  ASSERT_GE(modes.size(), 2);
  ASSERT_FALSE(modes[1]->isChecked());
  // A Qt button goes down on the Space press and clicks on the release, so both events have to
  // reach it.
  Press(modes[1], Qt::Key_Space);
  Release(modes[1], Qt::Key_Space);
  EXPECT_TRUE(modes[1]->isChecked()) << "Space still clicks the option button";
  ExpectShown(7, 0);
}

TEST_F(ViewKeys, WAndVRunTheViewMenuCommands) {
  Start();
  auto expectWire = [&](bool wire) {
    EXPECT_EQ(View_().ViewWireframe, wire);
    EXPECT_EQ(Action("mnuViewWire")->isChecked(), wire);
    EXPECT_EQ(Action("mnuViewSolid")->isChecked(), !wire);
    // Isolines and vertex culling can be chosen from the menu only in the solid view.
    EXPECT_EQ(Action("mnuViewIsolines")->isEnabled(), !wire);
    EXPECT_EQ(Action("mnuViewCullVerts")->isEnabled(), !wire);
  };
  auto expectCull = [&](bool cull) {
    EXPECT_EQ(View_().ViewCullVertices, cull);
    EXPECT_EQ(Action("mnuViewCullVerts")->isChecked(), cull);
  };
  expectWire(false);
  Type(Qt::Key_W);
  expectWire(true);
  Type(Qt::Key_W, Qt::ShiftModifier);
  expectWire(false);
  expectCull(true);
  Type(Qt::Key_V);
  expectCull(false);
  // The key toggles the flag even while wireframe greys its menu entry out.
  Type(Qt::Key_W);
  Type(Qt::Key_V);
  // Culling was off since the first V, so this one turns it on again and leaves wireframe as it
  // was.
  expectCull(true);
  expectWire(true);
}

TEST_F(ViewKeys, CtrlKeepsEveryKeyFromActingUntilAnyKeyGoesUp) {
  Start();
  window->SetCamera(1);
  Press(View(), Qt::Key_Control, Qt::ControlModifier);
  EXPECT_TRUE(View_().CtrlHeld);
  // Without Ctrl these would step the camera to 2, turn wireframe on and culling off, pick the
  // zoom tool and open a prompt. The checks below look for each of these effects.
  for (int key : {Qt::Key_C, Qt::Key_W, Qt::Key_V, Qt::Key_4, Qt::Key_F11})
    Press(View(), key, Qt::ControlModifier);
  ExpectShown(1, 0);
  EXPECT_FALSE(View_().ViewWireframe);
  EXPECT_TRUE(View_().ViewCullVertices);
  EXPECT_TRUE(ui.Prompts.empty()) << "F11 with Ctrl held asks nothing";
  // Releasing any key, not only Ctrl, ends the hold.
  Release(View(), Qt::Key_W, Qt::ControlModifier);
  // The release still carried the Ctrl modifier, so the hold ends with the event itself, whatever
  // its modifiers say.
  EXPECT_FALSE(View_().CtrlHeld);
  Type(Qt::Key_C);
  ExpectShown(2, 0);
}

}  // namespace
}  // namespace kav::test
