// The editor document over random sequences of commands with Open, New, Revert, Save and Close
// among them: whatever closes or replaces the model takes its undo steps with it, the unsaved
// mark is off exactly where the model is what its file holds, and a declined question changes
// nothing.
#include <gtest/gtest.h>

#include <random>

#include "editor/commands.h"
#include "editor/document.h"
#include "tests/support/choosers_fake.h"
#include "tests/support/fakes.h"
#include "tests/support/load_session.h"
#include "tests/support/scratch_folder.h"

namespace kav {
namespace {

// The model a fresh read of the file gives.
Model ReadBack(const std::string& path) {
  test::LoadSession read;
  EXPECT_TRUE(read.Load(path)) << path;
  return read.TheModel;
}

struct NoListener : DocumentListener {
  void ModelChanged(const ModelChange&) override {}
  void DocumentChanged(DocumentEvent) override {}
};

TEST(EditorDocumentSequences, ClosingOrReplacingTheModelForgetsItsStepsAndTheMarkFollowsTheFile) {
  test::ScratchFolder folder;
  const std::string creature =
      folder.Write("creature.vhm", test::ScratchFolder::Read(KAV_FIXTURES "/mirror_creature.vhm"));
  const std::string example =
      folder.Write("example.vhm", test::ScratchFolder::Read(KAV_FIXTURES "/worked_example.vhm"));
  for (unsigned seed = 1; seed <= 25; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    test::ScriptedUi ui;
    test::RecordingReporter report;
    test::ScriptedChoosers choosers;
    DiskFiles files;
    std::string newFrom;  // what File > New reads, as the New dialog does
    Document* doc = nullptr;
    Document document({ui, report, choosers, files, nullptr,
                       [&] {
                         LoadVHM(doc->TheModel(), newFrom, doc->LoadServicesFor());
                         doc->NewModelOpened();
                       }},
                      HistoryBounds{10});
    doc = &document;
    NoListener listener;
    document.SetListener(&listener);
    Editor& editor = document.Commands();
    Model& model = document.TheModel();
    const DocumentState& state = document.State();
    // The model as its file holds it, while one is open from a file or saved.
    std::optional<Model> saved;
    auto forgotten = [&] { return !editor.History().CanUndo() && !editor.History().CanRedo(); };

    document.OpenFile(creature);
    ASSERT_TRUE(state.FileOpen);
    saved = model;
    for (int action = 0; action < 80; ++action) {
      SCOPED_TRACE("action " + std::to_string(action));
      const bool wasModified = document.HasUnsavedChanges();
      const Model before = model;
      const EditSelection selectionBefore = ReadSelection(model, document.Edit());
      const bool fromFile = state.FromFile;
      const size_t stepsBefore = editor.History().StepCount();
      // Every question the closing commands ask is answered at random.
      const bool yes = pick(4) != 0;
      ui.Answers = {yes ? MsgAnswer::Yes : MsgAnswer::No};
      const bool asked = state.FileOpen && wasModified;
      const bool goesAhead = !asked || yes;
      const int16_t bone = static_cast<int16_t>(pick(6));
      const int what = pick(15);
      bool replaced = false;  // the command closed the model and read or made another
      switch (what) {
        case 0:
          AssignVertices(editor, {pick(12) + 1, pick(12) + 1});
          break;
        case 1:
          document.Edit().ActiveBone = bone;
          UnassignActiveBone(editor);
          break;
        case 2:
          ReassignActiveBone(editor, bone);
          break;
        case 3:
          SwapActiveBone(editor, bone);
          break;
        case 4:
          MirrorEditedMesh(editor, MirrorOptions{});
          break;
        case 5:
          RegenerateMeshNormals(editor, pick(3) + 1);
          break;
        case 6:
        case 7:
          what == 6 ? editor.Undo() : editor.Redo();
          break;
        case 8: {
          ui.Files = {folder.File("saved" + std::to_string(pick(2)) + ".vhm")};
          document.CommandSave();
          break;
        }
        case 9:
          ui.Files = {pick(2) ? creature : example};
          document.CommandOpen();
          replaced = true;
          break;
        case 10:
          document.CommandRevert();
          replaced = fromFile;
          break;
        case 11:
          document.CommandClose();
          break;
        case 12:
          newFrom = pick(2) ? creature : example;
          document.CommandNew();
          replaced = true;
          break;
        default:
          document.Edit().EditTarget = static_cast<int16_t>(pick(2));
          break;
      }
      ui.Answers.clear();
      ui.Files.clear();
      // Revert has nothing to go back to for a model that was not read from a file.
      const bool closing = what == 9 || what == 11 || what == 12 || (what == 10 && fromFile);
      if (closing && asked && !yes) {
        EXPECT_EQ(model, before) << "No keeps the model";
        EXPECT_EQ(editor.History().StepCount(), stepsBefore) << "and its steps";
        EXPECT_TRUE(document.HasUnsavedChanges());
        continue;
      }
      if (closing && goesAhead) {
        EXPECT_TRUE(forgotten()) << "command " << what << " kept the steps of the model before";
        EXPECT_FALSE(editor.Undo());
      }
      if (!state.FileOpen) {
        EXPECT_EQ(model.MeshCount(), 0);
        EXPECT_FALSE(document.HasUnsavedChanges());
        saved.reset();
        // Nothing to work on: open one again.
        document.OpenFile(pick(2) ? creature : example);
        ASSERT_TRUE(state.FileOpen);
        EXPECT_TRUE(forgotten());
        saved = model;
        continue;
      }
      if (what == 12 && goesAhead) {
        EXPECT_TRUE(document.HasUnsavedChanges()) << "a new model is in no file";
        EXPECT_FALSE(state.FromFile);
        saved.reset();
        continue;
      }
      if (replaced && goesAhead) {
        EXPECT_FALSE(document.HasUnsavedChanges());
        EXPECT_EQ(model, ReadBack(state.FileName)) << "read from " << state.FileName;
        saved = model;
        continue;
      }
      if (what == 8) {
        EXPECT_FALSE(document.HasUnsavedChanges()) << "saved as " << state.FileName;
        saved = model;
      }
      // The mark is off only where the model is what its file holds.
      if (!document.HasUnsavedChanges()) {
        ASSERT_TRUE(saved.has_value()) << "no file holds this model";
        EXPECT_EQ(model, *saved);
      } else if (!wasModified && model == before &&
                 ReadSelection(model, document.Edit()) == selectionBefore) {
        ADD_FAILURE() << "command " << what << " changed nothing but set the mark";
      }
    }
  }
}

}  // namespace
}  // namespace kav
