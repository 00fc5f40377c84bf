// The editor layer: every command is one step that takes back exactly what it changed (the
// selection fields included), tells its listener once, and the history keeps to its bounds.
#include <gtest/gtest.h>

#include <random>

#include "editor/commands.h"
#include "tests/support/choosers_fake.h"
#include "tests/support/fakes.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/weights_models.h"
#include "weights/wif.h"

namespace kav {
namespace {

using test::CreatureModel;

struct Snapshot {
  Model TheModel;
  EditSelection Selection;
  bool operator==(const Snapshot&) const = default;
};

// What a failure shows: the selection and each mesh's name, kind, bones and normal count.
void PrintTo(const Snapshot& s, std::ostream* out) {
  const EditSelection& e = s.Selection;
  *out << "skin " << e.SkinMesh << " shadow " << e.ShadowMesh << " bone " << e.ActiveBone
       << " target " << e.EditTarget << " offset " << e.SkinOffset.x << "," << e.SkinOffset.y << ","
       << e.SkinOffset.z << " scale " << e.SkinScale;
  for (const Mesh& m : s.TheModel.Meshes) {
    *out << " | " << m.Name << (m.IsSkin ? " skin" : "") << " n" << m.NormalCount() << " [";
    for (int16_t b : m.VertexBones) *out << b << " ";
    *out << "]";
  }
  for (const Instance& i : s.TheModel.Instances) *out << " | " << i.Name << "/" << i.MeshName;
}

struct EditorFixture : ::testing::Test, EditorListener {
  Model model = CreatureModel();
  EditState state;
  Settings settings;
  AliasTable aliases;
  test::ScriptedUi ui;
  test::RecordingReporter report;
  test::ScriptedChoosers choosers;
  Editor editor{model, state, settings, aliases, {ui, report, choosers}};
  std::vector<ModelChange> heard;

  void SetUp() override { editor.SetListener(this); }
  void ModelChanged(const ModelChange& change) override { heard.push_back(change); }
  Snapshot Now() const { return {model, ReadSelection(model, state)}; }
};

TEST_F(EditorFixture, UndoOfSelectSkinMeshPutsBackTheSkinAndItsPlaceInTheView) {
  state.SkinOffset = Vec3{-1, -2, -3};
  state.SkinScale = 0.5f;
  const Snapshot before = Now();
  SelectSkin(editor, 3);  // the plain mesh: it becomes a skin; no instance places it
  ASSERT_EQ(model.SkinMesh, 3);
  ASSERT_TRUE(model.Meshes[3].IsSkin);
  const Snapshot after = Now();

  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(Now(), before);
  EXPECT_FALSE(model.Meshes[3].IsSkin);
  ASSERT_TRUE(editor.Redo());
  EXPECT_EQ(Now(), after);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[1].Kind, ChangeKind::Undone);
  EXPECT_EQ(heard[1].StepName, "Select Skin Mesh");
}

TEST_F(EditorFixture, ChoosingAMeshThatIsAlreadyASkinIsAStepOfItsOwn) {
  state.ActiveBone = 4;
  AssignVertices(editor, {4});  // an older edit on the skin mesh
  SelectSkin(editor, 2);        // "$Raptor" is a skin already: nothing but the selection changes
  EXPECT_EQ(editor.History().UndoName(), "Select Skin Mesh");
  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(model.SkinMesh, 1);
  EXPECT_EQ(model.Meshes[1].VertexBones[4], 4) << "the older edit stays until its own undo";
  // The skin chosen again is placed by its instance: that changes its place in the view. Once
  // placed, choosing it again changes nothing and makes no step.
  SelectSkin(editor, 1);
  ASSERT_EQ(heard.back().Kind, ChangeKind::Done);
  EXPECT_EQ(state.SkinScale, 0.5f);
  const size_t steps = editor.History().StepCount();
  SelectSkin(editor, 1);
  EXPECT_EQ(heard.back().Kind, ChangeKind::Unchanged);
  EXPECT_EQ(editor.History().StepCount(), steps);
}

TEST_F(EditorFixture, RedoPutsBackTheBoneTheStepChoseEvenAfterAnotherWasClicked) {
  state.ActiveBone = 1;
  ASSERT_TRUE(ReassignActiveBone(editor, 2));
  state.ActiveBone = 4;  // a bone clicked in the list: no step
  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(state.ActiveBone, 1);
  ASSERT_TRUE(editor.Redo());
  EXPECT_EQ(state.ActiveBone, 2);
  EXPECT_EQ(model.Meshes[1].VertexBones.Raw(), (std::vector<int16_t>{2, 2, 2, 0, 4, 2}));
}

// The bones an import read become one step under the import's name; a table that does not fit
// the mesh, or a mesh that is no skin, changes nothing.
TEST_F(EditorFixture, ImportedWeightsAreOneStepAndATableThatDoesNotFitIsRefused) {
  const Snapshot before = Now();
  EXPECT_FALSE(ApplyImportedWeights(editor, 1, {1, 2}));
  EXPECT_FALSE(ApplyImportedWeights(editor, 3, {1, 1}));  // the plain mesh
  EXPECT_EQ(Now(), before);
  ASSERT_TRUE(ApplyImportedWeights(editor, 1, {4, -1, 4, -1, 0, 1}));
  EXPECT_EQ(model.Meshes[1].VertexBones.Raw(), (std::vector<int16_t>{4, 1, 4, 0, 0, 1}));
  EXPECT_EQ(editor.History().UndoName(), "Import Weights from glTF");
  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(Now(), before);
}

TEST_F(EditorFixture, EveryCommandEndsInOneNotification) {
  state.ActiveBone = 4;
  AssignVertices(editor, {1, 2});
  UnassignActiveBone(editor);
  ui.Answers = {MsgAnswer::No};
  state.ActiveBone = 0;
  UnassignActiveBone(editor);  // asked, answered No: nothing changed
  editor.Undo();
  editor.Redo();
  std::vector<std::pair<ChangeKind, std::string>> got;
  for (const ModelChange& c : heard) got.emplace_back(c.Kind, c.StepName);
  EXPECT_EQ(got,
            (std::vector<std::pair<ChangeKind, std::string>>{{ChangeKind::Done, "Assign"},
                                                             {ChangeKind::Done, "Unassign"},
                                                             {ChangeKind::Unchanged, "Unassign"},
                                                             {ChangeKind::Undone, "Unassign"},
                                                             {ChangeKind::Redone, "Unassign"}}));
}

TEST(EditHistoryBounds, TheOldestStepsGoFirstByCountAndByMemory) {
  Model m = CreatureModel();
  auto assign = [&m](int16_t bone) {
    ModelEdit e(m, "Assign " + std::to_string(bone));
    e.SetVertexBone(1, 1, bone);
    return e;
  };
  EditHistory byCount(HistoryBounds{3, size_t{1} << 30});
  for (int16_t b = 1; b <= 5; ++b) byCount.Push(assign(b));
  EXPECT_EQ(byCount.StepCount(), 3u);
  int undone = 0;
  while (byCount.Undo()) ++undone;
  EXPECT_EQ(undone, 3);
  EXPECT_EQ(m.Meshes[1].VertexBones[1], 2) << "the state after the last step that was dropped";

  // A whole-mesh step weighs far more than a one-vertex step; a bound between them keeps the
  // newest step only, however large.
  m.Meshes[1].Normals.Resize(4000);
  ModelEdit whole(m, "Whole");
  whole.ChangeMesh(1);
  const size_t wholeBytes = Step(std::move(whole)).Bytes();
  EXPECT_GT(wholeBytes, 4000 * sizeof(Vec3));
  EditHistory byMemory(HistoryBounds{100, wholeBytes / 2});
  byMemory.Push(assign(1));
  ModelEdit big(m, "Big");
  big.ChangeMesh(1)->Normals.Resize(10);
  byMemory.Push(std::move(big));
  EXPECT_EQ(byMemory.StepCount(), 1u);
  EXPECT_EQ(byMemory.UndoName(), "Big");
  byMemory.Push(assign(2));
  EXPECT_EQ(byMemory.StepCount(), 1u);
  EXPECT_LT(byMemory.Bytes(), wholeBytes / 2);
  byMemory.Clear();
  EXPECT_EQ(byMemory.Bytes(), 0u);
}

// The state an undo or redo must reach: the model of the step's side, and of the selection
// fields the fields the step changed from its side; the others stay as they are now (a bone
// clicked after the step is not the step's to take back).
Snapshot Reached(const Snapshot& side, const Snapshot& otherSide, const Snapshot& now) {
  Snapshot want = side;
  EditSelection& w = want.Selection;
  const EditSelection &o = otherSide.Selection, &n = now.Selection;
  auto keep = [](auto& field, const auto& other, const auto& current) {
    if (field == other) field = current;
  };
  keep(w.SkinMesh, o.SkinMesh, n.SkinMesh);
  keep(w.ShadowMesh, o.ShadowMesh, n.ShadowMesh);
  keep(w.ActiveBone, o.ActiveBone, n.ActiveBone);
  keep(w.EditTarget, o.EditTarget, n.EditTarget);
  keep(w.ShadeMode, o.ShadeMode, n.ShadeMode);
  keep(w.SkinOffset, o.SkinOffset, n.SkinOffset);
  keep(w.SkinScale, o.SkinScale, n.SkinScale);
  return want;
}

struct LastChange : EditorListener {
  std::optional<ModelChange> Last;
  void ModelChanged(const ModelChange& change) override { Last = change; }
};

// A creature with a left and a right half, a shadow skin and a plain mesh, so that every
// command has something to change.
Model HalvesModel() {
  Model m;
  auto bone = [&m](const char* name, float x, bool shadow, int16_t mirror) {
    Bone& b = m.Bones.Append(test::MakeBone(name, shadow));
    b.Position = Vec3{x, 1, 0};
    b.Mirror = mirror;
  };
  bone("Spine01", 0, false, 1);
  bone("ArmL02", -1, false, 3);
  bone("ArmR03", 1, false, 2);
  bone("$J$Spine01", 0, true, 4);
  Mesh skin = test::MakeSkinMesh("Raptor", {});
  for (int i = 0; i < 6; ++i)
    for (float side : {-1.0f, 1.0f}) {
      skin.Vertices.Append(Vec3{side * 0.25f * (i % 3 + 1), 0.5f * i, 0.1f * i});
      skin.VertexBones.Append(static_cast<int16_t>(i % 4));
      skin.VertexJoints.Append(0);
    }
  for (int16_t f = 1; f + 2 <= skin.VertexCount(); f += 3) {
    Face face;
    face.VertexIndex = {f, static_cast<int16_t>(f + 1), static_cast<int16_t>(f + 2)};
    skin.Faces.Append(face);
  }
  m.Meshes.Append(skin);
  m.Meshes.Append(test::MakeSkinMesh("$Raptor", {4, 0, 4}));
  Mesh rock;
  rock.Name = "Rock";
  rock.Vertices.Append(Vec3{-0.5f, 0, 0});
  rock.Vertices.Append(Vec3{0.5f, 0, 0});
  m.Meshes.Append(rock);
  m.Instances.Append(test::MakeInstance("Raptor", Vec3{0, 1, 0}, 2));
  m.Instances.Append(test::MakeInstance("$Raptor"));
  m.Instances.Append(test::MakeInstance("Rock", Vec3{3, 0, 0}, 4));
  m.SkinMesh = 1;
  m.ShadowMesh = 2;
  return m;
}

// Random sequences of every command, with undo and redo among them. Before and after each
// step the whole model and the selection are kept; every undo must give back exactly the
// state before its step and every redo exactly the state after it, and a command that made no
// step must have changed nothing.
TEST(EditorRandomSequences, EveryUndoGivesBackTheStateBeforeItsStep) {
  test::ScratchFolder folder;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    Model model = HalvesModel();
    EditState state;
    Settings settings;
    AliasTable aliases;
    test::ScriptedUi ui;
    test::RecordingReporter report;
    test::ScriptedChoosers choosers;
    Editor editor{model, state, settings, aliases, {ui, report, choosers}, HistoryBounds{12}};
    const std::string wif = folder.File("w" + std::to_string(seed) + ".wif");
    ASSERT_TRUE(SaveWeights(wif, model, 1, ui));
    auto now = [&] { return Snapshot{model, ReadSelection(model, state)}; };
    LastChange heard;
    editor.SetListener(&heard);
    std::vector<std::pair<Snapshot, Snapshot>> done, undone;  // before and after each step

    for (int action = 0; action < 60; ++action) {
      const int what = pick(15);
      if (what == 12) {
        if (done.empty()) continue;
        const Snapshot want = Reached(done.back().first, done.back().second, now());
        ASSERT_TRUE(editor.Undo());
        EXPECT_EQ(now(), want) << "undo of action " << action;
        undone.push_back(done.back());
        done.pop_back();
        continue;
      }
      if (what == 13) {
        if (undone.empty()) continue;
        const Snapshot want = Reached(undone.back().second, undone.back().first, now());
        ASSERT_TRUE(editor.Redo());
        EXPECT_EQ(now(), want) << "redo of action " << action;
        done.push_back(undone.back());
        undone.pop_back();
        continue;
      }
      // Between steps the user may pick another bone or edit the other mesh; neither is a step.
      if (pick(3) == 0) state.ActiveBone = static_cast<int16_t>(pick(5));
      if (pick(5) == 0) state.EditTarget = static_cast<int16_t>(pick(2));
      const Snapshot before = now();
      heard.Last.reset();
      const int16_t bone = static_cast<int16_t>(pick(5));
      const int16_t mesh = static_cast<int16_t>(pick(4));
      switch (what) {
        case 0:
          AssignVertices(editor, {pick(12) + 1, pick(12) + 1, 40});
          break;
        case 1:
          ui.Answers = {pick(2) ? MsgAnswer::Yes : MsgAnswer::No};
          UnassignActiveBone(editor);
          break;
        case 2:
          ReassignActiveBone(editor, bone);
          break;
        case 3:
          SwapActiveBone(editor, bone);
          break;
        case 4:
          SelectSkin(editor, mesh);
          break;
        case 5:
          SelectShadow(editor, mesh);
          break;
        case 6: {
          MirrorOptions options;
          options.Direction = pick(2) ? MirrorDirection::RightToLeft : MirrorDirection::LeftToRight;
          options.KeepExisting = pick(2);
          options.UnassignIfNoMatch = !options.KeepExisting && pick(2);
          settings.Aliases.BoneAliasNames = pick(2);
          MirrorEditedMesh(editor, options);
          break;
        }
        case 7:
          choosers.WeightsAnswers = {pick(2) ? WeightsMode::ByIndex : WeightsMode::ByPosition};
          ui.Answers = {MsgAnswer::Yes, MsgAnswer::Yes};
          LoadWeightsFile(editor, wif);
          break;
        case 8:
          AutoAssignMesh(editor, mesh);
          break;
        case 9:
          choosers.MeshAnswers = {mesh};
          ui.Inputs = {"Name" + std::to_string(pick(3))};
          RenameMeshAsking(editor);
          break;
        case 10:
          RegenerateMeshNormals(editor, mesh);
          break;
        case 11: {
          std::string dialogPath = folder.File("");
          ui.Files = {wif};
          choosers.WeightsAnswers = {WeightsMode::ByIndex};
          LoadWeightsAsking(editor, dialogPath);
          break;
        }
        case 14: {
          // As an import reads them: a bone or -1 (kept) per vertex of the mesh.
          std::vector<int16_t> bones(model.IsValidMesh(mesh) ? model.Meshes[mesh].VertexCount()
                                                             : 0);
          for (int16_t& b : bones) b = static_cast<int16_t>(pick(6) - 1);
          ApplyImportedWeights(editor, mesh, bones);
          break;
        }
      }
      ui.Answers.clear();
      ui.Inputs.clear();
      if (!heard.Last || heard.Last->Kind != ChangeKind::Done) {
        EXPECT_EQ(now(), before) << "command " << what << " changed something without a step";
        continue;
      }
      EXPECT_EQ(editor.History().UndoName(), heard.Last->StepName);
      done.push_back({before, now()});
      undone.clear();
      if (done.size() > 12) done.erase(done.begin());  // the history's bound drops it too
    }
    while (!done.empty()) {
      const Snapshot want = Reached(done.back().first, done.back().second, now());
      ASSERT_TRUE(editor.Undo());
      EXPECT_EQ(now(), want);
      done.pop_back();
    }
    EXPECT_FALSE(editor.Undo());
  }
}

}  // namespace
}  // namespace kav
