#pragma once
// The editor layer's one object. Every user operation that changes the model runs as one
// command through Run: the operation changes the model through a ModelEdit, the step records
// that and the selection fields around it, a step that changed something goes on the bounded
// history, and the listener hears once that the model changed. Undo and redo end the same way.
// The window and kavernis-cli both drive it; neither refreshes anything by hand after a command.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "editor/edit_history.h"
#include "editor/settings.h"
#include "platform/reporter.h"
#include "platform/ui.h"
#include "weights/alias.h"
#include "weights/choosers.h"
#include "weights/edit_state.h"

namespace kav {

enum class ChangeKind {
  Done,       // a command changed the model and became a step
  Unchanged,  // a command ran and changed nothing
  Undone,
  Redone,
  Refreshed,  // a command changed only what the model shows (texture ids), and made no step
};

struct ModelChange {
  ChangeKind Kind;
  std::string StepName;
  const Step* Changes = nullptr;  // the step, for Done, Undone and Redone
};

class EditorListener {
 public:
  virtual ~EditorListener() = default;
  virtual void ModelChanged(const ModelChange& change) = 0;
};

struct EditorServices {
  Ui& Dialogs;
  Reporter& Report;
  Choosers& Choose;
};

class Editor {
 public:
  Editor(Model& model, EditState& state, const Settings& settings, const AliasTable& aliases,
         EditorServices services, HistoryBounds bounds = {})
      : model_(model),
        state_(state),
        settings_(settings),
        aliases_(aliases),
        services_(services),
        history_(bounds) {}

  void SetListener(EditorListener* listener) { listener_ = listener; }

  Model& TheModel() { return model_; }
  EditState& State() { return state_; }
  const Settings& Options() const { return settings_; }
  const AliasTable& Aliases() const { return aliases_; }
  bool UseAliases() const { return settings_.Aliases.BoneAliasNames; }
  Ui& Dialogs() { return services_.Dialogs; }
  Reporter& Report() { return services_.Report; }
  Choosers& Choose() { return services_.Choose; }

  // Runs the operation as the step called name and returns what the operation returned.
  bool Run(std::string_view name, const std::function<bool(ModelEdit&)>& operation);
  // Runs an operation whose change is no step to take back (Reload Textures): the change is
  // neither kept nor counted as unsaved, and the listener hears Refreshed.
  void RunWithoutStep(std::string_view name, const std::function<void(ModelEdit&)>& operation);

  // A command that runs in pieces between window events (a brush stroke): BeginStep opens the
  // step, each piece changes the model through OpenStep (nullptr when none is open), EndStep
  // ends it as one step and tells the listener once. Run, Undo and Redo end an open step first.
  void BeginStep(std::string_view name);
  ModelEdit* OpenStep() { return open_ ? &open_->Edit() : nullptr; }
  void EndStep();

  // Ctrl+Z and Ctrl+Y; false when there is nothing to take back or do again.
  bool Undo();
  bool Redo();
  const EditHistory& History() const { return history_; }
  // A closed or replaced model takes its steps with it.
  void ForgetHistory() {
    open_.reset();
    history_.Clear();
  }
  // What counts as unsaved: every step since the model was read or saved, until undo and
  // redo lead back there (see EditHistory::Modified).
  bool Modified() const { return history_.Modified(); }
  void MarkSaved() { history_.MarkSaved(); }
  void MarkUnsaved() { history_.MarkUnsaved(); }

 private:
  void Tell(ChangeKind kind, std::string name, const Step* step);

  Model& model_;
  EditState& state_;
  const Settings& settings_;
  const AliasTable& aliases_;
  EditorServices services_;
  EditHistory history_;
  EditorListener* listener_ = nullptr;
  std::optional<Step> open_;
};

}  // namespace kav
