#include "weights/mirror_options.h"

#include "model/strings.h"

namespace kav {
namespace {

void AskThreshold(Ui& ui, std::string_view title, float& setting) {
  setting = ThresholdFromAnswer(ui.InputBox("New value:", title, ThresholdText(setting)));
}

}  // namespace

float ThresholdFromAnswer(const std::optional<std::string>& answer) {
  if (!answer) return DefaultMirrorThreshold;
  // Tested after the narrowing to float, so that a tiny positive answer that becomes 0 can
  // never make a threshold of 0.
  const float value = static_cast<float>(ReadNumber(*answer));
  return value > 0 ? value : DefaultMirrorThreshold;
}

std::string ThresholdText(float value) { return NumberText(value); }

void AskMirrorVertexThreshold(Ui& ui, MirrorThresholds& thresholds) {
  AskThreshold(ui, "Mirror Vertex Threshold", thresholds.Vertex);
}

void AskMirrorBoneThreshold(Ui& ui, MirrorThresholds& thresholds) {
  AskThreshold(ui, "Mirror Bone Threshold", thresholds.Bone);
}

}  // namespace kav
