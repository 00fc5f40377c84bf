// Where keys and the wheel go: the lists keep their keys but the tool digits, the tab headers do
// not take the wheel.
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

#include "tests/ui/window_fixture.h"

namespace kav::test {
namespace {

using WindowInput = WindowTest;

TEST_F(WindowInput, KeysTypedInAListStayInTheList) {
  Start(kExample);
  const int16_t camera = window->State().View.CurrentCamera;
  for (const char* name : {"lstAnimation", "lstSkinBones"}) {
    auto* list = window->findChild<QListWidget*>(name);
    for (int key : {Qt::Key_F11, Qt::Key_C, Qt::Key_W, Qt::Key_Control})
      QTest::keyClick(list, static_cast<Qt::Key>(key));
    EXPECT_TRUE(ui.Prompts.empty()) << name << ": F11 opened the console";
    EXPECT_EQ(window->State().View.CurrentCamera, camera) << name;
    EXPECT_FALSE(window->State().View.ViewWireframe) << name;
    EXPECT_FALSE(window->State().View.CtrlHeld) << name;
  }
  // The digits choose the tool from a list as from anywhere else, and find no line there.
  window->findChild<QTabWidget*>("tabMain")->setCurrentIndex(1);
  const struct {
    Qt::Key Key;
    int16_t Tool;
  } tools[] = {{Qt::Key_5, ToolBrush},
               {Qt::Key_6, ToolFill},
               {Qt::Key_7, ToolLasso},
               {Qt::Key_3, ToolPan},
               {Qt::Key_1, ToolSelect}};
  for (const char* name : {"lstSkinBones", "lstAnimation"}) {
    auto* list = window->findChild<QListWidget*>(name);
    for (const char* line : {"1 line", "3 line", "5 line", "6 line", "7 line"}) list->addItem(line);
    for (const auto& t : tools) {
      list->setCurrentRow(0);
      QTest::keyClick(list, t.Key);
      EXPECT_EQ(window->State().View.ToolMode, t.Tool) << name << " key " << t.Key;
      EXPECT_EQ(list->currentRow(), 0) << name << " key " << t.Key;
    }
  }
  // The list still moves through its own lines.
  auto* bones = window->findChild<QListWidget*>("lstSkinBones");
  bones->setCurrentRow(0);
  QTest::keyClick(bones, Qt::Key_Down);
  EXPECT_EQ(bones->currentRow(), 1);
}

TEST_F(WindowInput, TheWheelOverTheTabHeadersZoomsInsteadOfSwitchingTabs) {
  Start();
  auto* tabs = window->findChild<QTabWidget*>("tabMain");
  QTabBar* bar = tabs->tabBar();
  const float distance = window->State().View.Cameras[1].Distance;
  for (int index : {0, 1}) {
    tabs->setCurrentIndex(index);
    // The event is aimed at the tab that is already in front. A QTabBar would normally take the
    // wheel to change tabs, so the unchanged index shows that it was diverted.
    const QPointF at = bar->tabRect(index).center();
    QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &wheel);
    EXPECT_EQ(tabs->currentIndex(), index);
  }
  // One notch for each of the two tabs, 0.1 apiece.
  EXPECT_NEAR(window->State().View.Cameras[1].Distance, distance - 0.2f, 1e-5);  // two notches out
}

}  // namespace
}  // namespace kav::test
