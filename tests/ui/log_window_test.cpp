/*
 * Checks when the log window appears and what text it holds. Lines gather while it is hidden; the
 * menu entry or a statistics command brings it up, and closing it hides it without losing the
 * text.
 */
#include <QLocale>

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

}  // namespace
}  // namespace kav::test
