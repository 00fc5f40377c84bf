// The readme describes everything the window offers: every menu entry, tab and panel control is
// named in it, so a new command cannot be added without telling the user about it.
#include <QAbstractButton>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextDocumentFragment>

#include "platform/program_folder.h"
#include "platform/version.h"
#include "tests/ui/window_fixture.h"

namespace kav::test {
namespace {

// The page as a reader sees it: no markup, entities decoded, blanks folded.
QString ReadmeText() {
  const std::string html = Slurp(KAV_RESOURCES "/readme.html");
  return QTextDocumentFragment::fromHtml(QString::fromUtf8(html.data(), html.size()))
      .toPlainText()
      .simplified();
}

// A caption as the readme would write it: without its access letter mark and trailing dots.
QString Plain(QString caption) {
  caption.remove(QLatin1Char('&'));
  while (caption.endsWith(QLatin1Char('.'))) caption.chop(1);
  return caption.trimmed();
}

void MenuCaptions(QMenu* menu, QStringList& captions) {
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    captions << Plain(a->text());
    if (a->menu()) MenuCaptions(a->menu(), captions);
  }
}

using Readme = WindowTest;

// The copy Help > Readme opens, beside the program, carries the program's own version.
TEST(ReadmeFile, BesideTheProgramNamesTheProgramsVersion) {
  const std::string html = Slurp(ProgramFolder() + "/readme.html");
  EXPECT_NE(html.find("<h1>Kavernis " + ProgramVersionText() + "</h1>"), std::string::npos);
  EXPECT_EQ(html.find('@'), std::string::npos) << "a placeholder was left in the readme";
}

TEST_F(Readme, NamesEveryMenuEntryTabAndPanelControl) {
  Start();
  QStringList captions;
  for (QAction* top : window->menuBar()->actions())
    if (top->menu()) MenuCaptions(top->menu(), captions);
  ASSERT_GT(captions.size(), 40);  // the menus were found
  auto* tabs = window->findChild<QTabWidget*>("tabMain");
  for (int i = 0; i < tabs->count(); ++i) captions << Plain(tabs->tabText(i));
  for (const char* panel : {"fraViewing", "fraEditing"})
    for (QAbstractButton* b : window->findChild<QWidget*>(panel)->findChildren<QAbstractButton*>())
      captions << Plain(b->text());

  const QString readme = ReadmeText();
  QStringList missing;
  for (const QString& caption : captions)
    if (!readme.contains(caption)) missing << caption;
  EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
  // And the things that have no caption of their own.
  for (const char* topic : {".wif", "F11", "Ctrl+Z", "Ctrl+Y", "alias", "preset", "xvfb-run"})
    EXPECT_TRUE(readme.contains(QLatin1String(topic))) << topic;
}

}  // namespace
}  // namespace kav::test
