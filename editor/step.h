#pragma once
// One undo step: what a command changed in the model records (its ModelEdit) and in the fields
// around them that say what is edited and how it is shown: the skin and shadow mesh, the
// active bone, the edited mesh, the shading mode and the skin's place in the view. As with the
// edit, undo and redo are the same swap. The selection fields can also change between steps
// (a bone clicked in the list), so a step keeps both of their values and puts back the one of
// its side, rather than exchanging with whatever is there.
#include <cstddef>
#include <cstdint>
#include <string>

#include "weights/edit_state.h"
#include "weights/model_edit.h"

namespace kav {

// The fields outside the model records that a command may change.
struct EditSelection {
  int16_t SkinMesh = 0;
  int16_t ShadowMesh = 0;
  int16_t ActiveBone = 0;
  int16_t EditTarget = 0;
  int16_t ShadeMode = 2;
  Vec3 SkinOffset;
  float SkinScale = 1.0f;
  bool operator==(const EditSelection&) const = default;
};

EditSelection ReadSelection(const Model& model, const EditState& state);

class Step {
 public:
  // Starts recording; the selection as it is now is the one before the step.
  Step(Model& model, EditState& state, std::string name);
  // A step of model changes only (no selection field was changed).
  explicit Step(ModelEdit&& edit);

  ModelEdit& Edit() { return edit_; }
  const ModelEdit& Edit() const { return edit_; }
  const std::string& Name() const { return edit_.Name(); }
  Model& Target() { return edit_.Target(); }

  // Ends recording: keeps the selection fields the command changed, and only those.
  void Finish();
  // Whether the command changed anything at all; a step that did not is not kept.
  bool Changed() const { return changedFields_ != 0 || edit_.Changed(); }
  // Puts back what the step changed; calling it again re-applies the change.
  void Swap();
  // About how much memory the step holds.
  size_t Bytes() const;

 private:
  // visit(bit, before, after, live) for each selection field.
  template <typename Visit>
  void ForEachField(Visit visit);

  ModelEdit edit_;
  EditState* state_ = nullptr;
  EditSelection before_;
  EditSelection after_;
  uint32_t changedFields_ = 0;
  bool done_ = true;
};

}  // namespace kav
