#include "model/model_file.h"

#include <limits.h>

#include <filesystem>

#include "model/vhm_writer.h"
#include "platform/files.h"
#include "platform/save_dialog.h"
#include "platform/whole_file.h"

namespace kav {
namespace {

constexpr std::string_view kSaveRoutine = "SaveFile";

}  // namespace

LoadOutcome LoadModelFile(Model& model, const std::string& path, LoadServices services) {
  ReadSummary summary;
  services.Summary = &summary;
  if (!LoadVHM(model, path, services)) return LoadOutcome::Failed;
  if (summary.Blocks == 0) return LoadOutcome::NoBlocks;
  return summary.EndsInsideBlock ? LoadOutcome::Cut : LoadOutcome::Whole;
}

bool DiskFiles::Exists(const std::string& path) { return FileExists(path); }
bool DiskFiles::IsReadOnly(const std::string& path) { return IsReadOnlyFile(path); }
bool DiskFiles::Copy(const std::string& from, const std::string& to, std::string& description) {
  return CopyWholeFile(from, to, description, calls_);
}
bool DiskFiles::Delete(const std::string& path, std::string& description) {
  return RemoveFile(path, description, calls_);
}
bool DiskFiles::Write(const Model& model, const std::string& path, Ui& ui) {
  return WriteVHM(model, path, ui, calls_);
}

SaveOutcome SaveModelFile(const Model& model, const std::string& path, Ui& ui,
                          DocumentFiles& files) {
  if (!files.Exists(path))
    return files.Write(model, path, ui) ? SaveOutcome::Written : SaveOutcome::Failed;
  if (files.IsReadOnly(path)) {
    ShowReadOnlyRefusal(ui);
    return SaveOutcome::ReadOnly;
  }
  // Beside the file itself, not beside a link to it: the link's folder may not be writable.
  const std::string old = FileBehindLinks(path) + ".old";
  // A name as long as a folder entry may be has no room for the suffix; the file is replaced
  // whole anyway, so it is saved without the copy.
  const bool roomForCopy = std::filesystem::path(old).filename().native().size() <= NAME_MAX;
  const bool makeCopy = roomForCopy;
  const bool oldWasThere = makeCopy && files.Exists(old);
  std::string why;
  if (makeCopy && !files.Copy(path, old, why)) {
    // A copy that reached its place but could not be made durable is not kept either. One that
    // was there before is whole, old or new (the copy replaces it by one rename), and may be
    // protected: it stays as it is.
    std::string ignored;
    if (!oldWasThere && files.Exists(old)) files.Delete(old, ignored);
    ReportRuntimeError(ui, kSaveRoutine, why + "\nThe file was not saved; it is unchanged.");
    return SaveOutcome::Failed;
  }
  // Written or not, the file is complete now (the writer has said why it failed), so the copy
  // is not the only one left.
  const bool written = files.Write(model, path, ui);
  if (makeCopy && !files.Delete(old, why))
    ReportRuntimeError(ui, kSaveRoutine,
                       why + (written ? "\nThe file was saved" : "\nThe file is unchanged") +
                           "; the copy \"" + old + "\" was left in place.");
  return written ? SaveOutcome::Written : SaveOutcome::Failed;
}

}  // namespace kav
