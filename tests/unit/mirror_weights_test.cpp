#include <gtest/gtest.h>

#include <cctype>
#include <stdexcept>

#include "tests/support/fakes.h"
#include "tests/unit/mirror_test_models.h"
#include "weights/mirror.h"

namespace kav {
namespace {

using test::AddSkin;
using test::BonesOf;
using test::MakeBone;

// Bones 1 (left) and 2 (right) are mirror images; bone 3, left of the plane, has no partner.
// Vertices, left to right:
//  1 (-0.5,0,0) bone 1   2 (0.5,0,0) none       mirror pair: 2 receives the partner of 1
//  3 (-0.5,1,0) bone 3   4 (0.5,1,0) bone 2     3's bone has no partner
//  5 (0.5,2,0) bone 1                           no mirror vertex at all
//  6 (0,3,0) bone 3      7 (0.004,3,0) none     6 lies on the plane, within reach of 7
//  8 (0.5,0.001,0) bone 1                       mirror of 1, already assigned
//  9 (2,0,0) none, matching 10 (-2,0,0) bone 1 and then 11 (-2.005,0,0) bone 3
Model MirrorCreature() {
  Model model;
  model.Bones.Append(MakeBone("Left", {-1, 0, 0}));
  model.Bones.Append(MakeBone("Right", {1, 0, 0}));
  model.Bones.Append(MakeBone("Pouch", {-0.5f, 1, 0}));
  AddSkin(model, "Raptor",
          {{{-0.5f, 0, 0}, 1},
           {{0.5f, 0, 0}, 0},
           {{-0.5f, 1, 0}, 3},
           {{0.5f, 1, 0}, 2},
           {{0.5f, 2, 0}, 1},
           {{0, 3, 0}, 3},
           {{0.004f, 3, 0}, 0},
           {{0.5f, 0.001f, 0}, 1},
           {{2, 0, 0}, 0},
           {{-2, 0, 0}, 1},
           {{-2.005f, 0, 0}, 3}});
  return model;
}

struct Case {
  const char* Name;
  bool Keep;
  bool Unassign;
  std::vector<int16_t> Expected;
};

const Case Cases[] = {
    // Only unassigned destination vertices receive a bone; un-assign has no effect.
    {"keep", true, false, {1, 2, 3, 2, 1, 3, 0, 1, 2, 1, 3}},
    {"keep, unassign ignored", true, true, {1, 2, 3, 2, 1, 3, 0, 1, 2, 1, 3}},
    // Assigned vertices take the partner too; vertices whose match yields no bone stay.
    {"replace", false, false, {1, 2, 3, 2, 1, 3, 0, 2, 2, 1, 3}},
    // ... or lose their bone; 5 has no mirror vertex and keeps its bone; 9's later match wins.
    {"replace and unassign", false, true, {1, 2, 3, 0, 1, 3, 0, 2, 0, 1, 3}},
};

// What the test listing shows of each parameter (rather than the bytes of the record).
void PrintTo(const Case& c, std::ostream* out) { *out << '"' << c.Name << '"'; }

}  // namespace

void PrintTo(MirrorMatcher matcher, std::ostream* out) {
  *out << (matcher == MirrorMatcher::Grid ? "Grid" : "Literal");
}

namespace {

class MirrorCases : public ::testing::TestWithParam<std::tuple<Case, MirrorMatcher, bool>> {};

TEST_P(MirrorCases, GiveEachDestinationVertexThePartnerOfItsMirrorVertexBone) {
  const auto& [c, matcher, reflected] = GetParam();
  // The reflected creature mirrored right to left must come out exactly the same.
  Model model = reflected ? test::Reflected(MirrorCreature()) : MirrorCreature();
  MirrorRequest request;
  request.Mesh = 1;
  request.Options = {reflected ? MirrorDirection::RightToLeft : MirrorDirection::LeftToRight,
                     c.Keep, c.Unassign};
  request.Matcher = matcher;
  test::ScriptedUi ui;
  test::RecordingReporter report;
  const std::vector<int16_t> before = BonesOf(model, 1);
  ModelEdit edit(model, "Mirror");
  MirrorCounts counts;
  ASSERT_TRUE(MirrorWeights(edit, request, report, ui, &counts));
  EXPECT_EQ(BonesOf(model, 1), c.Expected) << c.Name;
  int32_t changed = 0;
  for (size_t v = 0; v < before.size(); ++v) changed += before[v] != c.Expected[v];
  EXPECT_EQ(counts.Mirrored, changed);
  EXPECT_EQ(counts.NoMirrorVertex, 1);  // vertex 5
  EXPECT_EQ(report.Lines, std::vector<std::string>{"2 : 1"});
  EXPECT_EQ(report.ShowCount, 0);  // the lines wait for the user to open the log
  EXPECT_TRUE(ui.Messages.empty());
}

// "ReplaceAndUnassign_Literal_RightToLeft": the case's words, the matcher, the direction.
std::string CaseName(const ::testing::TestParamInfo<MirrorCases::ParamType>& info) {
  const auto& [c, matcher, reflected] = info.param;
  std::string name;
  bool upper = true;
  for (const char* p = c.Name; *p; ++p) {
    if (!std::isalnum(static_cast<unsigned char>(*p))) {
      upper = true;
      continue;
    }
    name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
    upper = false;
  }
  return name + (matcher == MirrorMatcher::Grid ? "_Grid" : "_Literal") +
         (reflected ? "_RightToLeft" : "_LeftToRight");
}

INSTANTIATE_TEST_SUITE_P(BothDirectionsBothMatchers, MirrorCases,
                         ::testing::Combine(::testing::ValuesIn(Cases),
                                            ::testing::Values(MirrorMatcher::Grid,
                                                              MirrorMatcher::Literal),
                                            ::testing::Bool()),
                         CaseName);

TEST(MirrorWeights, GoesThroughTheEditSoItCanBeUndone) {
  Model model = MirrorCreature();
  const Model before = model;
  MirrorRequest request;
  request.Mesh = 1;
  request.Options.KeepExisting = false;
  request.Options.UnassignIfNoMatch = true;
  test::ScriptedUi ui;
  test::RecordingReporter report;
  ModelEdit edit(model, "Mirror");
  ASSERT_TRUE(MirrorWeights(edit, request, report, ui));
  std::vector<int32_t> changed;
  for (const ModelEdit::VertexChange& ch : edit.VertexChanges()) changed.push_back(ch.Vertex);
  EXPECT_EQ(changed, (std::vector<int32_t>{2, 4, 8}));  // 9 ends as it began
  edit.Swap();
  EXPECT_EQ(model.Meshes, before.Meshes);
}

TEST(MirrorWeights, RightToLeftCopiesThePositiveHalfOntoTheNegativeOne) {
  Model model;
  model.Bones.Append(MakeBone("Left", {-1, 0, 0}));
  model.Bones.Append(MakeBone("Right", {1, 0, 0}));
  AddSkin(model, "Raptor", {{{-0.5f, 0, 0}, 0}, {{0.5f, 0, 0}, 2}, {{0.7f, 0, 0}, 0}});
  MirrorRequest request;
  request.Mesh = 1;
  request.Options.Direction = MirrorDirection::RightToLeft;
  test::ScriptedUi ui;
  test::RecordingReporter report;
  ModelEdit edit(model, "Mirror");
  ASSERT_TRUE(MirrorWeights(edit, request, report, ui));
  EXPECT_EQ(BonesOf(model, 1), (std::vector<int16_t>{1, 2, 0}));
  EXPECT_EQ(report.Lines, std::vector<std::string>{"1 : 2"});
}

TEST(MirrorWeights, BonePairsAreStrictlyWithinTheThresholdAndTheLastDestinationWins) {
  Model model;
  model.Bones.Append(MakeBone("L", {-1, 0, 0}));        // 1
  model.Bones.Append(MakeBone("R", {1, 0, 0.125f}));    // 2 finds 1
  model.Bones.Append(MakeBone("Far", {-2, 0, 0}));      // 3
  model.Bones.Append(MakeBone("FarR", {2.25f, 0, 0}));  // 4: exactly 0.25 off 3, no pair
  model.Bones.Append(MakeBone("R2", {1, 0, -0.125f}));  // 5 finds 1 as well and replaces 2
  AddSkin(model, "Raptor",
          {{{-0.5f, 0, 0}, 1}, {{0.5f, 0, 0}, 0}, {{2, 0, 0}, 0}, {{-2, 0, 0}, 3}});
  MirrorRequest request;
  request.Mesh = 1;
  request.Thresholds = {0.25f, 0.25f};
  test::ScriptedUi ui;
  test::RecordingReporter report;
  ModelEdit edit(model, "Mirror");
  ASSERT_TRUE(MirrorWeights(edit, request, report, ui));
  EXPECT_EQ(report.Lines, (std::vector<std::string>{"2 : 1", "5 : 1"}));
  // Vertex 3 mirrors a vertex of bone 3, which no destination bone found: no bone for it.
  EXPECT_EQ(BonesOf(model, 1), (std::vector<int16_t>{1, 5, 0, 3}));
}

TEST(MirrorWeights, SkinBonesPairOnlyWithSkinBonesAndShadowWithShadow) {
  // The shadow skeleton stands exactly on the skin skeleton, its right bone last.
  Model model;
  model.Bones.Append(MakeBone("$J$ArmL01", {-1, 0, 0}));  // 1
  model.Bones.Append(MakeBone("ArmL01", {-1, 0, 0}));     // 2
  model.Bones.Append(MakeBone("ArmR02", {1, 0, 0}));      // 3
  model.Bones.Append(MakeBone("$J$ArmR02", {1, 0, 0}));   // 4
  model.Bones[1].IsShadow = model.Bones[4].IsShadow = true;
  AddSkin(model, "Raptor", {{{-0.5f, 0, 0}, 2}, {{0.5f, 0, 0}, 0}});
  AddSkin(model, "$Raptor", {{{-0.5f, 0, 0}, 1}, {{0.5f, 0, 0}, 0}});
  test::ScriptedUi ui;
  test::RecordingReporter report;
  ModelEdit edit(model, "Mirror");
  for (int32_t mesh : {1, 2}) {
    MirrorRequest request;
    request.Mesh = mesh;
    ASSERT_TRUE(MirrorWeights(edit, request, report, ui));
  }
  EXPECT_EQ(BonesOf(model, 1), (std::vector<int16_t>{2, 3}));
  EXPECT_EQ(BonesOf(model, 2), (std::vector<int16_t>{1, 4}));
  EXPECT_EQ(report.Lines, (std::vector<std::string>{"3 : 2", "4 : 1", "3 : 2", "4 : 1"}));
}

TEST(MirrorWeights, VertexThresholdIsStrictOnEveryAxis) {
  Model model;
  model.Bones.Append(MakeBone("L", {-1, 0, 0}));
  model.Bones.Append(MakeBone("R", {1, 0, 0}));
  // Sources at x -1; destinations differ from the image by exactly 0.25 on one axis or less.
  AddSkin(model, "Raptor",
          {{{-1, 0, 0}, 1},
           {{1.25f, 0, 0}, 0},
           {{1, 0.25f, 0}, 0},
           {{1, 0, -0.25f}, 0},
           {{1.125f, -0.125f, 0.125f}, 0}});
  for (MirrorMatcher matcher : {MirrorMatcher::Grid, MirrorMatcher::Literal}) {
    Model m = model;
    MirrorRequest request;
    request.Mesh = 1;
    request.Thresholds = {0.25f, 0.01f};
    request.Matcher = matcher;
    test::ScriptedUi ui;
    test::RecordingReporter report;
    ModelEdit edit(m, "Mirror");
    ASSERT_TRUE(MirrorWeights(edit, request, report, ui));
    EXPECT_EQ(BonesOf(m, 1), (std::vector<int16_t>{1, 0, 0, 0, 2}));
  }
}

// Bones placed anywhere; only the alias file knows that ArmL and ArmR are partners.
struct AliasCase {
  const char* Name;
  bool Option;
  const char* FileName;
  MirrorDirection Direction;
  std::vector<int16_t> Expected;
  std::vector<std::string> Log;
};

TEST(MirrorWeights, AliasModeTakesPartnersFromTheBonesMirrorFields) {
  const AliasCase cases[] = {
      {"alias, left to right", true, "Raptor", MirrorDirection::LeftToRight, {1, 2, 2, 0}, {}},
      {"alias, right to left", true, "Raptor", MirrorDirection::RightToLeft, {1, 0, 2, 1}, {}},
      // Without the option, or without a file named like the mesh, bones pair by position,
      // and ArmL at (-1,0,0) and Decoy at (1,0,0) are the only pair.
      {"option off", false, "Raptor", MirrorDirection::LeftToRight, {1, 3, 2, 0}, {"3 : 1"}},
      {"other mesh's file", true, "raptor", MirrorDirection::LeftToRight, {1, 3, 2, 0}, {"3 : 1"}},
  };
  for (const AliasCase& c : cases) {
    Model model;
    model.Bones.Append(MakeBone("ArmL", {-1, 0, 0}));
    model.Bones.Append(MakeBone("ArmR", {5, 5, 5}));
    model.Bones.Append(MakeBone("Decoy", {1, 0, 0}));
    model.SkinMesh =
        AddSkin(model, "Raptor",
                {{{-0.5f, 0, 0}, 1}, {{0.5f, 0, 0}, 0}, {{0.5f, 1, 0}, 2}, {{-0.5f, 1, 0}, 0}});
    AliasTable table;
    AliasFile& file = table.Files.Append();
    file.Name = c.FileName;
    file.Entries.Append({"ArmL", "Left arm", "", "ArmR", 0});
    file.Entries.Append({"ArmR", "Right arm", "", "ArmL", 0});
    if (c.Option) ApplyAliases(model, table);
    MirrorRequest request;
    request.Mesh = 1;
    request.Options = {c.Direction, true, false};
    request.BoneAliasNames = c.Option;
    request.Aliases = &table;
    test::ScriptedUi ui;
    test::RecordingReporter report;
    ModelEdit edit(model, "Mirror");
    ASSERT_TRUE(MirrorWeights(edit, request, report, ui));
    EXPECT_EQ(BonesOf(model, 1), c.Expected) << c.Name;
    EXPECT_EQ(report.Lines, c.Log) << c.Name;
  }
}

// Bones on the plane and off it, each with a vertex on the left and its unassigned mirror on the
// right (vertex 8, the pouch's mirror, starts with the pelvis):
//  1 Pelvis at x 0 and 2 Tail just right of it find no other bone: each is its own partner;
//  3 LArm and 4 RArm pair; 5 Pouch, off the plane, has no partner: the one real miss;
//  6 Crest and 7 CrestR stand within reach of the plane but pair with each other.
TEST(MirrorWeights, BonesOnThePlaneAreTheirOwnPartnersByPositionAndByAlias) {
  Model creature;
  creature.Bones.Append(MakeBone("Pelvis", {0, 0, 0}));
  creature.Bones.Append(MakeBone("Tail", {0.004f, -1, 0}));
  creature.Bones.Append(MakeBone("LArm", {-1, 1, 0}));
  creature.Bones.Append(MakeBone("RArm", {1, 1, 0}));
  creature.Bones.Append(MakeBone("Pouch", {-0.5f, 2, 0}));
  creature.Bones.Append(MakeBone("Crest", {-0.009f, 3, 0}));
  creature.Bones.Append(MakeBone("CrestR", {0.009f, 3, 0}));
  creature.SkinMesh = AddSkin(creature, "Raptor",
                              {{{-0.5f, 0, 0}, 1},
                               {{0.5f, 0, 0}, 0},
                               {{-0.5f, -1, 0}, 2},
                               {{0.5f, -1, 0}, 0},
                               {{-0.5f, 1, 0}, 3},
                               {{0.5f, 1, 0}, 0},
                               {{-0.5f, 2, 0}, 5},
                               {{0.5f, 2, 0}, 1},
                               {{-0.5f, 3, 0}, 6},
                               {{0.5f, 3, 0}, 0}});
  // The alias file leaves the pelvis's mirror empty and names neither tail nor pouch.
  AliasTable table;
  AliasFile& file = table.Files.Append();
  file.Name = "Raptor";
  file.Entries.Append({"Pelvis", "Pelvis", "", "", 0});
  file.Entries.Append({"LArm", "Left arm", "Pelvis", "RArm", 0});
  file.Entries.Append({"RArm", "Right arm", "Pelvis", "LArm", 0});
  file.Entries.Append({"Crest", "Crest", "", "CrestR", 0});
  file.Entries.Append({"CrestR", "Crest right", "", "Crest", 0});
  for (bool aliases : {false, true})
    for (MirrorMatcher matcher : {MirrorMatcher::Grid, MirrorMatcher::Literal})
      for (bool reflected : {false, true}) {
        Model model = reflected ? test::Reflected(creature) : creature;
        if (aliases) ApplyAliases(model, table);
        MirrorRequest request;
        request.Mesh = 1;
        request.Options = {reflected ? MirrorDirection::RightToLeft : MirrorDirection::LeftToRight,
                           false, true};
        request.BoneAliasNames = aliases;
        request.Aliases = &table;
        request.Matcher = matcher;
        test::ScriptedUi ui;
        test::RecordingReporter report;
        ModelEdit edit(model, "Mirror");
        MirrorCounts counts;
        ASSERT_TRUE(MirrorWeights(edit, request, report, ui, &counts));
        EXPECT_EQ(BonesOf(model, 1), (std::vector<int16_t>{1, 1, 2, 2, 3, 4, 5, 0, 6, 7}))
            << aliases << reflected;
        EXPECT_EQ(counts.Mirrored, 5);
        EXPECT_EQ(counts.NoMirrorVertex, 0);
        EXPECT_EQ(counts.NoPartner, 1);
        // Only pairs of two bones are logged, and only when found by position.
        const std::vector<std::string> pairs{"4 : 3", "7 : 6"};
        EXPECT_EQ(report.Lines, aliases ? std::vector<std::string>{} : pairs);
      }
}

TEST(MirrorWeights, OutOfRangeBonesAndPartnersGiveNoBone) {
  Model model;
  model.Bones.Append(MakeBone("L", {-1, 0, 0}));
  model.Bones.Append(MakeBone("R", {1, 0, 0}));
  model.Bones[1].Mirror = 7;  // beyond the bone list
  model.Bones[2].Mirror = -3;
  AddSkin(model, "Raptor",
          {{{-0.5f, 0, 0}, 99}, {{0.5f, 0, 0}, 2}, {{-0.5f, 1, 0}, 1}, {{0.5f, 1, 0}, 2}});
  AliasTable aliases;
  aliases.Files.Append().Name = "Raptor";
  MirrorRequest request;
  request.Mesh = 1;
  request.Options = {MirrorDirection::LeftToRight, false, true};
  request.Aliases = &aliases;
  test::ScriptedUi ui;
  test::RecordingReporter report;
  ModelEdit edit(model, "Mirror");
  ASSERT_TRUE(MirrorWeights(edit, request, report, ui));
  EXPECT_EQ(BonesOf(model, 1), (std::vector<int16_t>{99, 0, 1, 0}));
}

TEST(MirrorWeights, AnInvalidMeshDoesNothing) {
  Model model = MirrorCreature();
  const Model before = model;
  for (int32_t mesh : {0, -1, 2}) {
    MirrorRequest request;
    request.Mesh = mesh;
    test::ScriptedUi ui;
    test::RecordingReporter report;
    ModelEdit edit(model, "Mirror");
    EXPECT_FALSE(MirrorWeights(edit, request, report, ui));
    EXPECT_TRUE(ui.Messages.empty());
    EXPECT_TRUE(report.Lines.empty());
  }
  EXPECT_EQ(model.Meshes, before.Meshes);
}

class ThrowingReporter : public test::RecordingReporter {
 protected:
  void OnLogLine(std::string_view) override { throw std::runtime_error("log is full"); }
};

TEST(MirrorWeights, AFailureIsReportedAtItsBoundary) {
  Model model = MirrorCreature();
  MirrorRequest request;
  request.Mesh = 1;
  test::ScriptedUi ui;
  ThrowingReporter report;
  ModelEdit edit(model, "Mirror");
  EXPECT_FALSE(MirrorWeights(edit, request, report, ui));
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text, "Runtime error in MirrorWeights\nlog is full");
  EXPECT_EQ(ui.Messages[0].Icon, MsgIcon::Critical);
  EXPECT_EQ(ui.Messages[0].Buttons, MsgButtons::Ok);
}

}  // namespace
}  // namespace kav
