#include "editor/edit_history.h"

namespace kav {

void EditHistory::Push(Step&& step) {
  // A saved state among the undone steps is gone with them.
  if (saved_ && *saved_ > done_.size()) saved_.reset();
  for (const Entry& e : undone_) bytes_ -= e.Bytes;
  undone_.clear();
  const size_t bytes = step.Bytes();
  bytes_ += bytes;
  done_.push_back({std::make_unique<Step>(std::move(step)), bytes});
  Trim();
}

void EditHistory::Trim() {
  while (done_.size() > 1 && (done_.size() > bounds_.MaxSteps || bytes_ > bounds_.MaxBytes)) {
    bytes_ -= done_.front().Bytes;
    done_.pop_front();
    if (saved_) saved_ = *saved_ == 0 ? std::nullopt : std::optional<size_t>(*saved_ - 1);
  }
}

bool EditHistory::Undo() { return Move(done_, undone_); }

bool EditHistory::Redo() { return Move(undone_, done_); }

bool EditHistory::Move(Steps& from, Steps& to) {
  // Taking a step back and doing it again are the same swap; only the stacks differ.
  if (from.empty()) return false;
  Entry entry = std::move(from.back());
  from.pop_back();
  entry.Kept->Swap();
  KeepSelectedSkins(entry.Kept->Target());
  to.push_back(std::move(entry));
  return true;
}

void EditHistory::Clear() {
  done_.clear();
  undone_.clear();
  bytes_ = 0;
  saved_ = 0;
}

void EditHistory::KeepSelectedSkins(Model& model) {
  // A step that put back a mesh from before it became the skin would leave the selected skin
  // without its bone table.
  MakeSkin(model, model.SkinMesh);
  MakeSkin(model, model.ShadowMesh);
}

}  // namespace kav
