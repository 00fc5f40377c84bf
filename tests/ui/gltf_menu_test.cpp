#include <QAction>

#include "editor/commands.h"
#include "tests/ui/window_fixture.h"

namespace kav::test {
namespace {

using GltfMenu = WindowTest;

// File > "Export glTF..." writes the open creature; File > "Import Weights from glTF..." reads
// its assignments back into the edited mesh as one step that Ctrl+Z takes back.
TEST_F(GltfMenu, ExportThenImportIsOneUndoStep) {
  EXPECT_FALSE(Action("mnuFileExportGltf")->isEnabled());
  EXPECT_FALSE(Action("mnuFileImportGltfWeights")->isEnabled());
  const std::string sample = std::string(KAV_SAMPLES) + "/raptor.vhm";
  Start(sample);
  Settle();
  ASSERT_TRUE(Action("mnuFileExportGltf")->isEnabled());
  ASSERT_TRUE(Action("mnuFileImportGltfWeights")->isEnabled());

  // A name typed without an extension becomes a binary file.
  const std::string glb = programFolder / "raptor.glb";
  ui.Files.push_back(programFolder / "raptor");
  Trigger("mnuFileExportGltf");
  EXPECT_EQ(Slurp(glb).substr(0, 4), "glTF");
  EXPECT_TRUE(ui.Messages.empty());

  Model& model = window->State().TheModel;
  const std::vector<int16_t> original = model.Meshes[model.SkinMesh].VertexBones.Raw();
  window->State().Edit.ActiveBone = 3;
  AssignVertices(window->Commands(), {1, 2, 3});
  const std::vector<int16_t> changed = model.Meshes[model.SkinMesh].VertexBones.Raw();
  ASSERT_NE(changed, original);

  ui.Files.push_back(glb);
  choosers.WeightsAnswers.push_back(WeightsMode::ByIndex);
  Trigger("mnuFileImportGltfWeights");
  // The by index / by position question is asked under the import's own title.
  EXPECT_EQ(choosers.MatchTitles, std::vector<std::string>{"Import Weights from glTF"});
  EXPECT_EQ(model.Meshes[model.SkinMesh].VertexBones.Raw(), original);
  EXPECT_TRUE(ui.Messages.empty());

  Trigger("mnuEditUndo");
  EXPECT_EQ(model.Meshes[model.SkinMesh].VertexBones.Raw(), changed);
  Trigger("mnuEditRedo");
  EXPECT_EQ(model.Meshes[model.SkinMesh].VertexBones.Raw(), original);
}

}  // namespace
}  // namespace kav::test
