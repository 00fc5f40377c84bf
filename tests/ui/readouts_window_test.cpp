// What the window tells the user after an operation: the order of the load's messages, the
// status bar's first panel, the files it is handed, the dialogs' frames and the room the
// panels take in a larger window.
#include <QLabel>
#include <QTest>

#include "tests/ui/window_fixture.h"

namespace kav::test {
namespace {

using Readouts = WindowTest;

// The sample raptor cut with head -c inside its skin: the cut is said first, then what follows
// from it (the instance that would place the skin is missing).
TEST_F(Readouts, ACutFileSaysSoBeforeWhatFollowsFromIt) {
  Start(KAV_FIXTURES "/raptor_cut.vhm");
  const std::string notice =
      "The file ends inside the block of skin \"Raptor\" that starts on line 286; the rest of the "
      "model is missing.";
  ASSERT_EQ(ui.Messages.size(), 2u);
  EXPECT_EQ(ui.Messages[0].Text, notice);
  EXPECT_EQ(ui.Messages[1].Text.rfind("No instance with the name \"Raptor\" found.", 0), 0u);
  EXPECT_EQ(window->Log().Text().rfind(notice + "\r\n", 0), 0u) << window->Log().Text();
}

// Where no viewer takes the readme, the user learns where the file is instead of nothing.
TEST_F(Readouts, AReadmeNoViewerTakesNamesItsFile) {
  Start();
  Spit(programFolder / "readme.html", "<html></html>");
  urlOpens = false;
  Trigger("mnuHelpReadme");
  ASSERT_EQ(openedUrls.size(), 1u);
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text,
            "No viewer for the readme was found on this system. The readme is the file\n" +
                programFolder / "readme.html");
  EXPECT_EQ(ui.Messages[0].Icon, MsgIcon::Information);
}

}  // namespace
}  // namespace kav::test
