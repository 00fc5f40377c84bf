#pragma once
// Undo and redo over finished edits. Every operation already changes the model through one
// ModelEdit that keeps what it overwrote, so a step back is that edit swapped, and a step
// forward is the same swap again.
#include <memory>
#include <string>
#include <vector>

#include "weights/model_edit.h"

namespace kav {

class EditHistory {
 public:
  // Keeps a finished edit as the newest step; what was undone before can no longer be redone.
  void Push(ModelEdit&& edit);
  bool CanUndo() const { return !done_.empty(); }
  bool CanRedo() const { return !undone_.empty(); }
  // The name of the step Undo or Redo would take; empty when there is none.
  std::string UndoName() const { return done_.empty() ? std::string() : done_.back()->Name(); }
  std::string RedoName() const { return undone_.empty() ? std::string() : undone_.back()->Name(); }
  // Both return false when there is nothing to take back or to do again.
  bool Undo();
  bool Redo();
  // A model that is closed takes its steps with it: they name its meshes and vertices.
  void Clear();

 private:
  // The current skin and shadow mesh stay skins whatever a step put back.
  static void KeepSelectedSkins(Model& model);

  using Steps = std::vector<std::unique_ptr<ModelEdit>>;
  static bool Move(Steps& from, Steps& to);

  Steps done_;
  Steps undone_;
};

}  // namespace kav
