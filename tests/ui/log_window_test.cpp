#include <QLocale>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QWindow>

#include "tests/ui/window_fixture.h"

namespace kav::test {
namespace {

using InfoLog = WindowTest;

TEST_F(InfoLog, LoggingAloneNeverShowsItAndClosingOnlyHidesIt) {
  Start();
  window->Report().LogLine("first line");
  Settle();
  EXPECT_FALSE(window->Log().isVisible());
  Trigger("mnuWindowErrorLog");
  EXPECT_TRUE(window->Log().isVisible());
  // Showing the log also clears the pending mark.
  EXPECT_FALSE(window->Report().LogPending());
  window->Log().close();
  Settle();
  EXPECT_FALSE(window->Log().isVisible());
  window->Report().LogLine("second line");
  Trigger("mnuWindowErrorLog");
  EXPECT_TRUE(window->Log().isVisible());
  EXPECT_EQ(window->Log().Text(), "first line\r\nsecond line\r\n");
}

TEST_F(InfoLog, MinimizingTheMainWindowHidesTheLog) {
  Start();
  Trigger("mnuWindowErrorLog");
  ASSERT_TRUE(window->Log().isVisible());
  window->showMinimized();
  Settle();
  EXPECT_FALSE(window->Log().isVisible());
  window->showNormal();
  Settle();
  // Restoring the main window does not bring the log back.
  EXPECT_FALSE(window->Log().isVisible());
}

TEST_F(InfoLog, StatisticsWriteTheirListingAndBringTheLogUp) {
  Start();
  Trigger("mnuToolsStatsMeshNames");
  EXPECT_TRUE(window->Log().isVisible());
  EXPECT_EQ(window->Log().Text(), "\r\nMeshes (0):\r\n");

  window->Log().close();
  ui.Answers = {MsgAnswer::Yes};
  window->OpenFile(kExample);
  Settle();
  // Hidden and emptied once more after the file is open, so that both the visibility and the text
  // checked below come from the bone listing alone.
  window->Log().close();
  window->Log().Clear();
  Trigger("mnuToolsStatsBoneNames");
  EXPECT_TRUE(window->Log().isVisible());
  EXPECT_FALSE(window->Report().LogPending());
  EXPECT_EQ(window->Log().Text(), "\r\nBones (1):\r\nBone01\r\n");
}

// With a decimal comma the position 0, 1.5, 0 reads "0,1,5,0", as the comma also separates the
// values. The former default locale is restored before the check, so that later tests do not
// inherit the German one.
TEST_F(InfoLog, FloatsUseTheDecimalSeparatorOfTheLocale) {
  QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  Start(kExample);
  window->Log().Clear();
  Trigger("mnuToolsStatsBones");
  QLocale::setDefault(before);
  // The bone stands at (0, 0, 1.5) in the file, held as (0, 1.5, 0).
  EXPECT_NE(window->Log().Text().find(" Position: 0,1,5,0\r\n"), std::string::npos)
      << window->Log().Text();
}

// However long a line is, the box shows the start of the last one: the cursor stands in
// column 0 after the last line end, and nothing is scrolled sideways.
TEST_F(InfoLog, ALongLineShowsFromItsStart) {
  Start();
  const std::string tail(300, 'x');
  window->Report().LogLine("The file ends inside the block " + tail);
  window->Report().LogLine("tarts on line 286 " + tail);
  Trigger("mnuWindowErrorLog");
  auto* txtLog = window->Log().findChild<QPlainTextEdit*>("txtLog");
  ASSERT_NE(txtLog, nullptr);
  Settle();
  EXPECT_GT(txtLog->horizontalScrollBar()->maximum(), 0) << "the lines are wider than the box";
  EXPECT_EQ(txtLog->horizontalScrollBar()->value(), 0);
  EXPECT_EQ(txtLog->textCursor().positionInBlock(), 0);
  EXPECT_EQ(txtLog->textCursor().block().text().toStdString(), "tarts on line 286 " + tail);
  // As a user reads it: the first characters of the last line stand at the box's left edge.
  const QRect line = txtLog->cursorRect();
  EXPECT_LE(line.left(), 8);
  EXPECT_GE(line.top(), 0);
  EXPECT_LE(line.bottom(), txtLog->viewport()->height());
}

// The log comes up beside the main window, never over its menus, and the keys stay with the
// main window, where Ctrl+S is waiting.
TEST_F(InfoLog, ComesUpBesideTheWindowAndLeavesItTheKeys) {
  Start();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  ui.Answers = {MsgAnswer::Yes};
  window->OpenFile(kExample);  // "Texture "hide.bmp" not found." brings the log up
  Settle();
  ASSERT_TRUE(window->Log().isVisible());
  QTest::qWait(100);
  Settle();
  EXPECT_FALSE(window->Log().frameGeometry().intersects(window->frameGeometry()))
      << "log at " << window->Log().frameGeometry().x() << "," << window->Log().frameGeometry().y();
  EXPECT_TRUE(window->screen()->availableGeometry().contains(window->Log().frameGeometry()));
  EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == window.get(); }));
  EXPECT_EQ(QApplication::activeWindow(), window.get());

  // Asked for by its menu entry, the log takes the keys.
  Trigger("mnuWindowErrorLog");
  EXPECT_TRUE(QTest::qWaitForWindowActive(&window->Log()));
}

// A main window that fills the screen leaves the log no room beside it: it comes up over the
// window's foot. Window managers raise the window that gets the keys back, so a log that is a
// window of its own ends up behind the main window, showing a strip; one the windowing system
// knows as the main window's tool window stays in front of it.
TEST_F(InfoLog, OverTheWindowItStaysInFrontOfIt) {
  Start();
  window->setGeometry(window->screen()->availableGeometry());
  Settle();
  ui.Answers = {MsgAnswer::Yes};
  window->OpenFile(kExample);  // "Texture "hide.bmp" not found." brings the log up
  Settle();
  ASSERT_TRUE(window->Log().isVisible());
  EXPECT_TRUE(window->Log().frameGeometry().intersects(window->frameGeometry()));
  const QWindow* log = window->Log().windowHandle();
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->transientParent(), window->windowHandle());
  // Only these types carry their owner to the windowing system (WM_TRANSIENT_FOR, an owned
  // window); a plain Qt::Window is an independent top-level window there.
  EXPECT_TRUE(log->type() == Qt::Tool || log->type() == Qt::Dialog) << log->type();
}

TEST(InfoLogPlace, RightElseLeftElseBelow) {
  const QRect screen(0, 0, 1280, 1024);
  const QSize log(400, 300);
  struct Case {
    const char* name;
    QRect owner;
    QRect place;
  };
  const Case cases[] = {
      {"room on the right", QRect(100, 200, 660, 508), QRect(760, 200, 400, 300)},
      {"room only on the left", QRect(500, 200, 660, 508), QRect(100, 200, 400, 300)},
      {"near the foot: kept on the screen", QRect(100, 900, 660, 100), QRect(760, 724, 400, 300)},
      {"neither side: below", QRect(310, 100, 660, 508), QRect(310, 608, 400, 300)},
      {"below, lower than its size", QRect(310, 258, 660, 508), QRect(310, 766, 400, 258)},
      {"no room anywhere: over the foot", QRect(310, 0, 660, 1000), QRect(310, 724, 400, 300)},
      {"wide window: below, inside the screen", QRect(0, 100, 1280, 500), QRect(0, 600, 400, 300)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QRect got = frmLog::PlaceBeside(c.owner, log, screen);
    EXPECT_EQ(got, c.place) << got.x() << "," << got.y() << " " << got.width() << "x"
                            << got.height();
  }
}

}  // namespace
}  // namespace kav::test
