/*
 * Checks how alias files give bones a display name, a parent and a mirror bone, and how the option
 * for them is switched. Tests build a small model and an alias table in memory, apply the table
 * and read the bones back. Files are matched to the skin and shadow meshes by name, and their
 * entries to bones by name. Bone and mesh indices count from 1, and 0 means no parent or mirror.
 */
#include <gtest/gtest.h>

#include "tests/unit/mirror_test_models.h"
#include "weights/alias.h"

namespace kav {
namespace {

using test::MakeBone;

AliasFile File(std::string name, std::vector<AliasEntry> entries) {
  AliasFile f;
  // The path is built before the name is moved away in the next statement.
  f.Path = "/alias/" + name + ".alias";
  f.Name = std::move(name);
  for (AliasEntry& e : entries) f.Entries.Append(std::move(e));
  return f;
}

// Bones 1..5: Hip, ThighL, ThighR, ThighL again (a duplicate name), $J$Hip.
Model Creature() {
  Model model;
  for (const char* name : {"Hip", "ThighL", "ThighR", "ThighL", "$J$Hip"})
    model.Bones.Append(MakeBone(name, {}));
  model.Meshes.Append().Name = "Raptor";
  // The two meshes differ only by the dollar sign, so a test can address the skin or the shadow
  // file separately.
  model.Meshes.Append().Name = "$Raptor";
  model.SkinMesh = 1;
  model.ShadowMesh = 2;
  return model;
}

TEST(ApplyAliases, SetsAliasParentAndMirrorByName) {
  Model model = Creature();
  model.Bones[3].Parent = 5;  // kept where an entry's name is empty or unknown
  model.Bones[3].Mirror = 5;
  AliasTable table;
  // An entry holds the bone's name, its alias, the parent's name and the mirror's name. Ghost
  // matches no bone and must change nothing.
  table.Files.Append(File("Raptor", {{"Hip", "Pelvis", "", "", 0},
                                     {"ThighL", "Left thigh", "Hip", "ThighR", 0},
                                     {"ThighR", "Right thigh", "", "Nobody", 0},
                                     {"Ghost", "Unused", "Hip", "Hip", 0}}));
  ApplyAliases(model, table);
  EXPECT_EQ(model.Bones[1].AliasName, "Pelvis");
  EXPECT_EQ(model.Bones[1].Parent, 0);
  // Every bone named ThighL takes the entry; the mirror name means the last ThighR.
  for (int b : {2, 4}) {
    EXPECT_EQ(model.Bones[b].AliasName, "Left thigh");
    EXPECT_EQ(model.Bones[b].Parent, 1);
    EXPECT_EQ(model.Bones[b].Mirror, 3);
  }
  EXPECT_EQ(model.Bones[3].AliasName, "Right thigh");
  EXPECT_EQ(model.Bones[3].Parent, 5);
  EXPECT_EQ(model.Bones[3].Mirror, 5);
  // The name $J$Hip is not taken for Hip, so this bone gets no alias.
  EXPECT_EQ(model.Bones[5].AliasName, "");
}

TEST(ApplyAliases, ParentAndMirrorNamesMeanTheLastBoneOfThatName) {
  Model model = Creature();
  AliasTable table;
  table.Files.Append(File("Raptor", {{"ThighR", "R", "ThighL", "ThighL", 0}}));
  ApplyAliases(model, table);
  // ThighL is the name of bones 2 and 4, and the reference resolves to 4.
  EXPECT_EQ(model.Bones[3].Parent, 4);
  EXPECT_EQ(model.Bones[3].Mirror, 4);
}

TEST(ApplyAliases, SkinFileFirstThenShadowFileAndNamesMatchExactly) {
  Model model = Creature();
  AliasTable table;
  // The shadow file stands first in the table, yet its alias wins below: the order comes from the
  // meshes' roles, not from the table.
  table.Files.Append(File("$Raptor", {{"Hip", "from shadow", "", "", 0}}));
  table.Files.Append(File("raptor", {{"Hip", "wrong case", "", "", 0}}));
  table.Files.Append(File("Raptor", {{"Hip", "from skin", "", "", 0},
                                     {"ThighL", "first", "", "", 0},
                                     {"ThighL", "later", "", "", 0}}));
  ApplyAliases(model, table);
  EXPECT_EQ(model.Bones[1].AliasName, "from shadow");  // the shadow file is applied last
  // Within one file a later entry for the same bone replaces the earlier one.
  EXPECT_EQ(model.Bones[2].AliasName, "later");
  EXPECT_TRUE(HasAliasFileFor(table, "Raptor"));
  EXPECT_FALSE(HasAliasFileFor(table, "RAPTOR"));
}

TEST(ApplyAliases, InvalidMeshIndicesApplyNothing) {
  Model model = Creature();
  // The model has two meshes, so 7 is too high and -1 too low. The table does hold a Raptor file,
  // which would apply if the index were valid.
  model.SkinMesh = 7;
  model.ShadowMesh = -1;
  AliasTable table;
  table.Files.Append(File("Raptor", {{"Hip", "Pelvis", "", "", 0}}));
  ApplyAliases(model, table);
  EXPECT_EQ(model.Bones[1].AliasName, "");
}

TEST(BoneAliasNames, SwitchingOffClearsAndOnRestoresFromTheTable) {
  Model model = Creature();
  AliasTable table;
  table.Files.Append(File("Raptor", {{"ThighL", "Left thigh", "Hip", "ThighR", 0}}));
  AliasSettings settings;
  EXPECT_TRUE(settings.BoneAliasNames);
  ApplyAliases(model, table);
  // A reference, so the checks below see what each toggle does to the bone in the model.
  const Bone& thigh = model.Bones[2];
  EXPECT_EQ(BoneDisplayName(thigh, settings), "Left thigh");

  ToggleBoneAliasNames(settings, model, table);
  EXPECT_FALSE(settings.BoneAliasNames);
  EXPECT_EQ(thigh.AliasName, "");
  // Switching off also resets the parent and mirror that came from the alias file, not just the
  // name.
  EXPECT_EQ(thigh.Parent, 0);
  EXPECT_EQ(thigh.Mirror, 0);
  EXPECT_EQ(BoneDisplayName(thigh, settings), "ThighL");

  ToggleBoneAliasNames(settings, model, table);
  EXPECT_EQ(thigh.AliasName, "Left thigh");
  // The table kept its entries, so the names resolve again: Hip to bone 1 and ThighR to bone 3.
  EXPECT_EQ(thigh.Parent, 1);
  EXPECT_EQ(thigh.Mirror, 3);
  // A bone without an alias shows its name even while the option is on.
  EXPECT_EQ(BoneDisplayName(model.Bones[1], settings), "Hip");
}

TEST(AliasListing, ListsTheTableForTheConsole) {
  AliasTable table;
  table.Files.Append(File("Raptor", {{"Hip", "Pelvis", "", "", 0}, {"Tail", "T", "", "", 0}}));
  table.Files.Append(File("Empty", {}));
  const std::string dashes(32, '-');
  // The count comes first, then a dashed line, path and name for each file, and its bones indented
  // by one space. The aliases themselves are not listed, and a file without entries ends at its
  // name.
  EXPECT_EQ(AliasListing(table),
            (std::vector<std::string>{"alias_num 2", dashes, "/alias/Raptor.alias", "Raptor",
                                      " Hip", " Tail", dashes, "/alias/Empty.alias", "Empty"}));
}

}  // namespace
}  // namespace kav
