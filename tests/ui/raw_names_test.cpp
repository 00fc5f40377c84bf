// File names that are not UTF-8 (Latin-1 names from old asset disks) keep their bytes through
// drops and the file dialogs.
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <filesystem>

#include "app/raw_paths.h"
#include "platform/version.h"
#include "tests/ui/window_fixture.h"

namespace kav::test {
namespace {

const std::string kLatin1Name = "caf\xE9 raptor.vhm";  // "café raptor.vhm" in Latin-1

TEST(RawPaths, FileUrlsDecodeToTheirBytes) {
  struct Case {
    std::string url;
    std::optional<std::string> path;
  };
  const Case cases[] = {
      {"file:///m/caf%E9.vhm", "/m/caf\xE9.vhm"},
      {"file:///m/caf%c3%a9.vhm", "/m/caf\xC3\xA9.vhm"},
      {"file://localhost/m/a%20b.vhm", "/m/a b.vhm"},
      {"FILE:/m/x.vhm", "/m/x.vhm"},
      {"file:///m/100%.vhm", "/m/100%.vhm"},  // not an escape: kept as written
      {"file:///m/%zz.vhm", "/m/%zz.vhm"},
      {"file:///m/x.vhm#part", "/m/x.vhm"},
      {"file://server/share/x.vhm", std::nullopt},
      {"http://example.org/x.vhm", std::nullopt},
      {"file:relative.vhm", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FileUrlBytes(c.url), c.path) << c.url;
}

class RawNames : public WindowTest {
 protected:
  TempFolder dir;
  std::string path;
  void SetUp() override {
    WindowTest::SetUp();
    path = dir / kLatin1Name;
    Spit(path, Slurp(kExample));
  }
  void Drop(QMimeData* data) {
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    delete data;
    Settle();
  }
};

TEST_F(RawNames, ADroppedLatin1NameOpensUnderItsOwnBytes) {
  Start();
  // As a file manager sends it: the bytes percent-encoded in the URL list.
  std::string url = "file://" + dir.Path() + "/caf%E9%20raptor.vhm";
  auto* data = new QMimeData;
  data->setData("text/uri-list", QByteArray::fromStdString(url + "\r\n"));
  Drop(data);
  EXPECT_TRUE(window->State().Doc.FileOpen);
  EXPECT_EQ(window->State().Doc.FileName, path);
  EXPECT_EQ(Title(), "KVRN " + ProgramVersionText() + " - [" + dir.Path() + "/caf\xC3\xA9 raptor.vhm]");

  // The same drop given as a URL object.
  data = new QMimeData;
  data->setUrls({QUrl::fromEncoded(QByteArray::fromStdString(url))});
  Drop(data);
  EXPECT_EQ(window->State().Doc.FileName, path);
  EXPECT_TRUE(ui.Messages.empty());  // no complaint (and no question: nothing was changed)
}

TEST_F(RawNames, SaveAsWithTheShownNameWritesTheSameFile) {
  ScriptedUi unused;
  MainWindowOptions options = PlainWindowOptions(unused, programFolder);
  options.Dialogs = nullptr;  // the real file dialog and its question
  window = std::make_unique<frmMain>(options);
  Start(path);
  ASSERT_EQ(window->State().Doc.FileName, path);

  std::vector<std::string> seen;
  auto answer = std::make_unique<ModalWatch>([&](QWidget* modal) {
    if (auto* files = qobject_cast<QFileDialog*>(modal)) {
      seen.push_back("dialog " + files->windowTitle().toStdString());
      static_cast<QDialog*>(files)->accept();  // the name as the dialog offers it
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      seen.push_back(box->text().toStdString());
      box->button(QMessageBox::Yes)->click();
    }
  });
  Trigger("mnuFileSaveAs");
  answer.reset();

  EXPECT_EQ(seen, (std::vector<std::string>{
                      "dialog Save File",
                      "caf\xC3\xA9 raptor.vhm already exists.\nDo you want to replace it?"}));
  EXPECT_EQ(window->State().Doc.FileName, path);
  EXPECT_EQ(dir.Files(), std::vector<std::string>{kLatin1Name});
}

// Qt's dialog cannot enter a folder whose name is not UTF-8 and would show the working folder
// instead: it opens in the nearest folder it can show, and the offered name, accepted as
// offered, is still the open file in its own folder.
TEST_F(RawNames, SaveAsOfAFileInALatin1FolderWritesTheSameFile) {
  const std::string folder = dir / "d\xF6rr", inner = folder + "/" + kLatin1Name;
  std::filesystem::create_directory(folder);
  std::filesystem::rename(path, inner);
  ScriptedUi unused;
  MainWindowOptions options = PlainWindowOptions(unused, programFolder);
  options.Dialogs = nullptr;
  window = std::make_unique<frmMain>(options);
  Start(inner);
  ASSERT_EQ(window->State().Doc.FileName, inner);

  std::vector<std::string> seen;
  auto answer = std::make_unique<ModalWatch>([&](QWidget* modal) {
    if (auto* files = qobject_cast<QFileDialog*>(modal)) {
      seen.push_back("dialog in " + files->directory().absolutePath().toStdString());
      static_cast<QDialog*>(files)->accept();
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      seen.push_back(box->text().toStdString());
      if (QAbstractButton* yes = box->button(QMessageBox::Yes))
        yes->click();
      else
        box->accept();
    }
  });
  Trigger("mnuFileSaveAs");
  answer.reset();

  EXPECT_EQ(seen, (std::vector<std::string>{
                      "dialog in " + dir.Path(),
                      "caf\xC3\xA9 raptor.vhm already exists.\nDo you want to replace it?"}));
  EXPECT_EQ(window->State().Doc.FileName, inner);
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"d\xF6rr"});
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / kLatin1Name));
}

TEST_F(RawNames, OpenFindsTheFileQtNamesWithAReplacementCharacter) {
  ScriptedUi unused;
  MainWindowOptions options = PlainWindowOptions(unused, programFolder);
  options.Dialogs = nullptr;
  window = std::make_unique<frmMain>(options);
  Start();
  window->State().Doc.DialogPath = dir.Path();

  int shown = 0;
  std::vector<std::string> boxes;
  auto answer = std::make_unique<ModalWatch>([&](QWidget* modal) {
    if (auto* files = qobject_cast<QFileDialog*>(modal)) {
      if (shown++ > 0) return files->reject();  // asked again: give up
      // The name as Qt reads it, with U+FFFD for the Latin-1 byte, typed into the name line
      // (Qt's list leaves such a file out). Typed, not selectFile(): that leaves the line alone
      // once it has the focus, which comes whenever the window system gets round to it.
      auto* name = files->findChild<QLineEdit*>("fileNameEdit");
      if (!name) {
        ADD_FAILURE() << "no name line in the file dialog";
        return files->reject();
      }
      name->setText(QString::fromUtf8("caf\uFFFD raptor.vhm"));
      static_cast<QDialog*>(files)->accept();
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      boxes.push_back(box->text().toStdString());
      box->accept();
    }
  });
  Trigger("mnuFileOpen");
  answer.reset();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(boxes, std::vector<std::string>{});
  EXPECT_TRUE(window->State().Doc.FileOpen);
  EXPECT_EQ(window->State().Doc.FileName, path);
}

}  // namespace
}  // namespace kav::test
