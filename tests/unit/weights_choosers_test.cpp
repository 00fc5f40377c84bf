/*
 * Checks the lists the bone and mesh choosers show and how an answer becomes an index. Row 0 is
 * NONE and the entries follow from 1, so a row is also the model index, while -1 stands for
 * cancel. The scripted choosers give prepared answers in order and record what they were shown.
 */
#include <gtest/gtest.h>

#include "tests/support/choosers_fake.h"
#include "tests/support/weights_models.h"
#include "weights/choosers.h"

namespace kav {
namespace {

using Lines = std::vector<std::string>;

// With true the list shows a readable name where there is one, so Bone01 appears as Hip, while
// Bone02 keeps its own name.
TEST(Choosers, ListsHoldNoneThenEveryEntryInIndexOrder) {
  Model model = test::CreatureModel();
  EXPECT_EQ(BoneChooserLines(model, true), (Lines{"NONE", "Hip", "Bone02", "Shadow Hip", "Tail"}));
  EXPECT_EQ(BoneChooserLines(model, false),
            (Lines{"NONE", "Bone01", "Bone02", "$J$Bone01", "Bone04"}));
  EXPECT_EQ(MeshChooserLines(model), (Lines{"NONE", "Raptor", "$Raptor", "Rock"}));
  EXPECT_EQ(BoneChooserLines(Model{}, true), (Lines{"NONE"}));
  EXPECT_EQ(MeshChooserLines(Model{}), (Lines{"NONE"}));
}

TEST(Choosers, AnswersOutsideTheListCountAsCancel) {
  Model model = test::CreatureModel();
  test::ScriptedChoosers choosers;
  // Four bones make 0 to 4 valid, so 5 and -7 both end as -1.
  choosers.BoneAnswers = {0, 4, 5, -7};
  EXPECT_EQ(ChooseBone(choosers, model, true, 2), 0);
  EXPECT_EQ(ChooseBone(choosers, model, true, 2), 4);
  EXPECT_EQ(ChooseBone(choosers, model, true, 2), -1);
  EXPECT_EQ(ChooseBone(choosers, model, true, 2), -1);
  choosers.MeshAnswers = {3, 4};
  EXPECT_EQ(ChooseMesh(choosers, model, 9), 3);
  EXPECT_EQ(ChooseMesh(choosers, model, 0), -1);
  // A current entry the list does not have preselects nothing.
  EXPECT_EQ(choosers.MeshShown[0].Current, -1);
  EXPECT_EQ(choosers.BoneShown[0].Current, 2);
  // The cast makes a value outside the enum's named modes, which must count as cancel too.
  choosers.WeightsAnswers = {WeightsMode::ByPosition, static_cast<WeightsMode>(9)};
  EXPECT_EQ(ChooseWeightsMode(choosers), WeightsMode::ByPosition);
  EXPECT_EQ(ChooseWeightsMode(choosers), WeightsMode::Cancel);
}

TEST(Choosers, DialogResults) {
  struct Case {
    bool Ok;
    int32_t Row;
    int32_t List;
    WeightsMode Weights;
  };
  // Without Ok the row is ignored. Row 3 passes as a list row, since the list length is not known
  // here, but it matches neither weights mode and cancels.
  const Case cases[] = {
      {true, 0, 0, WeightsMode::ByIndex},  {true, 1, 1, WeightsMode::ByPosition},
      {true, -1, -1, WeightsMode::Cancel}, {false, 0, -1, WeightsMode::Cancel},
      {false, 1, -1, WeightsMode::Cancel}, {true, 3, 3, WeightsMode::Cancel},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooserResult(c.Ok, c.Row), c.List) << c.Ok << " " << c.Row;
    EXPECT_EQ(WeightsChooserResult(c.Ok, c.Row), c.Weights) << c.Ok << " " << c.Row;
  }
}

}  // namespace
}  // namespace kav
