#include "editor/edit_history.h"

namespace kav {

void EditHistory::Push(ModelEdit&& edit) {
  done_.push_back(std::make_unique<ModelEdit>(std::move(edit)));
  undone_.clear();
}

bool EditHistory::Undo() { return Move(done_, undone_); }

bool EditHistory::Redo() { return Move(undone_, done_); }

bool EditHistory::Move(Steps& from, Steps& to) {
  // Taking a step back and doing it again are the same swap; only the stacks differ.
  if (from.empty()) return false;
  std::unique_ptr<ModelEdit> step = std::move(from.back());
  from.pop_back();
  step->Swap();
  KeepSelectedSkins(step->Target());
  to.push_back(std::move(step));
  return true;
}

void EditHistory::Clear() {
  done_.clear();
  undone_.clear();
}

void EditHistory::KeepSelectedSkins(Model& model) {
  // A step that put back a mesh from before it became the skin would leave the selected skin
  // without its bone table.
  MakeSkin(model, model.SkinMesh);
  MakeSkin(model, model.ShadowMesh);
}

}  // namespace kav
