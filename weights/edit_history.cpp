#include "weights/edit_history.h"

namespace kav {

void EditHistory::Push(ModelEdit&& edit) {
  done_.push_back(std::make_unique<ModelEdit>(std::move(edit)));
  undone_.clear();
}

bool EditHistory::Undo() {
  if (done_.empty()) return false;
  std::unique_ptr<ModelEdit> step = std::move(done_.back());
  done_.pop_back();
  step->Swap();
  KeepSelectedSkins(step->Target());
  undone_.push_back(std::move(step));
  return true;
}

bool EditHistory::Redo() {
  if (undone_.empty()) return false;
  std::unique_ptr<ModelEdit> step = std::move(undone_.back());
  undone_.pop_back();
  step->Swap();
  KeepSelectedSkins(step->Target());
  done_.push_back(std::move(step));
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
