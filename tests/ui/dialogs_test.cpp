/*
 * Checks text conversions that need no window, and the two Help dialogs as the main window opens
 * them. The dialog tests call Start() first, then pass a menu action and a check to WithModal,
 * which runs the check while the dialog is still open. Expected values come from the program's own
 * version and address constants or from fixed label prefixes, and opened links are read back from
 * openedUrls.
 */
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/about_box.h"
#include "app/file_filter.h"
#include "app/gl_info_dialog.h"
#include "app/text.h"
#include "platform/version.h"
#include "tests/ui/window_fixture.h"
#include "viewport/gl_info.h"

namespace kav::test {
namespace {

TEST(FileFilter, DescriptionAndPatternPairsBecomeQtFilters) {
  // The pattern already in the description is replaced, not doubled, and "*.*" turns into a plain
  // "*".
  EXPECT_EQ(QtFilterText("Varnholt Models (*.vhm)|*.vhm|All Files (*.*)|*.*"),
            "Varnholt Models (*.vhm);;All Files (*)");
  EXPECT_EQ(QtFilterText("Weights|*.wif"), "Weights (*.wif)");
  // Qt separates the patterns of one filter by spaces and whole filters by ";;", so the single
  // semicolon has to go.
  EXPECT_EQ(QtFilterText("Bitmaps (*.bmp;*.dib)|*.bmp;*.dib"), "Bitmaps (*.bmp *.dib)");
  EXPECT_EQ(QtFilterText(""), "");
}

// Runs code against the modal dialog that the command opens, then closes it.
template <typename Dialog>
void WithModal(QAction* command, std::function<void(Dialog&)> check) {
  // Fails the test if no such dialog appears; otherwise a check that never ran would pass.
  // Declared before the watch, it also outlives it.
  bool seen = false;
  auto watch = WhenModal<Dialog>(
      nullptr,
      [&](Dialog* dialog) {
        check(*dialog);
        // Reached even when an ASSERT in the check fails, since that returns only from the check's
        // own lambda.
        dialog->accept();
      },
      seen);
  command->trigger();
  EXPECT_TRUE(seen);
}

using Dialogs = WindowTest;

TEST_F(Dialogs, AboutNamesTheProgramAndItsLinkChangesColourAndOpens) {
  Start();
  WithModal<frmAbout>(Action("mnuHelpAbout"), [&](frmAbout& about) {
    EXPECT_EQ(about.windowTitle().toStdString(), "About");
    QString title = about.findChild<QLabel*>("labTitle")->text();
    QStringList lines = title.split("\r\n");
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "Kavernis");
    EXPECT_EQ(lines[1].toStdString(), "Version " + ProgramVersionText());
    EXPECT_EQ(lines[2], "");
    auto* link = about.findChild<QLabel*>("labLink");
    auto colour = [&] { return link->palette().color(QPalette::WindowText); };
    EXPECT_EQ(colour(), QColor(0, 0, 255));
    // Real moves of the pointer, delivered to whatever lies under it; each waits until the
    // window knows where the pointer is now.
    QWidget* ok = about.findChild<QPushButton*>("cmdOk");
    QWidget* titleLabel = about.findChild<QLabel*>("labTitle");
    auto moveTo = [&](QWidget* over, QPoint at) {
      QTest::mouseMove(over, at);
      auto arrived = [&] {
        // A parent still counts as under the mouse while the pointer is over its child, so the
        // bare background also needs all three children ruled out.
        if (over != &about) return over->underMouse();
        return about.underMouse() && !link->underMouse() && !ok->underMouse() &&
               !titleLabel->underMouse();
      };
      ASSERT_TRUE(QTest::qWaitFor(arrived, 30000)) << over->objectName().toStdString();
      QTest::qWait(20);
    };
    // A change of colour may come with a later move event than the one that got there.
    auto becomes = [&](QColor expected) {
      (void)QTest::qWaitFor([&] { return colour() == expected; }, 30000);
      // The wait's result is dropped on purpose: after a timeout the caller's comparison reports
      // the actual colour.
      return colour();
    };
    moveTo(&about, {4, 4});
    EXPECT_EQ(colour(), QColor(0, 0, 255));
    moveTo(link, {10, 6});
    moveTo(link, {20, 7});
    EXPECT_EQ(becomes(QColor(255, 0, 0)), QColor(255, 0, 0)) << "over the link";
    // Crossing the OK button or the title leaves it red; only the box's background makes it
    // blue.
    moveTo(ok, {10, 10});
    // Read directly, because waiting for a red that is already there would prove nothing.
    EXPECT_EQ(colour(), QColor(255, 0, 0)) << "over OK";
    moveTo(titleLabel, {10, 10});
    EXPECT_EQ(colour(), QColor(255, 0, 0)) << "over the title";
    moveTo(&about, {4, 140});
    EXPECT_EQ(becomes(QColor(0, 0, 255)), QColor(0, 0, 255)) << "over the background";
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(link, &click);
    ASSERT_EQ(openedUrls.size(), 1u);
    EXPECT_EQ(openedUrls[0].toString().toStdString(), ProgramWebAddress);
  });
}

TEST_F(Dialogs, OpenGLInfoShowsTheStringsOfTheViewsContext) {
  Start();
  WithModal<frmGLInfo>(Action("mnuHelpOpenglInfo"), [&](frmGLInfo& dialog) {
    EXPECT_EQ(dialog.windowTitle().toStdString(), "OpenGL Info");
    std::string vendor = dialog.findChild<QLabel*>("labVendor")->text().toStdString();
    std::string version = dialog.findChild<QLabel*>("labVersion")->text().toStdString();
    EXPECT_EQ(vendor.rfind("Vendor: ", 0), 0u);
    // "Vendor: " has 8 characters, so a longer text means that a name follows it.
    EXPECT_GT(vendor.size(), 8u);
    EXPECT_EQ(dialog.findChild<QLabel*>("labRenderer")->text().left(10).toStdString(),
              "Renderer: ");
    EXPECT_NE(version.find("Compatibility"), std::string::npos) << version;
    EXPECT_EQ(dialog.findChild<QLabel*>("Label1")->text().toStdString(), "Supported extensions:");
    auto* list = dialog.findChild<QListWidget*>("lstExtensions");
    // Keeps the loop below from passing on an empty list.
    ASSERT_GT(list->count(), 10);
    for (int i = 0; i < list->count(); ++i)
      EXPECT_TRUE(list->item(i)->text().startsWith("GL_")) << list->item(i)->text().toStdString();
    EXPECT_EQ(dialog.findChild<QPushButton*>("cmdClose")->text().toStdString(), "Close");
  });
}

}  // namespace
}  // namespace kav::test

namespace kav::test {
namespace {

TEST(WindowText, ModelBytesRoundTripAndShownTextPrefersUtf8) {
  std::string everyByte;
  // The counter is an int because an 8-bit one could never reach 256; byte 0 is left out.
  for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
  EXPECT_EQ(ToLatin1(Latin1(everyByte)), everyByte);
  // The literal is split because "d" and "e" are hex digits and would extend the \xe4 escape.
  EXPECT_EQ(DisplayText("Sch\xe4"
                        "del"),
            QString::fromUtf8("Schädel"));  // Latin-1
  EXPECT_EQ(DisplayText("/home/j\xc3\xb6rg/a.vhm"), QString::fromUtf8("/home/jörg/a.vhm"));
  EXPECT_EQ(DisplayText("cut \xc3"), QString::fromUtf8("cut Ã"));  // a cut sequence is Latin-1
  EXPECT_EQ(PathBytes(PathText("/tmp/j\xc3\xb6rg")), "/tmp/j\xc3\xb6rg");
}

}  // namespace
}  // namespace kav::test
