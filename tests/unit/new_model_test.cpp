/*
 * Drives NewModelDialog the way a user would: Build lists the presets, ClickPreset and Browse make
 * the two choices, and Ok loads the preset and then the skin model file into one model. The input
 * is small texts written to a scratch folder, while message boxes, file prompts and the mesh
 * chooser are scripted and recorded. The fixture's members are shared by these steps, so a test
 * can follow one Ok through the model, the edit state, the messages and the order of host calls.
 * Choose has to run before Ok, and scripted mesh answers are queued before Ok as well.
 */
#include "new_model/new_model.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/strings.h"
#include "tests/support/choosers_fake.h"
#include "tests/support/fakes.h"
#include "tests/support/scratch_folder.h"
#include "weights/skin_select.h"

namespace kav {
namespace {

// Two bones and an instance but no mesh, so meshes in a loaded model come from the skin text. The
// instance's scale of 2 is what later gives a SkinScale of 1 / 2 = 0.5.
const char* PresetText =
    "bone \"Bone01\"\r\n{\r\n position = (0,0,1)\r\n rotation = (0,0,0)\r\n}\r\n\r\n"
    "bone \"Bone02\"\r\n{\r\n position = (0,0,2)\r\n rotation = (0,0,0)\r\n}\r\n\r\n"
    "instance \"Raptor\"\r\n{\r\n mesh = \"Raptor\"\r\n position = (4,0,0)\r\n"
    " rotation = (0,0,0)\r\n scale = 2\r\n}\r\n";
// The number after each position is a joint: 1, 2, 2 must end up as the bones Bone01, Bone02,
// Bone02. Rock has neither joints nor an instance in the preset, which the skin choice test relies
// on.
const char* SkinText =
    "skin \"Raptor\"\r\n{\r\n v = (0,0,0),1\r\n v = (1,0,0),2\r\n v = (0,1,0),2\r\n}\r\n\r\n"
    "mesh \"Rock\"\r\n{\r\n v = (0,0,0)\r\n}\r\n";
// The index 99999 is above 32767, the largest 16-bit signed value, and the mesh has no vertices at
// all. It serves as both the broken preset and the broken skin.
const char* BrokenText = "mesh \"Rock\"\r\n{\r\n f = (1,2,99999),(1,2,3),(1,2,3),1\r\n}\r\n";

// Keeps the calls in one list, so a single comparison checks their order and also that no other
// call was made.
class RecordingHost : public NewModelHost {
 public:
  std::vector<std::string> Calls;
  void NewModelOpened() override { Calls.push_back("opened"); }
  void RefreshBoneLists() override { Calls.push_back("refresh"); }
  void CloseNewDialog() override { Calls.push_back("close"); }
  void HideNewDialog() override { Calls.push_back("hide"); }
  void ApplyAliases() override { Calls.push_back("aliases"); }
};

struct NewModelFixture : ::testing::Test {
  test::ScratchFolder folder;
  Model model;
  EditState state;
  test::ScriptedUi ui;
  test::RecordingReporter report;
  test::ScriptedChoosers choosers;
  NoTextures textures;
  // Members are initialised in declaration order, so model, state and ui must stay declared above
  // this one.
  MeshSelection selection{model, state, ui};
  RecordingHost host;
  NewModelDialog dialog;
  std::string dialogPath = "/start";

  LoadServices Services() { return LoadServices{report, ui, textures, selection}; }
  void SetUp() override {
    // A directory whose name ends in .preset must not be listed as a preset; creating it also
    // creates the presets folder for the writes below.
    std::filesystem::create_directories(folder.File("presets/folder.preset"));
    folder.Write("presets/Raptor.PRESET", PresetText);
    folder.Write("presets/Broken.preset", BrokenText);
    // The extension only begins with .preset, so this one must be left out of the list too.
    folder.Write("presets/Notes.presetx", PresetText);
    folder.Write("raptor_skin.vhm", SkinText);
    folder.Write("broken_skin.vhm", BrokenText);
  }
  // Builds the dialog and makes both choices: the preset row and the skin model file.
  void Choose(int32_t row, const std::string& skin) {
    // Build drops an earlier preset choice, so it has to come before the click. Row 0 is Broken
    // and row 1 is Raptor.
    dialog.Build(folder.Path(), ui);
    dialog.ClickPreset(row);
    ui.Files = {folder.File(skin)};
    dialog.Browse(ui, dialogPath);
  }
};

TEST_F(NewModelFixture, ListsPresetFilesOfAnyExtensionCaseOnly) {
  std::vector<PresetEntry> presets = ListPresets(folder.Path(), ui);
  ASSERT_EQ(presets.size(), 2u);
  EXPECT_EQ(presets[0], (PresetEntry{"Broken", folder.File("presets/Broken.preset")}));
  EXPECT_EQ(presets[1], (PresetEntry{"Raptor", folder.File("presets/Raptor.PRESET")}));
  EXPECT_TRUE(ui.Messages.empty());
}

TEST_F(NewModelFixture, AMissingPresetFolderIsReportedAndGivesNoPresets) {
  dialog.Build(folder.File("Nowhere"), ui);
  EXPECT_TRUE(dialog.Presets().empty());
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text, "Folder \"" + folder.File("Nowhere") +
                                     "/presets\" does not exist.\nCannot generate list of "
                                     "presets.");
  EXPECT_EQ(ui.Messages[0].Icon, MsgIcon::Exclamation);
  dialog.ClickPreset(0);
  EXPECT_FALSE(dialog.OkEnabled());
}

TEST_F(NewModelFixture, OkIsEnabledOnceBothChoicesAreMadeInEitherOrder) {
  dialog.Build(folder.Path(), ui);
  dialog.Browse(ui, dialogPath);  // cancelled
  EXPECT_EQ(dialogPath, "/start");
  EXPECT_EQ(dialog.ModelPath(), "");
  dialog.ClickPreset(1);
  EXPECT_FALSE(dialog.OkEnabled());
  ui.Files = {folder.File("raptor_skin.vhm")};
  EXPECT_TRUE(dialog.Browse(ui, dialogPath));
  EXPECT_TRUE(dialog.OkEnabled());
  EXPECT_EQ(dialogPath, folder.File("raptor_skin.vhm"));
  EXPECT_EQ(ui.Prompts,
            (std::vector<std::string>{"Dinosaur Skin Model File", "Dinosaur Skin Model File"}));

  // Building again forgets the preset clicked above: choosing a file alone does not enable OK
  // until a row is clicked.
  dialog.Build(folder.Path(), ui);
  EXPECT_FALSE(dialog.OkEnabled());
  ui.Files = {folder.File("raptor_skin.vhm")};
  dialog.Browse(ui, dialogPath);
  EXPECT_FALSE(dialog.OkEnabled());
  dialog.ClickPreset(7);  // no such line
  EXPECT_FALSE(dialog.OkEnabled());
  dialog.ClickPreset(0);
  EXPECT_TRUE(dialog.OkEnabled());
  dialog.ClickPreset(-1);  // the line deselected
  EXPECT_FALSE(dialog.OkEnabled());
  EXPECT_EQ(dialog.SelectedPreset(), -1);
}

TEST_F(NewModelFixture, OkLoadsPresetAndSkinIntoOneModelThenAsksForTheSkin) {
  Choose(1, "raptor_skin.vhm");
  // The answer is a chooser line: 0 is NONE, 1 Raptor, 2 Rock, so a line number equals the mesh
  // index.
  choosers.MeshAnswers = {2};
  ASSERT_TRUE(dialog.Ok(model, Services(), host, choosers, true));
  EXPECT_EQ(model.BoneCount(), 2);
  EXPECT_EQ(model.MeshCount(), 2);
  // The skin's joints found the preset's bones.
  EXPECT_EQ(model.Meshes[1].VertexBones.Raw(), (std::vector<int16_t>{1, 2, 2}));
  EXPECT_EQ(host.Calls, (std::vector<std::string>{"opened", "refresh", "close", "aliases"}));
  ASSERT_EQ(ui.Messages.size(), 2u);
  EXPECT_EQ(ui.Messages[0].Text, "Please select the model you want to use as skin.");
  EXPECT_EQ(ui.Messages[0].Icon, MsgIcon::Information);
  EXPECT_EQ(choosers.MeshShown[0].Current, 0);
  EXPECT_EQ(choosers.MeshShown[0].Lines, (std::vector<std::string>{"NONE", "Raptor", "Rock"}));
  // The chosen plain mesh becomes the skin, every vertex unassigned; no instance places it.
  EXPECT_EQ(model.SkinMesh, 2);
  EXPECT_EQ(model.Meshes[2].VertexBones.Raw(), (std::vector<int16_t>{0}));
  // rfind with position 0 can match only at the start, so a result of 0 means the text begins with
  // this prefix.
  EXPECT_EQ(ui.Messages.back().Text.rfind("No instance with the name \"Rock\"", 0), 0u);
}

TEST_F(NewModelFixture, CancellingTheMeshChooserLeavesTheModelOpenWithoutSkinChoice) {
  Choose(1, "raptor_skin.vhm");
  ASSERT_TRUE(dialog.Ok(model, Services(), host, choosers, true));
  // The alias option is on, yet without a skin choice the aliases call is absent.
  EXPECT_EQ(host.Calls, (std::vector<std::string>{"opened", "refresh", "close"}));
  EXPECT_EQ(model.MeshCount(), 2);
  EXPECT_EQ(model.SkinMesh, 1);  // as the loader found it
  EXPECT_FALSE(model.Meshes[2].IsSkin);
  EXPECT_EQ(state.SkinScale, 0.5f);
}

TEST_F(NewModelFixture, AliasesAreAppliedOnlyWithTheOption) {
  Choose(1, "raptor_skin.vhm");
  choosers.MeshAnswers = {0};
  ASSERT_TRUE(dialog.Ok(model, Services(), host, choosers, false));
  EXPECT_EQ(host.Calls, (std::vector<std::string>{"opened", "refresh", "close"}));
  EXPECT_EQ(model.SkinMesh, 0);
}

TEST_F(NewModelFixture, AFailedLoadClearsTheModelAndKeepsTheChoices) {
  struct Case {
    int32_t Preset;
    const char* Skin;
    const char* Message;
  };
  const Case cases[] = {
      {0, "raptor_skin.vhm",
       "Cannot load selected preset. Please verify the content of this file."},
      {1, "broken_skin.vhm",
       "Cannot load skin model file. Please verify the content of this file."},
      {1, "missing.vhm", "Cannot load skin model file. Please verify the content of this file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Message);
    // The fixture lives through all the cases, so records of the previous one must go before the
    // exact comparisons below.
    host.Calls.clear();
    ui.Messages.clear();
    Choose(c.Preset, c.Skin);
    EXPECT_FALSE(dialog.Ok(model, Services(), host, choosers, true));
    // The loader may show more than one box, so only the first and the last are compared.
    ASSERT_GE(ui.Messages.size(), 2u);
    EXPECT_EQ(ui.Messages.front().Text.rfind("Runtime error in LoadVHM\n", 0), 0u);
    EXPECT_EQ(ui.Messages.back().Text, c.Message);
    EXPECT_EQ(host.Calls, (std::vector<std::string>{"hide"}));
    // Counts cannot be negative, so a sum of 0 means each is 0. In the skin cases the preset has
    // already added two bones and an instance, which must be gone again.
    EXPECT_EQ(model.MeshCount() + model.BoneCount() + model.InstanceCount(), 0);
    EXPECT_EQ(model.SkinMesh, 0);
    EXPECT_EQ(model.ShadowMesh, 0);
    EXPECT_TRUE(choosers.MeshShown.empty());
    // Shown again, the dialog still holds both choices.
    EXPECT_TRUE(dialog.OkEnabled());
    EXPECT_EQ(dialog.SelectedPreset(), c.Preset);
    EXPECT_EQ(dialog.ModelPath(), folder.File(c.Skin));
  }
}

// A text with no model block given as the skin model (a README, a note) is no skin model: after
// the loader's box, the new model fails as with a broken file, instead of asking for a skin
// among the preset's meshes alone.
TEST_F(NewModelFixture, ASkinModelFileWithoutModelBlocksFailsTheNewModel) {
  folder.Write("notes.vhm", "skin takes the bone of the nearest point\r\nbone of most\r\n");
  Choose(1, "notes.vhm");
  // This answer must stay unused: the load fails before the chooser is shown.
  choosers.MeshAnswers = {1};
  EXPECT_FALSE(dialog.Ok(model, Services(), host, choosers, true));
  ASSERT_EQ(ui.Messages.size(), 2u);
  EXPECT_EQ(ui.Messages[0].Text, "The file holds no model blocks.");
  EXPECT_EQ(ui.Messages[1].Text,
            "Cannot load skin model file. Please verify the content of this file.");
  EXPECT_EQ(host.Calls, (std::vector<std::string>{"hide"}));
  EXPECT_EQ(model.MeshCount() + model.BoneCount() + model.InstanceCount(), 0);
  EXPECT_TRUE(choosers.MeshShown.empty());
}

}  // namespace
}  // namespace kav
