#pragma once
// The editor document: what a user has open, and the one owner of it. It holds the model, the
// editing state, the settings, the alias table, the document state and, in its editor, the
// undo history. Open, Close, Revert, New, Save and Save As are its operations: each forgets or
// marks the history itself, so a closed model takes its undo steps with it whichever front
// closed it. Every model change in between is a command of its editor (editor/commands.h).
// The window and kavernis-cli are fronts over it; the window listens for "model changed" (the
// editor's notification) and "document changed" (below).
#include <functional>
#include <string>

#include "editor/editor.h"
#include "model/model_file.h"
#include "model/textures.h"
#include "weights/skin_select.h"

namespace kav {

struct DocumentState {
  std::string FileName;    // full path of the open model; empty when none or not yet named
  std::string DialogPath;  // where every model and weights file dialog starts
  bool FileOpen = false;   // the view draws the model only while this is set
  // False while FileName names a file whose load stopped where the file was cut: saving over
  // it would drop the part that was not read.
  bool ReadWhole = true;
  // The model was read from FileName, so Revert can read it again: not for a new model, not
  // even after Save As gave it a name.
  bool FromFile = false;
};

enum class DocumentEvent {
  Discarding,  // the model's records are about to go: whatever points into them lets go now
  Closed,      // no model any more
  Opened,      // a file was read as the document (whole or cut)
  NotOpened,   // a load failed or found no model: no document (a failed load leaves its records)
  Created,     // a new model, in no file yet
  Saved,       // a save ran (written or failed): the name and the unsaved mark may differ
};

class DocumentListener : public EditorListener {
 public:
  virtual void DocumentChanged(DocumentEvent event) = 0;
};

struct DocumentServices {
  Ui& Dialogs;
  Reporter& Report;
  Choosers& Choose;
  DocumentFiles& Files;
  // Where the texture pass of a load puts the bitmaps; nullptr: nowhere.
  TextureLoader* Textures = nullptr;
  // File > New after the close: the front's dialog, which reads the new model into TheModel
  // and then calls NewModelOpened. Empty: New only closes.
  std::function<void()> ShowNewDialog;
};

// How a read reports a file that is not a whole model (the command-line tool has one stream
// for the log line and the box, and wants the text).
struct ReadOptions {
  bool BoxForIncomplete = true;
  std::string* Incomplete = nullptr;
  TextureLoader* Textures = nullptr;  // instead of the document's
};

class Document {
 public:
  explicit Document(DocumentServices services, HistoryBounds bounds = {});

  // The listener hears both the editor's "model changed" and "document changed".
  void SetListener(DocumentListener* listener);

  Model& TheModel() { return model_; }
  EditState& Edit() { return edit_; }
  Settings& Options() { return settings_; }
  AliasTable& Aliases() { return aliases_; }
  DocumentState& State() { return state_; }
  Editor& Commands() { return editor_; }
  const Editor& Commands() const { return editor_; }
  // What a front's own loads (File > New) read through.
  LoadServices LoadServicesFor(TextureLoader* textures = nullptr);

  // Whether the open model differs from what its file holds (a new model has no file yet).
  bool HasUnsavedChanges() const { return state_.FileOpen && editor_.Modified(); }

  bool ConfirmDiscard();
  bool CloseFile();
  void OpenFile(const std::string& path);
  void DropFile(const std::string& path);
  // The shared part of every open: drops what a failed load left, reads the file and, when it
  // held a model, makes it the document (the file's state, the history marked saved, the alias
  // names). No message of its own beyond the loader's.
  LoadOutcome Read(const std::string& path, ReadOptions options = {});

  void CommandNew();
  void CommandOpen();
  void CommandSave();
  void CommandSaveAs();
  void CommandRevert();
  void CommandClose();
  // Whether the main window may close: asks the discard question when the open model has
  // unsaved changes.
  bool ConfirmQuit();

  // The program ends: the open model goes without a question (the front has asked).
  void Shutdown();
  // The front's New dialog read a new model into TheModel: it is open, in no file.
  void NewModelOpened();
  // The alias names, when that option is on.
  void ApplyAliases();

 private:
  // Forgets the history and drops the records and the textures made for them.
  void DiscardModel();
  // Saves under FileName, first asking before it writes over a file that was read in part;
  // Declined when the user said No.
  SaveOutcome SaveNamedFile();
  bool ConfirmOverwriteCut();
  void ReportUnreachedTextures();
  void Tell(DocumentEvent event);

  DocumentServices services_;
  NoTextures noTextures_;
  Model model_;
  EditState edit_;
  Settings settings_;
  AliasTable aliases_;
  DocumentState state_;
  MeshSelection selection_;
  Editor editor_;
  DocumentListener* listener_ = nullptr;
};

}  // namespace kav
