#pragma once
// The one open model document and the File menu commands over it. Everything here is free of
// the window: what the commands change in the window goes through DocumentHost, and the file
// steps of saving go through DocumentFiles, so both can be replaced in tests.
#include <string>

#include "model/model.h"
#include "model/vhm_reader.h"
#include "platform/reporter.h"
#include "platform/system_calls.h"
#include "platform/ui.h"

namespace kav {

struct DocumentState {
  std::string FileName;    // full path of the open model; empty when none or not yet named
  std::string DialogPath;  // where every model and weights file dialog starts
  bool FileOpen = false;   // the view draws the model only while this is set
  // False while FileName names a file whose load stopped where the file was cut: saving over
  // it would drop the part that was not read.
  bool ReadWhole = true;
};

inline constexpr std::string_view ModelFileFilter =
    "Varnholt Models (*.vhm)|*.vhm|All Files (*.*)|*.*";

enum class LoadOutcome {
  Failed,    // reported as a runtime error; what was read stays in the model
  Whole,     // the whole file was read
  Cut,       // the file ends inside a block: the part before it was read
  NoBlocks,  // the file holds no model block: no model file at all
};

// LoadVHM, telling whole and cut files and files without a model block apart.
LoadOutcome LoadModelFile(Model& model, const std::string& path, LoadServices services);

// What the document commands change outside the model: the window implements it.
class DocumentHost {
 public:
  virtual ~DocumentHost() = default;
  // Reads the file into the (empty) model, showing its own messages.
  virtual LoadOutcome LoadModel(const std::string& path) = 0;
  // Whether the open model differs from what its file holds (a new model has no file yet).
  virtual bool HasUnsavedChanges() = 0;
  // The model as it is now is what its file holds.
  virtual void MarkSaved() = 0;
  // The model's records and everything derived from them (textures) are dropped.
  virtual void DiscardModel() = 0;
  virtual void SetCaption(const std::string& fileName) = 0;
  virtual void EnableFileEntries(bool saveSaveAsClose, bool revert) = 0;
  // After a close went ahead: no skin, shadow or active bone any more, and an empty Info Log.
  virtual void ResetEditing() = 0;
  virtual void ClearLog() = 0;
  // After a successful load: alias names (when that option is on) and the bone lists.
  virtual void ApplyAliases() = 0;
  virtual void RefreshBoneLists() = 0;
  virtual void ShowNewDialog() = 0;
  virtual void Redraw() = 0;
};

// The file-system steps of Save. Each step reports its failure in description.
class DocumentFiles {
 public:
  virtual ~DocumentFiles() = default;
  virtual bool Exists(const std::string& path) = 0;
  virtual bool IsReadOnly(const std::string& path) = 0;
  virtual bool Copy(const std::string& from, const std::string& to, std::string& description) = 0;
  virtual bool Delete(const std::string& path, std::string& description) = 0;
  // Writes the model, showing the writer's own message on failure.
  virtual bool Write(const Model& model, const std::string& path, Ui& ui) = 0;
};

// The real file system and the model writer; every step that writes or removes goes through
// calls, so that a test can make any one of them fail.
class DiskFiles : public DocumentFiles {
 public:
  explicit DiskFiles(SystemCalls& calls = ThisSystem()) : calls_(calls) {}
  bool Exists(const std::string& path) override;
  bool IsReadOnly(const std::string& path) override;
  bool Copy(const std::string& from, const std::string& to, std::string& description) override;
  bool Delete(const std::string& path, std::string& description) override;
  bool Write(const Model& model, const std::string& path, Ui& ui) override;

 private:
  SystemCalls& calls_;
};

enum class SaveOutcome { Written, ReadOnly, Failed, Declined };

// Saves over path keeping a ".old" copy while writing. The writer puts the new text in place by
// one rename, so the path always holds the previous or the new complete file; the copy is
// removed once the new file is in place, or after a failed write that left the file as it was.
// Since the file itself is never left half written, a ".old" file that is already there (from
// a save that was killed) is no better copy than the file: it is replaced, and removed with
// the new copy. Every failing step is reported ("Runtime error in SaveFile") and stops with the
// previous content in place.
SaveOutcome SaveModelFile(const Model& model, const std::string& path, Ui& ui,
                          DocumentFiles& files);

class Document {
 public:
  Document(Model& model, DocumentState& state, Ui& ui, Reporter& report, DocumentHost& host,
           DocumentFiles& files)
      : model_(model), state_(state), ui_(ui), report_(report), host_(host), files_(files) {}

  DocumentState& State() { return state_; }

  bool ConfirmDiscard();
  bool CloseFile();
  void OpenFile(const std::string& path);
  void DropFile(const std::string& path);

  void CommandNew();
  void CommandOpen();
  void CommandSave();
  void CommandSaveAs();
  void CommandRevert();
  void CommandClose();
  // Whether the main window may close: asks the discard question when the open model has
  // unsaved changes.
  bool ConfirmQuit();

 private:
  // Saves under FileName, first asking before it writes over a file that was read in part;
  // Declined when the user said No.
  SaveOutcome SaveNamedFile();
  bool ConfirmOverwriteCut();
  void ReportUnreachedTextures();

  Model& model_;
  DocumentState& state_;
  Ui& ui_;
  Reporter& report_;
  DocumentHost& host_;
  DocumentFiles& files_;
};

}  // namespace kav
