#include "editor/editor.h"

namespace kav {

bool Editor::Run(std::string_view name, const std::function<bool(ModelEdit&)>& operation) {
  Step step(model_, state_, std::string(name));
  const bool result = operation(step.Edit());
  step.Finish();
  if (!step.Changed()) {
    Tell(ChangeKind::Unchanged, std::string(name), nullptr);
    return result;
  }
  history_.Push(std::move(step));
  Tell(ChangeKind::Done, std::string(name), history_.Newest());
  return result;
}

void Editor::RunWithoutStep(std::string_view name,
                            const std::function<void(ModelEdit&)>& operation) {
  ModelEdit edit(model_, std::string(name));
  operation(edit);
  Tell(ChangeKind::Refreshed, std::string(name), nullptr);
}

bool Editor::Undo() {
  std::string name = history_.UndoName();
  if (!history_.Undo()) return false;
  Tell(ChangeKind::Undone, name, history_.NewestUndone());
  return true;
}

bool Editor::Redo() {
  std::string name = history_.RedoName();
  if (!history_.Redo()) return false;
  Tell(ChangeKind::Redone, name, history_.Newest());
  return true;
}

void Editor::Tell(ChangeKind kind, std::string name, const Step* step) {
  if (listener_) listener_->ModelChanged({kind, std::move(name), step});
}

}  // namespace kav
