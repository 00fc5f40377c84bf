// The real frmBones, frmMeshes, frmWeights and frmMirror, answered by clicking their buttons.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <functional>

#include "app/frm_mirror.h"
#include "app/qt_choosers.h"
#include "tests/ui/window_fixture.h"

namespace kav::test {
namespace {

// Acts on the modal dialog once it is shown; `act` must close it. The answer is given while the
// returned watch lives.
[[nodiscard]] std::unique_ptr<ModalWatch> WhenShown(const char* objectName,
                                                    std::function<void(QDialog*)> act,
                                                    bool& acted) {
  // The flag is passed on by reference, so the caller's variable has to outlive the returned
  // watch. Tests read it afterwards to tell a dialog that was really answered from a call that
  // came back without showing one.
  return WhenModal<QDialog>(objectName, std::move(act), acted);
}

// findChild gives null for an unknown object name and callers click the result at once, so the
// name must match the dialog's button exactly.
QPushButton* Button(QDialog* d, const char* name) { return d->findChild<QPushButton*>(name); }

// Runs the choosers against a bare parent widget, with no main window or model behind them.
class EditingDialogs : public testing::Test {
 protected:
  QWidget owner;
  // Declared after owner because it is built from its address. Members are destroyed in reverse
  // order, so the parent widget outlives the choosers.
  QtChoosers choosers{&owner};
  bool acted = false;
};

TEST_F(EditingDialogs, BoneChooserStartsOnTheCurrentLineAndReturnsTheChosenOne) {
  const std::vector<std::string> lines{"NONE", "Pelvis", "Left Thigh"};
  auto watch = WhenShown(
      "frmBones",
      [](QDialog* d) {
        EXPECT_EQ(d->windowTitle().toStdString(), "Bones");
        auto* list = d->findChild<QListWidget*>("lstBones");
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(2)->text().toStdString(), "Left Thigh");
        // The starting row is the second argument of ShowBoneChooser, here 2.
        EXPECT_EQ(list->currentRow(), 2);
        Button(d, "cmdOK")->click();
      },
      acted);
  // The call blocks while the dialog is up, so the watch has to exist before it. The result is the
  // row: NONE is 0, so "Left Thigh" comes back as 2.
  EXPECT_EQ(choosers.ShowBoneChooser(lines, 2), 2);
  EXPECT_TRUE(acted);

  struct Case {
    const char* Name;
    std::function<void(QDialog*)> Act;
    int32_t Result;
  };
  // 0 and -1 are different answers: 0 is a deliberate choice of NONE, -1 means nothing was chosen
  // and the caller should keep what it has.
  const Case cases[] = {
      {"NONE and OK",
       [](QDialog* d) {
         d->findChild<QListWidget*>("lstBones")->setCurrentRow(0);
         Button(d, "cmdOK")->click();
       },
       0},
      {"Cancel",
       [](QDialog* d) {
         d->findChild<QListWidget*>("lstBones")->setCurrentRow(1);
         Button(d, "cmdCancel")->click();
       },
       -1},
      {"close box", [](QDialog* d) { d->close(); }, -1},
      {"OK with no line selected",
       [](QDialog* d) {
         // clearSelection drops the highlight but leaves Qt's current row where it was, at 1. The
         // expected -1 therefore shows that OK depends on the selection, not on currentRow alone.
         d->findChild<QListWidget*>("lstBones")->clearSelection();
         Button(d, "cmdOK")->click();
       },
       -1},
  };
  for (const Case& c : cases) {
    // A fresh watch for each case, gone at the end of the pass, so one case's action cannot answer
    // the next case's dialog.
    auto watch = WhenShown("frmBones", c.Act, acted);
    EXPECT_EQ(choosers.ShowBoneChooser(lines, 1), c.Result) << c.Name;
    EXPECT_TRUE(acted) << c.Name;
  }
}

TEST_F(EditingDialogs, MeshChooserWithNoModelHoldsOnlyNone) {
  auto watch = WhenShown(
      "frmMeshes",
      [](QDialog* d) {
        EXPECT_EQ(d->windowTitle().toStdString(), "Meshes");
        auto* list = d->findChild<QListWidget*>("lstMeshes");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), 1);
        EXPECT_EQ(list->currentRow(), 0);
        Button(d, "cmdOK")->click();
      },
      acted);
  Model empty;
  // With no meshes the list still has its NONE line, so row 0 is a valid start and OK on it
  // returns 0 rather than the cancel value.
  EXPECT_EQ(ChooseMesh(choosers, empty, 0), 0);
  EXPECT_TRUE(acted);
}

TEST_F(EditingDialogs, WeightsModeStartsByIndexAndCancelOrCloseMeansCancel) {
  struct Case {
    const char* Name;
    std::function<void(QDialog*)> Act;
    WeightsMode Result;
  };
  const Case cases[] = {
      {"OK as shown",
       [](QDialog* d) {
         EXPECT_EQ(d->windowTitle().toStdString(), "Load Weights");
         // Accepting the dialog untouched has to mean ByIndex, so option 0 must already be checked
         // when it opens.
         EXPECT_TRUE(Option(d, "optAssignMode", 0)->isChecked());
         EXPECT_EQ(Option(d, "optAssignMode", 0)->text().toStdString(), "Assign By Index");
         EXPECT_EQ(Option(d, "optAssignMode", 1)->text().toStdString(), "Assign By Position");
         Button(d, "cmdOK")->click();
       },
       WeightsMode::ByIndex},
      {"by position",
       [](QDialog* d) {
         Option(d, "optAssignMode", 1)->click();
         Button(d, "cmdOK")->click();
       },
       WeightsMode::ByPosition},
      {"Cancel",
       [](QDialog* d) {
         // Moves off the default first, so a dialog that reported its checked option despite
         // Cancel would return ByPosition and fail the case.
         Option(d, "optAssignMode", 1)->click();
         Button(d, "cmdCancel")->click();
       },
       WeightsMode::Cancel},
      {"close box", [](QDialog* d) { d->close(); }, WeightsMode::Cancel},
  };
  for (const Case& c : cases) {
    auto watch = WhenShown("frmWeights", c.Act, acted);
    EXPECT_EQ(choosers.ShowWeightsChooser(), c.Result) << c.Name;
    EXPECT_TRUE(acted) << c.Name;
  }
}

// The glTF import asks the same question under its own title.
TEST_F(EditingDialogs, MatchChooserCarriesTheTitleItIsGiven) {
  // The object name is still frmWeights and the options are still optAssignMode, so only the title
  // tells the two uses apart. Option 1 again gives ByPosition.
  auto watch = WhenShown(
      "frmWeights",
      [](QDialog* d) {
        EXPECT_EQ(d->windowTitle().toStdString(), "Import Weights from glTF");
        // The title is longer than the dialog's content: the frame must not have to cut it.
        EXPECT_GE(d->width(), d->fontMetrics().horizontalAdvance(d->windowTitle()) + 100);
        Option(d, "optAssignMode", 1)->click();
        Button(d, "cmdOK")->click();
      },
      acted);
  EXPECT_EQ(choosers.ShowMatchChooser("Import Weights from glTF"), WeightsMode::ByPosition);
  EXPECT_TRUE(acted);
}

TEST_F(EditingDialogs, MirrorDialogDefaultsAndTheUnassignEnablingRule) {
  auto watch = WhenShown(
      "frmMirror",
      [](QDialog* d) {
        EXPECT_EQ(d->windowTitle().toStdString(), "Mirror Weights");
        EXPECT_TRUE(Option(d, "optMirror", 0)->isChecked());
        EXPECT_EQ(Option(d, "optMirror", 1)->text().toStdString(), "Right To Left");
        // chkReassign is the box behind KeepExisting: checked means existing weights stay.
        auto* keep = d->findChild<QCheckBox*>("chkReassign");
        auto* unassign = d->findChild<QCheckBox*>("chkUnassign");
        EXPECT_TRUE(keep->isChecked());
        EXPECT_FALSE(unassign->isChecked());
        EXPECT_FALSE(unassign->isEnabled());
        EXPECT_EQ(d->findChild<QLabel*>("labMisc")->text().toStdString(),
                  "Note: Mirroring assumes the creature is viewed from the rear.");
        // Unassigning is offered only while existing weights are not kept. Three clicks take the
        // keep box from checked to off, on and off again, with the other box enabled, disabled and
        // enabled in step. It has to end enabled, because click() on a disabled box does nothing.
        keep->click();
        EXPECT_TRUE(unassign->isEnabled());
        keep->click();
        EXPECT_FALSE(unassign->isEnabled());
        keep->click();
        unassign->click();
        Option(d, "optMirror", 1)->click();
        Button(d, "cmdOK")->click();
      },
      acted);
  std::optional<MirrorOptions> choice = RunMirrorDialog(&owner);
  EXPECT_TRUE(acted);
  // Stops the test here if the dialog gave no choice, since the lines below dereference the
  // optional.
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(choice->Direction, MirrorDirection::RightToLeft);
  EXPECT_FALSE(choice->KeepExisting);
  EXPECT_TRUE(choice->UnassignIfNoMatch);

  // Every opening shows the defaults again; Cancel gives no choice.
  watch = WhenShown(
      "frmMirror",
      [](QDialog* d) {
        // The previous run ended on Right To Left with the keep box off, so finding the defaults
        // here proves that nothing carries over between openings.
        EXPECT_TRUE(Option(d, "optMirror", 0)->isChecked());
        EXPECT_TRUE(d->findChild<QCheckBox*>("chkReassign")->isChecked());
        Button(d, "cmdCancel")->click();
      },
      acted);
  EXPECT_FALSE(RunMirrorDialog(&owner).has_value());
  EXPECT_TRUE(acted);
}

// The window's own choosers: "Select Skin Mesh..." shows frmMeshes with the model's meshes.
TEST(EditingDialogsWindow, SelectSkinMeshShowsTheMeshChooser) {
  ScriptedUi ui;
  TempFolder programFolder;
  // The scripted answers and the folder are declared before the window, so they are destroyed
  // after it.
  frmMain window(PlainWindowOptions(ui, programFolder));
  window.Start(kExample);
  bool acted = false;
  auto watch = WhenShown(
      "frmMeshes",
      [](QDialog* d) {
        auto* list = d->findChild<QListWidget*>("lstMeshes");
        // One line for NONE and one for the example's single mesh, which is why mesh number and
        // row agree.
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(1)->text().toStdString(), "Raptor");
        // The chooser opens on the mesh that is the skin at the moment, number 1. Picking row 0
        // instead makes the result differ from the start, so the final check of SkinMesh cannot
        // pass by accident.
        EXPECT_EQ(list->currentRow(), 1);
        list->setCurrentRow(0);
        Button(d, "cmdOK")->click();
      },
      acted);
  window.findChild<QPushButton*>("cmdSelectSkinMesh")->click();
  EXPECT_TRUE(acted);
  EXPECT_EQ(window.State().TheModel.SkinMesh, 0);
  // Clears the open-file flag first, so that close() finds no open document to deal with.
  window.State().Doc.FileOpen = false;
  window.close();
}

}  // namespace
}  // namespace kav::test
