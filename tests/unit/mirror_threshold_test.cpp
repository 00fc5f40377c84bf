/*
 * Checks how typed text becomes a mirror threshold, first through ThresholdFromAnswer alone and
 * then through the two menu prompts, with a fake Ui that records what the input box was asked to
 * show.
 */
#include <gtest/gtest.h>

#include "weights/mirror_options.h"

namespace kav {
namespace {

TEST(MirrorThreshold, ATypedAnswerAboveZeroBecomesTheSettingElseTheDefault) {
  struct Case {
    std::optional<std::string> Answer;
    float Expected;
  } cases[] = {
      {"0.05", 0.05f}, {"2.5cm", 2.5f},       {"1.5E-3", 0.0015f}, {"1,5", 1.0f},
      {"0", 0.01f},    {"-0.2", 0.01f},       {"", 0.01f},         {"abc", 0.01f},
      {",5", 0.01f},   {std::nullopt, 0.01f}, {"1e-60", 0.01f},  // 0 once it is a float
  };
  for (const Case& c : cases)
    EXPECT_EQ(ThresholdFromAnswer(c.Answer), c.Expected) << c.Answer.value_or("<cancel>");
}

class RecordingInput : public Ui {
 public:
  std::optional<std::string> Answer;
  std::string Prompt, Title, Default;
  MsgAnswer MessageBox(std::string_view, MsgIcon, MsgButtons, std::string_view) override {
    return MsgAnswer::Ok;
  }
  std::optional<std::string> InputBox(std::string_view prompt, std::string_view title,
                                      std::string_view defaultText) override {
    Prompt = prompt;
    Title = title;
    Default = defaultText;
    // Set by the test before the prompt; an empty optional plays the part of Cancel.
    return Answer;
  }
  std::optional<std::string> OpenFileDialog(std::string_view, std::string_view,
                                            std::string_view) override {
    return std::nullopt;
  }
  std::optional<std::string> SaveFileDialog(std::string_view, std::string_view, std::string_view,
                                            std::string_view) override {
    return std::nullopt;
  }
};

TEST(MirrorThreshold, TheOptionsMenuAsksWithTheCurrentValue) {
  MirrorThresholds t;
  EXPECT_EQ(t.Vertex, 0.01f);
  EXPECT_EQ(t.Bone, 0.01f);
  RecordingInput ui;
  ui.Answer = "0.25";
  AskMirrorVertexThreshold(ui, t);
  EXPECT_EQ(ui.Title, "Mirror Vertex Threshold");
  EXPECT_EQ(ui.Prompt, "New value:");
  EXPECT_EQ(ui.Default, "0.01");
  EXPECT_EQ(t.Vertex, 0.25f);
  // The prompt for one threshold must leave the other alone.
  EXPECT_EQ(t.Bone, 0.01f);

  ui.Answer = "0.5";
  AskMirrorBoneThreshold(ui, t);
  EXPECT_EQ(ui.Title, "Mirror Bone Threshold");
  EXPECT_EQ(t.Bone, 0.5f);

  ui.Answer = std::nullopt;  // Cancel restores the default
  AskMirrorVertexThreshold(ui, t);
  // The box offers the current 0.25, yet cancelling goes back to 0.01 and does not keep that
  // value.
  EXPECT_EQ(ui.Default, "0.25");
  EXPECT_EQ(t.Vertex, 0.01f);
}

}  // namespace
}  // namespace kav
