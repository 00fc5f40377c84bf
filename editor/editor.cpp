/*
 * Runs model changes as steps and tells the listener how each one ended. Run and EndStep both
 * finish through Keep, which pushes a changed step onto the history. Run, BeginStep, Undo and Redo
 * close an open step first, so steps are kept in the order they were made.
 */
#include "editor/editor.h"

#include <utility>

namespace kav {

namespace {

// Ends a step: one that changed something goes on the history.
template <typename TellFn>
void Keep(Step& step, EditHistory& history, TellFn tell) {
  step.Finish();
  // Copied now because Push moves the step away before the name is told.
  const std::string name = step.Name();
  // Skipping Push here also leaves the undone steps redoable.
  if (!step.Changed()) {
    tell(ChangeKind::Unchanged, name, nullptr);
    return;
  }
  history.Push(std::move(step));
  tell(ChangeKind::Done, name, history.Newest());
}

}  // namespace

bool Editor::Run(std::string_view name, const std::function<bool(ModelEdit&)>& operation) {
  EndStep();
  Step step(model_, state_, std::string(name));
  const bool result = operation(step.Edit());
  Keep(step, history_, [this](ChangeKind k, std::string n, const Step* s) { Tell(k, n, s); });
  return result;
}

void Editor::BeginStep(std::string_view name) {
  EndStep();
  open_.emplace(model_, state_, std::string(name));
}

void Editor::EndStep() {
  if (!open_) return;
  Step step = std::move(*open_);
  // Moving out of an optional leaves it engaged; reset before Keep, so a listener that calls back
  // finds no open step.
  open_.reset();
  Keep(step, history_, [this](ChangeKind k, std::string n, const Step* s) { Tell(k, n, s); });
}

void Editor::RunWithoutStep(std::string_view name,
                            const std::function<void(ModelEdit&)>& operation) {
  ModelEdit edit(model_, std::string(name));
  operation(edit);
  Tell(ChangeKind::Refreshed, std::string(name), nullptr);
}

bool Editor::Undo() {
  EndStep();
  // Read before the swap: afterwards UndoName gives the next older step.
  std::string name = history_.UndoName();
  if (!history_.Undo()) return false;
  Tell(ChangeKind::Undone, name, history_.NewestUndone());
  return true;
}

bool Editor::Redo() {
  EndStep();
  std::string name = history_.RedoName();
  if (!history_.Redo()) return false;
  Tell(ChangeKind::Redone, name, history_.Newest());
  return true;
}

void Editor::Tell(ChangeKind kind, std::string name, const Step* step) {
  // The step pointer is borrowed from the history, which may drop that step on a later Push or
  // Clear.
  if (listener_) listener_->ModelChanged({kind, std::move(name), step});
}

}  // namespace kav
