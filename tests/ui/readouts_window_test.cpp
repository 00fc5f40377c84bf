// What the window tells the user after an operation: the order of the load's messages, the
// status bar's first panel, the files it is handed, the dialogs' frames and the room the
// panels take in a larger window.
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include "app/about_box.h"
#include "app/frm_auto_assign.h"
#include "app/frm_choosers.h"
#include "app/frm_mirror.h"
#include "app/frm_new.h"
#include "app/gl_info_dialog.h"
#include "app/qt_ui.h"
#include "tests/ui/window_fixture.h"
#include "viewport/gl_info.h"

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
            "No viewer for the readme was found on this system.\nThe readme is the file\n" +
                programFolder / "readme.html");
  EXPECT_EQ(ui.Messages[0].Icon, MsgIcon::Information);
}

// A dialog's frame has a title and a close box, and no minimise or maximise box.
void ExpectDialogFrame(const QWidget* dialog) {
  SCOPED_TRACE(dialog->metaObject()->className());
  const Qt::WindowFlags flags = dialog->windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

TEST_F(Readouts, EveryDialogHasADialogFrame) {
  Start();
  std::filesystem::create_directory(programFolder / "presets");
  std::string dialogPath;
  ExpectDialogFrame(std::make_unique<frmAbout>(window.get(), window->windowIcon(), nullptr).get());
  ExpectDialogFrame(
      std::make_unique<NewDialog>(ui, dialogPath, programFolder.Path(), window.get()).get());
  // The fixed ones cannot be resized either, which is what keeps a window manager from offering
  // to maximise them.
  MirrorDialog mirror(window.get());
  WeightsModeDialog weightsMode(window.get());
  AutoAssignDialog autoAssign(window.get());
  for (QDialog* fixed : std::initializer_list<QDialog*>{&mirror, &weightsMode, &autoAssign}) {
    ExpectDialogFrame(fixed);
    fixed->show();
    Settle();
    EXPECT_EQ(fixed->minimumSize(), fixed->maximumSize()) << fixed->objectName().toStdString();
    fixed->hide();
  }
  ExpectDialogFrame(std::make_unique<ListChooserDialog>("frmBones", "Bones", "lstBones",
                                                        QStringList{"NONE"}, 0, window.get())
                        .get());
  ExpectDialogFrame(std::make_unique<frmGLInfo>(window.get(), GLInfo{}).get());

  // The program's message boxes, input boxes and file dialogs.
  QtUi qtUi(window.get());
  int seen = 0;
  ModalWatch watch([&seen](QWidget* modal) {
    ++seen;
    ExpectDialogFrame(modal);
    modal->close();
  });
  qtUi.MessageBox("File saved.", MsgIcon::Information, MsgButtons::Ok);
  qtUi.InputBox("Name:", "Rename Mesh", "Body");
  qtUi.OpenFileDialog("Open File", "Model Files (*.vhm)|*.vhm", programFolder.Path());
  EXPECT_EQ(seen, 3);
}

// "File saved." is short, but the box is wide enough for its caption beside the close box.
TEST_F(Readouts, AShortMessageShowsItsCaptionWhole) {
  Start();
  QtUi qtUi(window.get());
  bool acted = false;
  auto watch = WhenModal<QMessageBox>(
      nullptr,
      [](QMessageBox* box) {
        QFont title = box->font();
        title.setBold(true);
        const int caption = QFontMetrics(title).horizontalAdvance(box->windowTitle());
        EXPECT_EQ(box->windowTitle().toStdString(), "Kavernis");
        // Beside the caption a window manager's title bar holds the frame's icon and up to
        // three boxes, each about as wide as the bar is high, and its margins.
        EXPECT_GE(box->width(), caption + 4 * 22 + 16) << "caption " << caption;
        box->close();
      },
      acted);
  qtUi.MessageBox("File saved.", MsgIcon::Information, MsgButtons::Ok);
  EXPECT_TRUE(acted);
}

// The file dialog's columns show a file's size, type and date whole.
TEST_F(Readouts, TheFileDialogShowsSizesWhole) {
  Start();
  TempFolder dir;
  Spit(dir / "raptor.vhm", std::string(714297, ' '));
  Spit(dir / "a_model_file_with_a_rather_long_name_that_takes_room.vhm", "x");
  QtUi qtUi(window.get());
  bool acted = false;
  auto watch = WhenModal<QFileDialog>(
      nullptr,
      [](QFileDialog* dialog) {
        auto* files = dialog->findChild<QTreeView*>();
        ASSERT_NE(files, nullptr);
        files->show();  // the detail view, as a user switches to it
        QAbstractItemModel* model = files->model();
        const QModelIndex root = files->rootIndex();
        EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(root) == 2; }));
        QTest::qWait(50);
        QApplication::processEvents();
        // What the view itself needs to draw every value of the column without an ellipsis.
        for (int column = 1; column < model->columnCount(root); ++column)
          EXPECT_GE(files->header()->sectionSize(column),
                    static_cast<QAbstractItemView*>(files)->sizeHintForColumn(column))
              << "column " << column;
        EXPECT_EQ(files->header()->sectionResizeMode(0), QHeaderView::Stretch);
        dialog->reject();
      },
      acted);
  qtUi.OpenFileDialog("Open File", "Model Files (*.vhm)|*.vhm", dir.Path());
  EXPECT_TRUE(acted);
}

void DropOn(QWidget* window, const std::string& file) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
  QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(window, &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(window, &drop);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A weights file dropped on the window loads into the edited mesh as "Load..." does, with its
// questions and the by-index or by-position choice; without a model the user is told why not.
TEST_F(Readouts, ADroppedWeightsFileLoadsIntoTheEditedMesh) {
  Start();
  TempFolder dir;
  const std::string wif = dir / "Raptor.WIF";
  Spit(wif, std::string(40, '\0'));
  DropOn(window.get(), wif);
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text,
            "No model is open. Open the model first, then drop the weights file \"Raptor.WIF\" "
            "on the window to load it into its mesh.");
  EXPECT_FALSE(window->State().Doc.FileOpen);
  EXPECT_EQ(choosers.WeightsShown, 0);

  window->OpenFile(kExample);
  Settle();
  ui.Messages.clear();
  const Mesh& skin = window->State().TheModel.Meshes[window->State().TheModel.SkinMesh];
  const std::vector<int16_t> saved = skin.VertexBones.Raw();
  ASSERT_NE(saved, std::vector<int16_t>(saved.size(), 0));
  ui.Files = {wif};
  window->findChild<QPushButton*>("cmdSaveWeights")->click();
  Settle();
  ASSERT_EQ(ui.Messages.size(), 1u);
  ASSERT_EQ(ui.Messages[0].Text, "File saved.");
  ui.Answers = {MsgAnswer::Yes};
  window->findChild<QPushButton*>("cmdUnAssign")->click();  // "NONE" is active: every vertex
  Settle();
  ASSERT_EQ(skin.VertexBones.Raw(), std::vector<int16_t>(saved.size(), 0));

  choosers.WeightsAnswers = {WeightsMode::ByPosition};
  DropOn(window.get(), wif);
  EXPECT_EQ(choosers.WeightsShown, 1);
  EXPECT_EQ(skin.VertexBones.Raw(), saved);
  EXPECT_EQ(window->EditNames().back(), "Load Weights");
  EXPECT_TRUE(window->State().Doc.FileOpen) << "the model stays open";
  EXPECT_EQ(window->State().Doc.FileName, kExample);
}

// In a larger window the bone lists take the room below them: maximised, the sample raptor's
// skin bones all show. In the smallest window every control stands in its place.
TEST_F(Readouts, ATallerWindowGivesTheBoneListsTheRoom) {
  Start(KAV_SAMPLES "/raptor.vhm");
  window->findChild<QTabWidget*>("tabMain")->setCurrentIndex(1);
  auto* list = window->findChild<QListWidget*>("lstSkinBones");
  ASSERT_GE(list->count(), 20);
  auto rowsShown = [list] {
    int shown = 0;
    for (int row = 0; row < list->count(); ++row)
      if (list->viewport()->rect().contains(list->visualItemRect(list->item(row)))) ++shown;
    return shown;
  };
  Settle();
  EXPECT_EQ(list->geometry(), QRect(0, 48, 163, 134));
  EXPECT_EQ(window->findChild<QWidget*>("Frame1")->geometry(), QRect(0, 348, 163, 50));
  EXPECT_LT(rowsShown(), list->count());

  window->resize(1590, 960);
  Settle();
  EXPECT_EQ(rowsShown(), list->count());
  EXPECT_EQ(list->geometry(), QRect(0, 48, 163, 134 + 960 - 508));
  // The controls below the list moved down with it, and all stay inside the tab strip.
  auto* panel = window->findChild<QWidget*>("fraEditing");
  auto* tabs = window->findChild<QTabWidget*>("tabMain");
  EXPECT_EQ(window->findChild<QWidget*>("Frame1")->geometry(), QRect(0, 348 + 960 - 508, 163, 50));
  EXPECT_EQ(window->findChild<QPushButton*>("cmdSelectSkinMesh")->geometry().top(),
            188 + 960 - 508);
  EXPECT_LE(panel->geometry().bottom(), tabs->geometry().bottom());
  EXPECT_EQ(window->findChild<QListWidget*>("lstShadowBones")->geometry(), list->geometry());
  EXPECT_EQ(window->findChild<QListWidget*>("lstAnimation")->height(), 186 + 960 - 508);

  window->resize(660, 508);
  Settle();
  EXPECT_EQ(list->geometry(), QRect(0, 48, 163, 134));
  EXPECT_EQ(window->findChild<QWidget*>("Frame1")->geometry(), QRect(0, 348, 163, 50));
}

}  // namespace
}  // namespace kav::test
