// File > New through the real frmNew: a preset and a skin model file make one model.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>

#include "model/strings.h"
#include "platform/version.h"
#include "tests/ui/window_fixture.h"

namespace kav::test {
namespace {

// Used as the second half of a new model: the tests pair it with a preset and expect two meshes in
// the result.
const std::string kSkin = KAV_SAMPLES "/raptor_skin.vhm";

// Fixture with one preset and its alias file in the program folder and the window started without
// a model. A test may still add presets in its body, because the folder is listed when frmNew is
// built and not at Start().
class NewModel : public WindowTest {
 protected:
  void SetUpFolder() override {
    std::filesystem::create_directory(programFolder / "presets");
    std::filesystem::copy_file(KAV_RESOURCES "/presets/raptor.preset",
                               programFolder / "presets/raptor.preset");
    std::filesystem::copy_file(KAV_RESOURCES "/alias/Raptor.alias",
                               programFolder / "alias/Raptor.alias");
  }
  void SetUp() override {
    WindowTest::SetUp();
    Start();
  }

  // Runs File > New; `drive` acts on frmNew while it is shown and must close it.
  void New(std::function<void(QDialog*)> drive) {
    // Set once the callback has run. Without the check after the trigger, a dialog that never
    // appeared would skip the expectations inside drive and the test would still pass.
    bool driven = false;
    // Must be in place before the trigger, since the dialog is modal and is driven while it is up.
    // The result is kept in a local so that it lasts until the trigger returns.
    auto watch = WhenModal<QDialog>("frmNew", drive, driven);
    Trigger("mnuFileNew");
    EXPECT_TRUE(driven);
  }
  static QListWidget* Presets(QDialog* d) { return d->findChild<QListWidget*>("lstPresets"); }
  static QPushButton* Button(QDialog* d, const char* name) {
    return d->findChild<QPushButton*>(name);
  }
  static std::string ModelPath(QDialog* d) {
    return d->findChild<QLineEdit*>("txtModel")->text().toStdString();
  }
  // Fills in both choices and leaves OK to the caller. The file is queued before the click because
  // Browse asks for it during the click.
  void Choose(QDialog* d, int preset, const std::string& skin) {
    Presets(d)->setCurrentRow(preset);
    ui.Files.push_back(skin);
    Button(d, "cmdBrowse")->click();
  }
};

TEST_F(NewModel, APresetAndASkinFileMakeANewUnnamedModel) {
  // Answers the question which mesh is the skin, asked after OK. The list opens on mesh 0, so
  // answering 1 shows that the choice reaches SkinMesh.
  choosers.MeshAnswers = {1};
  New([&](QDialog* d) {
    EXPECT_EQ(d->windowTitle().toStdString(), "New Dinosaur");
    ASSERT_EQ(Presets(d)->count(), 1);
    EXPECT_EQ(Presets(d)->item(0)->text().toStdString(), "raptor");
    EXPECT_FALSE(Button(d, "cmdOK")->isEnabled());
    Presets(d)->setCurrentRow(0);
    // A preset alone is not enough; OK needs the skin file as well.
    EXPECT_FALSE(Button(d, "cmdOK")->isEnabled());
    ui.Files = {kSkin};
    Button(d, "cmdBrowse")->click();
    EXPECT_EQ(ModelPath(d), kSkin);
    EXPECT_TRUE(Button(d, "cmdOK")->isEnabled());
    Button(d, "cmdOK")->click();
  });
  EXPECT_EQ(ui.Prompts, (std::vector<std::string>{"Dinosaur Skin Model File"}));
  EXPECT_EQ(window->State().Doc.DialogPath, kSkin);
  const Model& model = window->State().TheModel;
  EXPECT_EQ(model.BoneCount(), 44);
  EXPECT_EQ(model.MeshCount(), 2);
  EXPECT_TRUE(window->State().Doc.FileOpen);
  // The model counts as open but has no file name, which is why Save is offered while Revert,
  // which needs a file to return to, is not.
  EXPECT_EQ(window->State().Doc.FileName, "");
  EXPECT_EQ(Title(), "KVRN " + ProgramVersionText() + " *") << "a new model is in no file yet";
  EXPECT_TRUE(Action("mnuFileSave")->isEnabled());
  EXPECT_TRUE(Action("mnuFileSaveAs")->isEnabled());
  EXPECT_TRUE(Action("mnuFileClose")->isEnabled());
  EXPECT_FALSE(Action("mnuFileRevert")->isEnabled());
  ASSERT_FALSE(ui.Messages.empty());
  EXPECT_EQ(ui.Messages.back().Text, "Please select the model you want to use as skin.");
  EXPECT_EQ(ui.Messages.back().Icon, MsgIcon::Information);
  ASSERT_EQ(choosers.MeshShown.size(), 1u);
  EXPECT_EQ(choosers.MeshShown[0].Current, 0);
  EXPECT_EQ(model.SkinMesh, 1);
  // The skin mesh's alias file applies once it is chosen.
  EXPECT_EQ(window->findChild<QListWidget*>("lstSkinBones")->item(1)->text().toStdString(),
            "Pelvis");
  // The dialog is destroyed after a successful OK and not just hidden, so the next New starts with
  // fresh choices. A failed load keeps it instead.
  EXPECT_EQ(window->findChild<QDialog*>("frmNew"), nullptr);
}

// The reverse order of the test above: OK must depend on both choices being present and not on
// which came last.
TEST_F(NewModel, ASkinFileFirstThenAPresetEnablesOkAndCancelLeavesTheModelEmpty) {
  New([&](QDialog* d) {
    ui.Files = {kSkin};
    Button(d, "cmdBrowse")->click();
    EXPECT_FALSE(Button(d, "cmdOK")->isEnabled());
    Presets(d)->setCurrentRow(0);
    EXPECT_TRUE(Button(d, "cmdOK")->isEnabled());
    Button(d, "cmdCancel")->click();
  });
  EXPECT_FALSE(window->State().Doc.FileOpen);
  EXPECT_EQ(window->State().TheModel.BoneCount(), 0);
  EXPECT_EQ(window->findChild<QDialog*>("frmNew"), nullptr);
}

TEST_F(NewModel, CancellingTheFileDialogChangesNothing) {
  const std::string before = window->State().Doc.DialogPath;
  New([&](QDialog* d) {
    // Nothing was queued in ui.Files, so the file dialog returns without a choice; the path box
    // and the remembered DialogPath must both stay as they were.
    Button(d, "cmdBrowse")->click();  // no file: cancelled
    EXPECT_EQ(ModelPath(d), "");
    Button(d, "cmdCancel")->click();
  });
  EXPECT_EQ(window->State().Doc.DialogPath, before);
}

TEST_F(NewModel, AFailedLoadClearsTheModelAndTheNextNewShowsTheSameChoices) {
  // The example file loads by itself in other tests; the appended skin block with 99999 in its f
  // line is what makes this preset fail.
  Spit(programFolder / "presets/bad.preset",
       Slurp(kExample) + "skin \"Broken\"\r\n{\r\n f = (1,2,99999),(1,1,1),(1,1,1),1\r\n}\r\n");
  New([&](QDialog* d) {
    ASSERT_EQ(Presets(d)->count(), 2);
    // "bad" sorts before "raptor", so row 0 is the broken preset. This is asserted because Choose
    // below picks by row number.
    ASSERT_EQ(Presets(d)->item(0)->text().toStdString(), "bad");
    Choose(d, 0, kSkin);
    Button(d, "cmdOK")->click();
  });
  ASSERT_FALSE(ui.Messages.empty());
  EXPECT_EQ(ui.Messages.back().Text,
            "Cannot load selected preset. Please verify the content of this file.");
  EXPECT_EQ(ui.Messages.back().Icon, MsgIcon::Exclamation);
  EXPECT_FALSE(window->State().Doc.FileOpen);
  EXPECT_EQ(window->State().TheModel.BoneCount(), 0);
  EXPECT_EQ(window->State().TheModel.MeshCount(), 0);
  EXPECT_FALSE(Action("mnuFileSave")->isEnabled());
  // The load failed before the skin question, so no mesh list was shown.
  EXPECT_TRUE(choosers.MeshShown.empty());

  // Kept as it was, without listing the folder again.
  std::filesystem::copy_file(programFolder / "presets/raptor.preset",
                             programFolder / "presets/another.preset");
  New([&](QDialog* d) {
    // The folder now holds three presets, so a count of 2 proves that the earlier dialog was shown
    // again; the count of 3 further down proves a rebuilt one.
    EXPECT_EQ(Presets(d)->count(), 2);
    EXPECT_EQ(Presets(d)->currentRow(), 0);
    EXPECT_EQ(ModelPath(d), kSkin);
    EXPECT_TRUE(Button(d, "cmdOK")->isEnabled());
    Button(d, "cmdCancel")->click();
  });
  // Cancel discarded it: the next one is built afresh.
  New([&](QDialog* d) {
    EXPECT_EQ(Presets(d)->count(), 3);
    EXPECT_EQ(ModelPath(d), "");
    EXPECT_FALSE(Button(d, "cmdOK")->isEnabled());
    Button(d, "cmdCancel")->click();
  });
}

// The only preset here is the good one, at row 0, so the failure comes from the second file and
// has its own message. The bones the preset brought in must be gone afterwards too.
TEST_F(NewModel, ABadSkinFileIsToldAfterThePresetLoaded) {
  const std::string bad = programFolder / "bad.vhm";
  Spit(bad,
       Slurp(kExample) + "skin \"Broken\"\r\n{\r\n f = (1,2,99999),(1,1,1),(1,1,1),1\r\n}\r\n");
  New([&](QDialog* d) {
    Choose(d, 0, bad);
    Button(d, "cmdOK")->click();
  });
  EXPECT_EQ(ui.Messages.back().Text,
            "Cannot load skin model file. Please verify the content of this file.");
  EXPECT_EQ(window->State().TheModel.BoneCount(), 0);
  EXPECT_FALSE(window->State().Doc.FileOpen);
}

TEST_F(NewModel, OkIsOnOnlyWhileALineIsSelectedEvenWhenTabbingIntoTheList) {
  New([&](QDialog* d) {
    ui.Files = {kSkin};
    Button(d, "cmdBrowse")->click();
    d->activateWindow();
    // Key clicks go to QApplication::focusWidget(), which is null while no window of the
    // application is active, so the test cannot go on without this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(d, 30000));  // a loaded machine may be slow
    QListWidget* list = Presets(d);
    // Tabs until the list has the focus, at most eight times, so a broken tab order fails at the
    // assertion below and does not loop forever.
    for (int i = 0; i < 8 && QApplication::focusWidget() != list; ++i)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), list);
    // The list shows a current line with the focus, but none is selected.
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_FALSE(Button(d, "cmdOK")->isEnabled());
    // visualItemRect is in viewport coordinates, so the clicks are sent to the viewport and not to
    // the list itself.
    const QPoint line = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line);
    EXPECT_TRUE(Button(d, "cmdOK")->isEnabled());
    // Ctrl+click takes the selection away but leaves the line current, so OK has to follow the
    // selection and not currentRow().
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, line);
    ASSERT_TRUE(list->selectedItems().isEmpty());
    EXPECT_FALSE(Button(d, "cmdOK")->isEnabled());
    Button(d, "cmdCancel")->click();
  });
}

TEST_F(NewModel, NewAfterAFailedOpenStartsFromAnEmptyModel) {
  const std::string bad = programFolder / "bad.vhm";
  Spit(bad,
       Slurp(kExample) + "skin \"Broken\"\r\n{\r\n f = (1,2,99999),(1,1,1),(1,1,1),1\r\n}\r\n");
  window->OpenFile(bad);
  ASSERT_FALSE(window->State().Doc.FileOpen);
  // Guards the premise: if the failed open left no meshes, the counts below would prove nothing.
  ASSERT_GT(window->State().TheModel.MeshCount(), 0);  // what the failed load left behind
  choosers.MeshAnswers = {1};
  New([&](QDialog* d) {
    Choose(d, 0, kSkin);
    Button(d, "cmdOK")->click();
  });
  // The same 44 bones and 2 meshes as from a clean start; leftovers that were not cleared would
  // raise the mesh count.
  EXPECT_EQ(window->State().TheModel.BoneCount(), 44);
  EXPECT_EQ(window->State().TheModel.MeshCount(), 2);
}

// Derives from WindowTest and not from NewModel, whose SetUpFolder would create the presets
// folder. So the test calls Start() and sets up the modal watch itself.
class NewModelWithoutPresets : public WindowTest {};

TEST_F(NewModelWithoutPresets, TheMissingFolderIsToldAndOkNeverEnables) {
  Start();
  bool driven = false;
  auto watch = WhenModal<QDialog>(
      "frmNew",
      [&](QDialog* d) {
        EXPECT_EQ(d->findChild<QListWidget*>("lstPresets")->count(), 0);
        ui.Files = {kSkin};
        d->findChild<QPushButton*>("cmdBrowse")->click();
        // The skin file is chosen, but with an empty list no preset can be selected, so OK stays
        // off.
        EXPECT_FALSE(d->findChild<QPushButton*>("cmdOK")->isEnabled());
        d->reject();
      },
      driven);
  Trigger("mnuFileNew");
  EXPECT_TRUE(driven);
  ASSERT_EQ(ui.Messages.size(), 1u);
  // The message names the folder as it is on disk: a lower-cased path would name another one.
  EXPECT_EQ(ui.Messages[0].Text,
            "Folder \"" + programFolder.Path() +
                "/presets\" does not exist.\nCannot generate list of presets.");
}

}  // namespace
}  // namespace kav::test
