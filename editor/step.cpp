#include "editor/step.h"

#include <utility>

namespace kav {

EditSelection ReadSelection(const Model& model, const EditState& state) {
  return {model.SkinMesh,  model.ShadowMesh, state.ActiveBone, state.EditTarget,
          state.ShadeMode, state.SkinOffset, state.SkinScale};
}

Step::Step(Model& model, EditState& state, std::string name)
    : edit_(model, std::move(name)), state_(&state), other_(ReadSelection(model, state)) {}

Step::Step(ModelEdit&& edit) : edit_(std::move(edit)) {}

template <typename Visit>
void Step::ForEachField(Visit visit) {
  if (!state_) return;
  Model& m = edit_.Target();
  EditState& s = *state_;
  visit(0, other_.SkinMesh, m.SkinMesh);
  visit(1, other_.ShadowMesh, m.ShadowMesh);
  visit(2, other_.ActiveBone, s.ActiveBone);
  visit(3, other_.EditTarget, s.EditTarget);
  visit(4, other_.ShadeMode, s.ShadeMode);
  visit(5, other_.SkinOffset, s.SkinOffset);
  visit(6, other_.SkinScale, s.SkinScale);
}

void Step::Finish() {
  changedFields_ = 0;
  ForEachField([this](int bit, const auto& kept, const auto& now) {
    if (!(kept == now)) changedFields_ |= 1u << bit;
  });
}

void Step::Swap() {
  edit_.Swap();
  ForEachField([this](int bit, auto& kept, auto& now) {
    if (changedFields_ & (1u << bit)) std::swap(kept, now);
  });
}

size_t Step::Bytes() const { return sizeof(Step) + edit_.Bytes(); }

}  // namespace kav
