// A start on a system without OpenGL, with the window's own message boxes. ctest runs these
// with QT_XCB_GL_INTEGRATION=none; in a run with OpenGL they have nothing to show.
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>

#include "tests/ui/window_fixture.h"

namespace kav::test {
namespace {

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

class WithoutOpenGL : public testing::Test {
 protected:
  void SetUp() override {
    if (qgetenv("QT_XCB_GL_INTEGRATION") != "none")
      GTEST_SKIP() << "run with QT_XCB_GL_INTEGRATION=none";
  }
};

TEST_F(WithoutOpenGL, TwoMessagesThenAUsableWindowWithABlankView) {
  TempFolder programFolder;
  ScriptedUi unused;
  MainWindowOptions options = PlainWindowOptions(unused, programFolder);
  options.Dialogs = nullptr;  // the real message boxes: the window paints while they are open
  frmMain window(options);

  std::vector<std::pair<QString, QMessageBox::Icon>> shown;
  auto answer = std::make_unique<ModalWatch>([&](QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      shown.emplace_back(box->text(), box->icon());
      box->accept();
    }
  });
  window.Start(kExample);
  for (int i = 0; i < 10; ++i) Settle();
  (void)QTest::qWaitFor([&] { return shown.size() >= 2; }, 30000);  // however slowly they come
  answer.reset();

  using Shown = std::vector<std::pair<QString, QMessageBox::Icon>>;
  EXPECT_EQ(shown, (Shown{{"Initalizing OpenGL failed.", QMessageBox::Critical},
                          {"Error initializing OpenGL.", QMessageBox::Critical}}));
  EXPECT_FALSE(window.State().GLReady);
  EXPECT_TRUE(window.isVisible());
  // The rest of the window works: the model is open, the tabs switch.
  EXPECT_TRUE(window.State().Doc.FileOpen);
  window.findChild<QTabWidget*>("tabMain")->setCurrentIndex(1);
  Settle();
  EXPECT_EQ(window.State().View.ActiveTab, 1);
  auto* view = window.findChild<QWidget*>("picMain");
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isVisible());
  EXPECT_GT(view->width(), 400);
  QImage blank = view->grab().toImage();
  EXPECT_EQ(blank.pixelColor(blank.width() / 2, blank.height() / 2), QColor(128, 128, 128));

  window.State().Doc.FileOpen = false;
  window.close();
}

}  // namespace
}  // namespace kav::test
