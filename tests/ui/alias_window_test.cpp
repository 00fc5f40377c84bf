// Bone alias files on the real window: read at start, applied after opening, switched by
// Options > "Bone Alias Names".
#include <QListWidget>
#include <QPushButton>
#include <cmath>
#include <filesystem>

#include "tests/ui/window_fixture.h"

namespace kav::test {
namespace {

const std::string kRaptor = KAV_SAMPLES "/raptor.vhm";

class AliasWindow : public WindowTest {
 protected:
  void SetUpFolder() override {
    for (const char* name : {"Raptor.alias", "$Raptor.alias"})
      std::filesystem::copy_file(std::string(KAV_RESOURCES "/alias/") + name,
                                 programFolder / ("alias/" + std::string(name)));
  }
  // In the sample's skin list row 7 is bone 7, but row 1 of the shadow list is the first shadow
  // bone, so a row is not always a bone number. The row must exist, since item gives null for one
  // that does not.
  std::string Line(const char* list, int row) {
    return window->findChild<QListWidget*>(list)->item(row)->text().toStdString();
  }
  const Bone& B(int32_t bone) { return window->State().TheModel.Bones[bone]; }
};

TEST_F(AliasWindow, FilesAreReadAtStartAndAppliedWhenAModelOpens) {
  EXPECT_EQ(window->State().Aliases.FileCount(), 2);
  EXPECT_TRUE(ui.Messages.empty());
  Start(kRaptor);
  ASSERT_EQ(window->State().TheModel.BoneCount(), 44);
  EXPECT_EQ(Line("lstSkinBones", 1), "Pelvis");
  EXPECT_EQ(Line("lstSkinBones", 7), "Left Thigh");
  EXPECT_EQ(Line("lstShadowBones", 1), "Pelvis (shadow)");
  // The alias replaces the shown text while the bone keeps its own name. Partner and parent come
  // from the alias file as well, and are 0 while the option is off.
  EXPECT_EQ(B(7).Name, "LThigh07");
  EXPECT_EQ(B(7).Mirror, 11);
  EXPECT_EQ(B(8).Parent, 7);
}

TEST_F(AliasWindow, TheOptionSwitchesNamesPartnersAndTheBoneChooser) {
  Start(kRaptor);
  Trigger("mnuOptionsAlias");
  EXPECT_FALSE(Action("mnuOptionsAlias")->isChecked());
  EXPECT_EQ(Line("lstSkinBones", 1), "Pelvis01");
  EXPECT_EQ(Line("lstShadowBones", 1), "$J$Pelvis01");
  EXPECT_EQ(B(7).Mirror, 0);
  EXPECT_EQ(B(8).Parent, 0);

  // The bone chooser shows what the lists show.
  window->findChild<QListWidget*>("lstSkinBones")->setCurrentRow(1);
  Settle();
  window->findChild<QPushButton*>("cmdReAssign")->click();
  // No answer is queued, so the chooser returns -1 for cancel; the test looks only at the lines it
  // was offered.
  ASSERT_EQ(choosers.BoneShown.size(), 1u);
  EXPECT_EQ(choosers.BoneShown[0].Lines[1], "Pelvis01");

  // Back on, from the table read at start.
  std::filesystem::remove_all(programFolder / "alias");
  Trigger("mnuOptionsAlias");
  EXPECT_TRUE(Action("mnuOptionsAlias")->isChecked());
  EXPECT_EQ(Line("lstSkinBones", 1), "Pelvis");
  EXPECT_EQ(B(7).Mirror, 11);
  window->findChild<QPushButton*>("cmdReAssign")->click();
  EXPECT_EQ(choosers.BoneShown[1].Lines[1], "Pelvis");
  // A missing folder brings a message box at start, so none here shows that switching back on did
  // not look for it.
  EXPECT_EQ(ui.Messages.size(), 0u);
}

TEST_F(AliasWindow, WithTheOptionOffOpeningShowsTheBoneNames) {
  // Switched with no model loaded: the choice has to hold for the model opened next.
  Trigger("mnuOptionsAlias");
  Start(kRaptor);
  EXPECT_EQ(Line("lstSkinBones", 1), "Pelvis01");
  EXPECT_EQ(B(7).Mirror, 0);
}

// The sample creature is symmetric away from the middle plane (by it, a few jaw, neck and
// pelvis vertices are not): its right half, once cleared, comes back from the left.
TEST_F(AliasWindow, MirroringTheSampleTakesPartnersFromTheAliasesWhileTheOptionIsOn) {
  Start(kRaptor);
  Model& model = window->State().TheModel;
  Mesh& skin = model.Meshes[model.SkinMesh];
  const List1<int16_t> original = skin.VertexBones;
  // Vertices within 0.2 of the middle plane are skipped: one at x = 0.15 may differ, while one at
  // x = -0.3 must match, so the left half has to stay unchanged too.
  auto restored = [&] {
    for (int32_t v = 1; v <= skin.VertexCount(); ++v)
      if (std::abs(skin.Vertices[v].x) > 0.2f && skin.VertexBones[v] != original[v]) return false;
    return true;
  };
  auto clearRightHalf = [&] {
    int32_t cleared = 0;
    for (int32_t v = 1; v <= skin.VertexCount(); ++v)
      if (skin.Vertices[v].x > 0) {
        skin.VertexBones[v] = 0;
        ++cleared;
      }
    return cleared;
  };
  // Without this count, restored would also hold if nothing had been cleared.
  ASSERT_GT(clearRightHalf(), 1000);
  mirrorAnswer = MirrorOptions{};
  window->findChild<QPushButton*>("cmdMirror")->click();
  EXPECT_TRUE(restored());
  // Partners by alias: no bone pairs were searched, so none were logged.
  EXPECT_EQ(window->Log().Text().find(" : "), std::string::npos);

  Trigger("mnuOptionsAlias");
  // With the option off the bones have no partners, so mirroring has to search for them.
  clearRightHalf();
  mirrorAnswer = MirrorOptions{};
  window->findChild<QPushButton*>("cmdMirror")->click();
  EXPECT_TRUE(restored());
  // The search finds the same pair that the alias file gives, bone 11 with bone 7, and logs it.
  EXPECT_NE(window->Log().Text().find("11 : 7\r\n"), std::string::npos);
}

class AliasFolderMissing : public WindowTest {
 protected:
  void SetUpFolder() override { std::filesystem::remove_all(programFolder / "alias"); }
};

TEST_F(AliasFolderMissing, IsToldAtStartAndTheProgramRunsOn) {
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text, "Folder \"" + programFolder.Path() +
                                     "/alias\" does not exist.\nCannot find alias files.");
  EXPECT_EQ(ui.Messages[0].Icon, MsgIcon::Exclamation);
  EXPECT_EQ(window->State().Aliases.FileCount(), 0);
}

class AliasFileInvalid : public WindowTest {
 protected:
  void SetUpFolder() override {
    // One good line, a blank one and one with only two fields.
    Spit(programFolder / "alias/Raptor.ALIAS", "Pelvis01;Pelvis;;;0\r\n\r\nonly;two\r\n");
  }
};

TEST_F(AliasFileInvalid, LinesAreLoggedAndTheLogIsShownAtStart) {
  EXPECT_TRUE(window->Log().isVisible());
  EXPECT_NE(window->Log().Text().find("Invalid line in alias \"" +
                                      (programFolder / "alias/Raptor.ALIAS") + "\" on line 3."),
            std::string::npos);
  ASSERT_EQ(window->State().Aliases.FileCount(), 1);
  EXPECT_EQ(window->State().Aliases.Files[1].Name, "Raptor");
}

}  // namespace
}  // namespace kav::test
