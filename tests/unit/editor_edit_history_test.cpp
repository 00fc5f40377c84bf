#include <gtest/gtest.h>

#include "editor/edit_history.h"

namespace kav {
namespace {

// Meshes and vertices are numbered from 1, while Bones() returns a plain vector counted from 0.
// Only mesh 1 starts as a skin; mesh 2 has two vertices and no bone table.
Model TwoSkins() {
  Model m;
  for (int i = 0; i < 2; ++i) m.Bones.Append().Name = "B0" + std::to_string(i + 1);
  Mesh& skin = m.Meshes.Append();
  skin.Name = "Skin";
  skin.IsSkin = true;
  skin.Vertices.Resize(4);
  skin.VertexBones.Raw() = {0, 1, 2, 0};
  Mesh& plain = m.Meshes.Append();
  plain.Name = "Plain";
  plain.Vertices.Resize(2);
  m.SkinMesh = 1;
  return m;
}

std::vector<int16_t> MeshBones(const Model& m, int32_t mesh) {
  return m.Meshes[mesh].VertexBones.Raw();
}

TEST(EditHistory, UndoAndRedoWalkTheStepsInOrder) {
  Model m = TwoSkins();
  EditHistory history;
  EXPECT_FALSE(history.Undo());
  EXPECT_FALSE(history.Redo());

  ModelEdit first(m, "Assign");
  first.SetVertexBone(1, 1, 2);
  first.SetVertexBone(1, 1, 1);  // a vertex changed twice in one step comes back once
  history.Push(std::move(first));
  ModelEdit second(m, "Swap");
  second.SetVertexBone(1, 2, 2);
  second.SetVertexBone(1, 3, 1);
  history.Push(std::move(second));
  ASSERT_EQ(MeshBones(m, 1), (std::vector<int16_t>{1, 2, 1, 0}));
  EXPECT_EQ(history.UndoName(), "Swap");

  ASSERT_TRUE(history.Undo());
  EXPECT_EQ(MeshBones(m, 1), (std::vector<int16_t>{1, 1, 2, 0}));
  EXPECT_EQ(history.RedoName(), "Swap");
  ASSERT_TRUE(history.Undo());
  EXPECT_EQ(MeshBones(m, 1), (std::vector<int16_t>{0, 1, 2, 0}));
  EXPECT_FALSE(history.CanUndo());

  ASSERT_TRUE(history.Redo());
  ASSERT_TRUE(history.Redo());
  EXPECT_EQ(MeshBones(m, 1), (std::vector<int16_t>{1, 2, 1, 0}));
  EXPECT_FALSE(history.CanRedo());
}

TEST(EditHistory, ANewStepDropsWhatWasUndone) {
  Model m = TwoSkins();
  EditHistory history;
  ModelEdit a(m, "A");
  a.SetVertexBone(1, 4, 1);
  history.Push(std::move(a));
  history.Undo();
  ModelEdit b(m, "B");
  b.SetVertexBone(1, 1, 2);
  history.Push(std::move(b));
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(MeshBones(m, 1), (std::vector<int16_t>{2, 1, 2, 0}));
  history.Clear();
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(MeshBones(m, 1), (std::vector<int16_t>{2, 1, 2, 0})) << "clearing changes no model";
}

TEST(EditHistory, WholeMeshStepsAndTheSelectedSkinStayingASkin) {
  Model m = TwoSkins();
  EditHistory history;
  // The plain mesh becomes the skin (as "Select Skin Mesh..." does), then gets a bone.
  ModelEdit select(m, "Select Skin Mesh");
  select.ChangeMesh(2);
  MakeSkin(m, 2);
  m.SkinMesh = 2;
  history.Push(std::move(select));
  ModelEdit assign(m, "Assign");
  assign.SetVertexBone(2, 2, 1);
  history.Push(std::move(assign));

  history.Undo();
  EXPECT_EQ(MeshBones(m, 2), (std::vector<int16_t>{0, 0}));
  history.Undo();
  // The mesh as it was before is back, but it is still the chosen skin, so it keeps a table.
  EXPECT_TRUE(m.Meshes[2].IsSkin);
  EXPECT_EQ(MeshBones(m, 2), (std::vector<int16_t>{0, 0}));
  history.Redo();
  history.Redo();
  EXPECT_EQ(MeshBones(m, 2), (std::vector<int16_t>{0, 1}));
}

// Whether the model differs from its file follows the history: undoing back to the saved state
// is no change, a step away from it in either direction is one, and a saved state that can no
// longer be reached (dropped by the bound, or cut off by a new step) stays a change for good.
TEST(EditHistory, TheSavedStateIsFoundAgainByUndoAndRedo) {
  Model m = TwoSkins();
  EditHistory history(HistoryBounds{2, size_t{1} << 30});
  auto step = [&](int32_t vertex, int16_t bone) {
    ModelEdit e(m, "Assign");
    e.SetVertexBone(1, vertex, bone);
    history.Push(std::move(e));
  };
  EXPECT_FALSE(history.Modified()) << "as read";
  step(1, 1);
  EXPECT_TRUE(history.Modified());
  history.Undo();
  EXPECT_FALSE(history.Modified());
  history.Redo();
  EXPECT_TRUE(history.Modified());
  history.MarkSaved();
  EXPECT_FALSE(history.Modified());
  history.Undo();
  EXPECT_TRUE(history.Modified()) << "undoing away from the saved state";
  history.Redo();
  EXPECT_FALSE(history.Modified());

  // Saved with a step undone: the redo leads back, a new step cuts it off.
  history.Undo();
  history.MarkSaved();
  history.Redo();
  EXPECT_TRUE(history.Modified());
  history.Undo();
  EXPECT_FALSE(history.Modified());
  step(2, 2);
  history.Undo();
  EXPECT_FALSE(history.Modified()) << "the new step was taken back";
  history.Redo();
  history.MarkSaved();  // saved after the one step kept
  step(3, 1);           // the saved state is one step back
  EXPECT_TRUE(history.Modified());
  history.Undo();
  EXPECT_FALSE(history.Modified());
  history.Redo();
  step(4, 1);  // the bound drops the oldest step: the saved state is the oldest one kept
  history.Undo();
  EXPECT_TRUE(history.Modified());
  history.Undo();
  EXPECT_FALSE(history.Modified());
  history.Redo();
  history.Redo();
  step(4, 2);  // drops the step that led from the saved state: it cannot be reached
  while (history.Undo()) EXPECT_TRUE(history.Modified());
  EXPECT_TRUE(history.Modified());

  history.Clear();
  EXPECT_FALSE(history.Modified()) << "the next model starts as its file holds it";
  history.MarkUnsaved();
  EXPECT_TRUE(history.Modified());
  step(1, 2);
  history.Undo();
  EXPECT_TRUE(history.Modified()) << "a model that was never saved";
}

}  // namespace
}  // namespace kav
