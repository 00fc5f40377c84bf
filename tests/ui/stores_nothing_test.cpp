// The file dialogs leave nothing in the user's configuration. ctest runs this in a process of
// its own, so that the configuration folder below is the first one Qt's settings see.
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>

#include "app/qt_ui.h"
#include "tests/ui/window_fixture.h"

namespace kav::test {
namespace {

std::vector<std::string> FilesBelow(const std::string& folder) {
  std::vector<std::string> files;
  QDirIterator it(QString::fromStdString(folder), QDir::Files | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) files.push_back(it.next().toStdString());
  return files;
}

TEST(StoresNothing, FileDialogsWriteNoHistoryFolderOrViewToTheConfiguration) {
  TempFolder home, config, models;
  qputenv("HOME", QByteArray::fromStdString(home.Path()));
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.Path()));
  {
    QSettings probe(QSettings::UserScope, QStringLiteral("QtProject"));
    if (probe.fileName().toStdString().rfind(config.Path(), 0) != 0)
      GTEST_SKIP() << "Qt's settings were in use before: run this in a process of its own";
  }
  Spit(models / "raptor.vhm", "");

  // What a user does in the dialog that Qt would remember: another folder, another view.
  int shown = 0;
  auto driver = std::make_unique<ModalWatch>([&](QWidget* modal) {
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      ++shown;
      dialog->setViewMode(QFileDialog::Detail);
      // Opening: from another folder; saving: under the offered name.
      if (dialog->acceptMode() == QFileDialog::AcceptOpen) {
        dialog->setDirectory(QString::fromStdString(models.Path()));
        // Typed into the name line, not selectFile(): that leaves the line alone once it has
        // the focus, which comes whenever the window system gets round to it.
        if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
          name->setText(QStringLiteral("raptor.vhm"));
      }
      static_cast<QDialog*>(dialog)->accept();
    }
  });
  QtUi ui(nullptr);
  EXPECT_EQ(ui.OpenFileDialog("Open File", "Varnholt Models (*.vhm)|*.vhm", home.Path()),
            models / "raptor.vhm");
  EXPECT_EQ(ui.SaveFileDialog("Save File", "Varnholt Models (*.vhm)|*.vhm", home.Path(), "old.vhm"),
            home / "old.vhm");
  driver.reset();
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(FilesBelow(config.Path()), std::vector<std::string>{});
  EXPECT_EQ(FilesBelow(home.Path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace kav::test
