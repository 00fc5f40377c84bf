/*
 * Captures the selection fields around a command and writes the differing ones back on undo and
 * redo. The constructor takes the first copy; Finish takes the second and marks differences in a
 * bit mask. Swap follows that mask, so Finish must run before it.
 */
#include "editor/step.h"

#include <utility>

namespace kav {

EditSelection ReadSelection(const Model& model, const EditState& state) {
  return {model.SkinMesh,  model.ShadowMesh, state.ActiveBone, state.EditTarget,
          state.ShadeMode, state.SkinOffset, state.SkinScale};
}

Step::Step(Model& model, EditState& state, std::string name)
    : edit_(model, std::move(name)), state_(&state), before_(ReadSelection(model, state)) {}

// Leaves state_ null, so Finish and Swap pass over the selection fields.
Step::Step(ModelEdit&& edit) : edit_(std::move(edit)) {}

template <typename Visit>
void Step::ForEachField(Visit visit) {
  if (!state_) return;
  Model& m = edit_.Target();
  EditState& s = *state_;
  // Each field needs its own bit below 32, the width of changedFields_.
  visit(0, before_.SkinMesh, after_.SkinMesh, m.SkinMesh);
  visit(1, before_.ShadowMesh, after_.ShadowMesh, m.ShadowMesh);
  visit(2, before_.ActiveBone, after_.ActiveBone, s.ActiveBone);
  visit(3, before_.EditTarget, after_.EditTarget, s.EditTarget);
  visit(4, before_.ShadeMode, after_.ShadeMode, s.ShadeMode);
  visit(5, before_.SkinOffset, after_.SkinOffset, s.SkinOffset);
  visit(6, before_.SkinScale, after_.SkinScale, s.SkinScale);
}

void Step::Finish() {
  if (!state_) return;
  after_ = ReadSelection(edit_.Target(), *state_);
  changedFields_ = 0;
  ForEachField([this](int bit, const auto& before, const auto& after, const auto&) {
    if (!(before == after)) changedFields_ |= 1u << bit;
  });
}

void Step::Swap() {
  edit_.Swap();
  // Flipped first, so done_ names the side being entered: with ActiveBone changed from 3 to 5, the
  // first Swap writes 3, the next 5.
  done_ = !done_;
  ForEachField([this](int bit, const auto& before, const auto& after, auto& live) {
    if (changedFields_ & (1u << bit)) live = done_ ? after : before;
  });
}

size_t Step::Bytes() const { return sizeof(Step) + edit_.Bytes(); }

}  // namespace kav
