/*
 * Runs the commands for renaming a mesh, regenerating normals and reloading textures with scripted
 * answers in place of dialogs. A command takes its mesh from the choosers and its text from the
 * ui, and makes its changes through a ModelEdit, which records them and can swap them back. The
 * fixture builds a new creature model for each test; the texture test uses a bare model and a
 * loader that only counts.
 */
#include <gtest/gtest.h>

#include "tests/support/choosers_fake.h"
#include "tests/support/fakes.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/weights_models.h"
#include "tools/model_tools.h"

namespace kav {
namespace {

using test::CreatureModel;

struct ToolsFixture : ::testing::Test {
  Model model = CreatureModel();
  test::ScriptedUi ui;
  test::ScriptedChoosers choosers;
  void SetUp() override {
    model.Instances.Append(test::MakeInstance("Raptor"));
    // The added instance gets a name unlike its mesh's, so the rename test can tell that instances
    // are matched by the mesh they place and not by their own name.
    model.Instances[3].Name = "Second";
  }
};

TEST_F(ToolsFixture, RenamingAMeshRenamesTheInstancesThatPlaceIt) {
  choosers.MeshAnswers = {1};
  ui.Inputs = {std::string("Raptor2")};
  ModelEdit edit(model, "Rename Mesh");
  EXPECT_TRUE(RenameMeshCommand(edit, choosers, ui));
  EXPECT_EQ(choosers.MeshShown[0].Current, 0);
  EXPECT_EQ(ui.Prompts, (std::vector<std::string>{"Rename Mesh"}));
  EXPECT_EQ(model.Meshes[1].Name, "Raptor2");
  for (int i : {1, 3}) {
    EXPECT_EQ(model.Instances[i].Name, "Raptor2");
    EXPECT_EQ(model.Instances[i].MeshName, "Raptor2");
  }
  EXPECT_EQ(model.Instances[2].MeshName, "$Raptor");
  // Swapping brings back instance 3's own name too, which the rename had overwritten with
  // "Raptor2".
  edit.Swap();
  EXPECT_EQ(model.Meshes[1].Name, "Raptor");
  EXPECT_EQ(model.Instances[3].Name, "Second");
}

TEST_F(ToolsFixture, CancelNoneOrAnEmptyNameChangeNothing) {
  const Model before = model;
  // The answers -1 and 0 end the command at the chooser. The two answers of 1 go on to the prompt,
  // where first an empty name and then no input at all end it.
  choosers.MeshAnswers = {-1, 0, 1, 1};
  ui.Inputs = {std::string(""), std::nullopt};
  ModelEdit edit(model, "Rename Mesh");
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(RenameMeshCommand(edit, choosers, ui));
  choosers.MeshAnswers = {-1, 0};
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(RegenerateNormalsCommand(edit, choosers));
  EXPECT_EQ(model.Meshes, before.Meshes);
  EXPECT_EQ(model.Instances, before.Instances);
  EXPECT_FALSE(edit.Changed());
}

TEST_F(ToolsFixture, RegenerateNormalsCommandWorksOnTheChosenMesh) {
  choosers.MeshAnswers = {3};
  ModelEdit edit(model, "Re-generate Normals");
  EXPECT_TRUE(RegenerateNormalsCommand(edit, choosers));
  EXPECT_EQ(model.Meshes[3].NormalCount(), 2);
  EXPECT_EQ(model.Meshes[1].NormalCount(), 0);
}

// Takes the place of the real loader: it notes each colour path, hands out ids counting from 1,
// and ignores the second path.
class CountingTextures : public TextureLoader {
 public:
  int Clears = 0;
  std::vector<std::string> Loaded;
  int16_t LoadTexture(const std::string& color, const std::string&) override {
    Loaded.push_back(color);
    return static_cast<int16_t>(Loaded.size());
  }
  void ClearTextures() override { ++Clears; }
};

TEST(ReloadTextures, LoadsEveryMaterialAnewAndShowsTheLogForMissingFiles) {
  test::ScratchFolder folder;
  folder.Write("hide.bmp", "BM");
  Model model;
  // The stored folder does not match where the file lies; the reload must find hide.bmp by its
  // title in the model's folder. The ids 5 and 6 are old values that must not survive.
  model.Materials.Append(Material{"hide", "C:\\old\\skins\\hide.bmp", "", "", 5});
  model.Materials.Append(Material{"eyes", "eyes.bmp", "", "", 6});
  test::RecordingReporter report;
  CountingTextures textures;
  ModelEdit edit(model, "Reload Textures");
  ReloadTextures(edit, folder.File("raptor.vhm"), report, textures);
  EXPECT_EQ(textures.Clears, 1);
  EXPECT_EQ(textures.Loaded, (std::vector<std::string>{folder.File("hide.bmp")}));
  EXPECT_EQ(model.Materials[1].TextureId, 1);
  // A missing file never reaches the loader, and its material ends with id 0 instead of keeping
  // the old 6.
  EXPECT_EQ(model.Materials[2].TextureId, 0);
  EXPECT_EQ(report.Lines, (std::vector<std::string>{"Texture \"eyes.bmp\" not found."}));
  EXPECT_EQ(report.ShowCount, 1);
  EXPECT_TRUE(edit.Changed());
}

}  // namespace
}  // namespace kav
