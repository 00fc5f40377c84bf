#pragma once
// Reading a model file as a document and saving one over its file: the file steps beneath the
// editor document (editor/document.h), free of the window. The file steps of saving go through
// DocumentFiles, so that a test can make any one of them fail.
#include <string>

#include "model/model.h"
#include "model/vhm_reader.h"
#include "platform/system_calls.h"
#include "platform/ui.h"

namespace kav {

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

}  // namespace kav
