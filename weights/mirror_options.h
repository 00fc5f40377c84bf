#pragma once
// What the "Mirror Weights" dialog (frmMirror) and the two threshold settings of the Options
// menu hand to mirroring. The window fills these from its controls; every opening of the dialog
// starts from the defaults below.
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui.h"

namespace kav {

// optMirror: the button index is the value.
enum class MirrorDirection {
  LeftToRight = 0,  // "Left To Right": the destination side is x > 0
  RightToLeft = 1,  // "Right To Left": the destination side is x < 0
};

struct MirrorOptions {
  MirrorDirection Direction = MirrorDirection::LeftToRight;
  bool KeepExisting = true;        // chkReassign "Keep Existing Weights"
  bool UnassignIfNoMatch = false;  // chkUnassign "Un-assign if no match found"
};

// chkUnassign is enabled exactly while chkReassign is unchecked.
inline bool UnassignEnabled(const MirrorOptions& options) { return !options.KeepExisting; }

inline constexpr float DefaultMirrorThreshold = 0.01f;

// "Mirror Vertex Threshold" and "Mirror Bone Threshold": the largest difference per axis,
// exclusive, between a position and the mirror image of another.
struct MirrorThresholds {
  float Vertex = DefaultMirrorThreshold;
  float Bone = DefaultMirrorThreshold;
};

// A typed threshold: a number greater than 0 becomes the setting; 0, a negative number, an
// answer that does not begin with a number, an empty answer and Cancel give the default.
float ThresholdFromAnswer(const std::optional<std::string>& answer);

// The default text of the threshold input box: the current value.
std::string ThresholdText(float value);

// Options > "Mirroring Vertex Threshold..." and "Mirroring Bone Threshold...": ask with the
// input box and store the answer by the rule above.
void AskMirrorVertexThreshold(Ui& ui, MirrorThresholds& thresholds);
void AskMirrorBoneThreshold(Ui& ui, MirrorThresholds& thresholds);

}  // namespace kav
