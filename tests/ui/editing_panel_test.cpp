/*
 * Drives the bone lists, the option buttons and the tab strip of the real window, and checks the
 * editing state and the count label that follow from them. The fixture loads a three-bone model; a
 * test then picks a row or sends an event, lets the window settle and reads the result. A list row
 * is not a bone number: each line carries its bone in Qt::UserRole, and the two differ in the
 * shadow list. Both lists feed the one ActiveBone, and the edit target decides which list is in
 * charge.
 */
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabWidget>

#include "tests/ui/window_fixture.h"

namespace kav::test {
namespace {

// Two skin bones and one shadow bone; the skin's vertices belong to the bones 1, 1 and 2.
const char* kTwoBones =
    "material \"hide\"\r\n{\r\n}\r\n\r\n"
    "bone \"Bone01\"\r\n{\r\n position = (0,0,0)\r\n rotation = (0,0,0)\r\n}\r\n\r\n"
    "bone \"Bone02\"\r\n{\r\n position = (0,0,1)\r\n rotation = (0,0,0)\r\n}\r\n\r\n"
    "bone \"$J$Bone01\"\r\n{\r\n position = (0,0,0)\r\n rotation = (0,0,0)\r\n}\r\n\r\n"
    "skin \"Raptor\"\r\n{\r\n m = \"hide\"\r\n v = (0,0,0),1\r\n v = (1,0,0),1\r\n"
    " v = (0,1,0),2\r\n t = (0,0)\r\n n = (0,0,1)\r\n f = (1,2,3),(1,1,1),(1,1,1),1\r\n}\r\n\r\n"
    "instance \"Raptor\"\r\n{\r\n mesh = \"Raptor\"\r\n position = (0,0,0)\r\n"
    " rotation = (0,0,0)\r\n scale = 1\r\n}\r\n";

// The three pointers are borrowed from the window, which owns the widgets, so they are good only
// while that window lives.
class EditingPanel : public WindowTest {
 protected:
  TempFolder dir;
  QListWidget* skin = nullptr;
  QListWidget* shadow = nullptr;
  QLabel* count = nullptr;

  void SetUp() override {
    WindowTest::SetUp();
    // The model file has to be on disk before Start opens it.
    Spit(dir / "two.vhm", kTwoBones);
    Start(dir / "two.vhm");
    skin = window->findChild<QListWidget*>("lstSkinBones");
    shadow = window->findChild<QListWidget*>("lstShadowBones");
    count = window->findChild<QLabel*>("progress");
  }
  void Choose(QListWidget* list, int row) {
    // Qt signals only a change of row, so choosing the row that is already current triggers
    // nothing.
    list->setCurrentRow(row);
    Settle();
  }
};

TEST_F(EditingPanel, ListsHoldTheirBonesAndALineChoosesTheActiveBone) {
  ASSERT_TRUE(window->State().Doc.FileOpen);
  // Two skin bones plus a first line for bone 0, no bone.
  ASSERT_EQ(skin->count(), 3);
  EXPECT_EQ(skin->item(2)->text().toStdString(), "Bone02");
  EXPECT_EQ(skin->item(2)->data(Qt::UserRole).toInt(), 2);
  ASSERT_EQ(shadow->count(), 2);
  EXPECT_EQ(shadow->item(1)->text().toStdString(), "$J$Bone01");
  // Row 1 of this list is bone 3, because the shadow bone comes third in the model. Code that took
  // the row for the bone would pick Bone01 instead.
  EXPECT_EQ(shadow->item(1)->data(Qt::UserRole).toInt(), 3);
  EXPECT_EQ(window->State().Edit.ActiveBone, 0);
  Choose(skin, 1);
  EXPECT_EQ(window->State().Edit.ActiveBone, 1);
  // The vertices carry bones 1, 1 and 2, so bone 1 counts two and bone 2 counts one.
  EXPECT_EQ(count->text().toStdString(), "2 verts assigned to bone 1");
  Choose(skin, 2);
  EXPECT_EQ(count->text().toStdString(), "1 verts assigned to bone 2");
}

TEST_F(EditingPanel, SwitchingTheEditedMeshRestoresEachListsBone) {
  Choose(skin, 2);
  Option(window.get(), "optShadow", 1)->click();
  Settle();
  EXPECT_EQ(window->State().Edit.EditTarget, 1);
  // isHidden reports only an explicit hide, so the check does not depend on which tab page is in
  // front.
  EXPECT_TRUE(skin->isHidden());
  EXPECT_FALSE(shadow->isHidden());
  // Nothing has been chosen in the shadow list yet, so the skin's bone 2 must not leak into it.
  EXPECT_EQ(window->State().Edit.ActiveBone, 0);
  Choose(shadow, 1);
  EXPECT_EQ(window->State().Edit.ActiveBone, 3);
  Option(window.get(), "optShadow", 0)->click();
  Settle();
  // Each list remembers its own bone: back on the skin it is 2 again, and a second switch to the
  // shadow brings back 3.
  EXPECT_EQ(window->State().Edit.ActiveBone, 2);
  EXPECT_EQ(skin->currentRow(), 2);
  Option(window.get(), "optShadow", 1)->click();
  Settle();
  EXPECT_EQ(window->State().Edit.ActiveBone, 3);
}

TEST_F(EditingPanel, ShadeModeFollowsTheModeButtons) {
  Option(window.get(), "optMode", 0)->click();
  // No Settle is needed, as click() runs the connected handlers before it returns.
  EXPECT_EQ(window->State().Edit.ShadeMode, 0);
  Option(window.get(), "optMode", 1)->click();
  EXPECT_EQ(window->State().Edit.ShadeMode, 1);
}

TEST_F(EditingPanel, ClosingForgetsTheBonesOfBothLists) {
  Choose(skin, 2);
  // Queued before the trigger, because closing asks a question and takes its answer from here.
  ui.Answers = {MsgAnswer::Yes};
  Trigger("mnuFileClose");
  EXPECT_EQ(window->State().Edit.ActiveBone, 0);
  // The remembered bones must go along with the active one, or switching the edited mesh later
  // would bring back a bone of the closed model.
  EXPECT_EQ(window->Editing().RememberedSkinBone(), 0);
  EXPECT_EQ(window->Editing().RememberedShadowBone(), 0);
  EXPECT_EQ(window->State().TheModel.SkinMesh, 0);
  EXPECT_EQ(skin->count(), 1);
  EXPECT_EQ(count->text().toStdString(), "0 verts assigned to bone 0");
}

// Dragging through a list with the button held follows the pointer; the lists keep the flag
// only while the button is down.
TEST_F(EditingPanel, PressingOnAListLineChoosesItAndDraggingFollows) {
  // The page is brought to the front and laid out first, since the event positions below come from
  // the items' rectangles.
  window->findChild<QTabWidget*>("tabMain")->setCurrentIndex(1);
  Settle();
  QWidget* area = skin->viewport();
  auto send = [&](QEvent::Type type, int row, Qt::MouseButtons held) {
    QPointF at = skin->visualItemRect(skin->item(row)).center();
    // Follows Qt's convention: a move names no button of its own and only the held set tells that
    // the left one is down, while a release names the button but no longer lists it as held.
    Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, area->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(area, &event);
    Settle();
  };
  send(QEvent::MouseButtonPress, 1, Qt::LeftButton);
  EXPECT_TRUE(window->Editing().ListHeld());
  EXPECT_EQ(window->State().Edit.ActiveBone, 1);
  send(QEvent::MouseMove, 2, Qt::LeftButton);
  send(QEvent::MouseMove, 2, Qt::LeftButton);
  EXPECT_EQ(window->State().Edit.ActiveBone, 2);
  send(QEvent::MouseButtonRelease, 2, Qt::NoButton);
  // Letting go clears the flag but keeps the bone the drag ended on.
  EXPECT_FALSE(window->Editing().ListHeld());
  EXPECT_EQ(count->text().toStdString(), "1 verts assigned to bone 2");
}

// Keys typed on the panel's buttons, option buttons and the tab strip reach the view.
TEST_F(EditingPanel, KeysOnThePanelsControlsGoToTheView) {
  const char* names[] = {
      "cmdLoadWeights", "cmdMirror",           "cmdPlay",           "cmdReAssign",
      "cmdSaveWeights", "cmdSelectShadowMesh", "cmdSelectSkinMesh", "cmdStop",
      "cmdSwap",        "cmdUnAssign",         "optMode",           "optShadow",
      "tabMain"};
  for (const char* name : names) {
    // Several buttons share the names optMode and optShadow; findChild returns one of them, so one
    // of each group is tried.
    QWidget* control = window->findChild<QWidget*>(name);
    ASSERT_NE(control, nullptr) << name;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    // Sent straight to the control, so the outcome does not depend on which widget has the focus.
    QApplication::sendEvent(control, &press);
    EXPECT_TRUE(window->State().View.CtrlHeld) << name;
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(control, &release);
    // The release also leaves the flag clear, so the next control's press has to set it itself.
    EXPECT_FALSE(window->State().View.CtrlHeld) << name;
  }
}

}  // namespace
}  // namespace kav::test
