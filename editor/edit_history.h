#pragma once
// Undo and redo over finished steps. Every command records what it changed in one Step, so a
// step back is that step swapped, and a step forward is the same swap again. The history is
// bounded by the number of steps and by the memory they hold; the oldest steps go first.
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/step.h"

namespace kav {

struct HistoryBounds {
  size_t MaxSteps = 1000;
  size_t MaxBytes = size_t{256} << 20;  // 256 MiB
};

class EditHistory {
 public:
  explicit EditHistory(HistoryBounds bounds = {}) : bounds_(bounds) {}

  // Keeps a finished step as the newest; what was undone before can no longer be redone. The
  // newest step is always kept, even when it alone is over the memory bound.
  void Push(Step&& step);
  void Push(ModelEdit&& edit) { Push(Step(std::move(edit))); }
  bool CanUndo() const { return !done_.empty(); }
  bool CanRedo() const { return !undone_.empty(); }
  // The name of the step Undo or Redo would take; empty when there is none.
  std::string UndoName() const { return done_.empty() ? std::string() : done_.back().Kept->Name(); }
  std::string RedoName() const {
    return undone_.empty() ? std::string() : undone_.back().Kept->Name();
  }
  // Both return false when there is nothing to take back or to do again.
  bool Undo();
  bool Redo();
  // A model that is closed takes its steps with it: they name its meshes and vertices. The
  // model that comes next starts as its file holds it.
  void Clear();

  // The model as it is now is what its file holds (after a load or a save).
  void MarkSaved() { saved_ = done_.size(); }
  // No state of the history is in a file (a new model that has never been saved).
  void MarkUnsaved() { saved_.reset(); }
  // Whether the model differs from its file: true unless undo and redo have led back to the
  // state that was saved. A saved state that the bound dropped, or that a new step made
  // unreachable, cannot be led back to.
  bool Modified() const { return saved_ != done_.size(); }

  // The step Undo would take back and the one Redo would do again; nullptr for none.
  const Step* Newest() const { return done_.empty() ? nullptr : done_.back().Kept.get(); }
  const Step* NewestUndone() const { return undone_.empty() ? nullptr : undone_.back().Kept.get(); }

  // The names of the steps Undo can take back, the oldest first.
  std::vector<std::string> DoneNames() const {
    std::vector<std::string> names;
    for (const Entry& e : done_) names.push_back(e.Kept->Name());
    return names;
  }

  size_t StepCount() const { return done_.size() + undone_.size(); }
  size_t Bytes() const { return bytes_; }
  const HistoryBounds& Bounds() const { return bounds_; }

 private:
  // The current skin and shadow mesh stay skins whatever a step put back.
  static void KeepSelectedSkins(Model& model);

  struct Entry {
    std::unique_ptr<Step> Kept;
    size_t Bytes;  // as counted when it was kept, so that the sum stays exact
  };
  using Steps = std::deque<Entry>;
  static bool Move(Steps& from, Steps& to);
  void Trim();

  HistoryBounds bounds_;
  // How many steps of done_ led to the saved state; none when it cannot be reached.
  std::optional<size_t> saved_ = 0;
  Steps done_;
  Steps undone_;
  size_t bytes_ = 0;
};

}  // namespace kav
