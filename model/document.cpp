#include "model/document.h"

#include <limits.h>

#include <filesystem>

#include "model/strings.h"
#include "model/textures.h"
#include "model/vhm_writer.h"
#include "platform/files.h"
#include "platform/save_dialog.h"
#include "platform/whole_file.h"

namespace kav {
namespace {

constexpr std::string_view kSaveRoutine = "SaveFile";

bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code ec1, ec2;
  auto x = std::filesystem::weakly_canonical(a.empty() ? "." : a, ec1);
  auto y = std::filesystem::weakly_canonical(b.empty() ? "." : b, ec2);
  return ec1 || ec2 ? a == b : x == y;
}

// Whether two paths name one file (through links, or written differently).
bool SameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  const bool same = std::filesystem::equivalent(a, b, ec);
  return ec ? a == b : same;
}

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

bool Document::ConfirmDiscard() {
  return ui_.MessageBox("Any changes to open files will be lost.\nContinue?", MsgIcon::Exclamation,
                        MsgButtons::YesNoCancelDefaultNo) == MsgAnswer::Yes;
}

bool Document::CloseFile() {
  if (!state_.FileOpen) return true;
  if (host_.HasUnsavedChanges() && !ConfirmDiscard()) return false;
  host_.DiscardModel();
  state_.FileName.clear();
  state_.ReadWhole = true;
  host_.SetCaption("");
  host_.EnableFileEntries(false, false);
  host_.ResetEditing();
  host_.ClearLog();
  report_.SetLogPending(false);
  host_.RefreshBoneLists();
  state_.FileOpen = false;
  host_.Redraw();
  return true;
}

void Document::OpenFile(const std::string& path) {
  if (!FileExists(path)) {
    ui_.MessageBox("Cannot find file \"" + path + "\".", MsgIcon::Exclamation, MsgButtons::Ok);
    return;
  }
  // A load that failed earlier leaves its records behind without a document; loading appends,
  // so they would be mixed into this file's indices.
  if (!state_.FileOpen) host_.DiscardModel();
  const LoadOutcome loaded = host_.LoadModel(path);
  if (loaded == LoadOutcome::Whole || loaded == LoadOutcome::Cut) {
    state_.DialogPath = path;
    state_.FileName = path;
    state_.FileOpen = true;
    state_.ReadWhole = loaded == LoadOutcome::Whole;
    host_.MarkSaved();
    host_.ApplyAliases();
    host_.RefreshBoneLists();
    host_.SetCaption(state_.FileName);
    host_.EnableFileEntries(true, true);
    if (report_.LogPending()) report_.ShowLog();
  } else if (loaded == LoadOutcome::NoBlocks) {
    // The loader has said so. Nothing of a model was read, so there is nothing to show, and
    // no document whose Save would put an empty model over the file.
    host_.DiscardModel();
    if (report_.LogPending()) report_.ShowLog();
  } else {
    ui_.MessageBox(
        "A program error occurred. Please check the file you tried to open for errors.\n"
        "However, you can try to save the currently loaded data. Please restart " +
            std::string(ProgramTitle) + " before you open any other files.",
        MsgIcon::Critical, MsgButtons::Ok);
  }
  host_.Redraw();
}

void Document::DropFile(const std::string& path) {
  if (!FileExists(path) || LowerAscii(ExtensionOf(path)) != "vhm") return;
  if (CloseFile()) OpenFile(path);
}

void Document::CommandNew() {
  if (!CloseFile()) return;
  // As in OpenFile: the records a failed load left behind must not join the new model.
  host_.DiscardModel();
  host_.ShowNewDialog();
}

void Document::CommandOpen() {
  std::string path;
  for (;;) {
    auto chosen = ui_.OpenFileDialog("Open File", ModelFileFilter, state_.DialogPath);
    if (!chosen || chosen->empty()) {
      report_.SetStatus("toolhelp", "Ready...");
      return;
    }
    state_.DialogPath = *chosen;
    if (FileExists(*chosen)) {
      path = *chosen;
      break;
    }
    ui_.MessageBox("File does not exist.", MsgIcon::Exclamation, MsgButtons::Ok);
  }
  if (state_.FileOpen && !CloseFile()) return;
  OpenFile(path);
  report_.SetStatus("toolhelp", "Ready...");
}

void Document::CommandSave() {
  if (state_.FileName.empty()) {
    CommandSaveAs();
    return;
  }
  SaveNamedFile();
}

SaveOutcome Document::SaveNamedFile() {
  if (!state_.ReadWhole && files_.Exists(state_.FileName) && !ConfirmOverwriteCut())
    return SaveOutcome::Declined;
  SaveOutcome outcome = SaveModelFile(model_, state_.FileName, ui_, files_);
  if (outcome == SaveOutcome::Written) {
    // The file holds the model now, all of it.
    state_.ReadWhole = true;
    host_.MarkSaved();
    report_.SetStatus("toolhelp", "Saved \"" + state_.FileName + "\".");
  }
  if (outcome != SaveOutcome::ReadOnly) host_.SetCaption(state_.FileName);
  return outcome;
}

bool Document::ConfirmOverwriteCut() {
  return ui_.MessageBox("The file \"" + FileTitle(state_.FileName) +
                            "\" was not read whole: saving writes only the part that was read "
                            "over it.\nSave anyway?",
                        MsgIcon::Exclamation, MsgButtons::YesNoDefaultNo) == MsgAnswer::Yes;
}

void Document::CommandSaveAs() {
  std::optional<std::string> chosen =
      ChooseSaveFile(ui_, "Save File", ModelFileFilter, state_.DialogPath, state_.FileName, "vhm");
  if (!chosen) return;
  const std::string previous = state_.FileName;
  state_.DialogPath = *chosen;
  // Only the file that was read in part is at risk; another one is the user's choice to replace.
  if (!SameFile(*chosen, previous)) state_.ReadWhole = true;
  state_.FileName = *chosen;
  if (SaveNamedFile() == SaveOutcome::Written &&
      (previous.empty() || !SameFolder(FolderOf(previous), FolderOf(*chosen))))
    ReportUnreachedTextures();
}

// The file keeps the texture paths as written, and the texture pass looks for a map beside the
// model file: after a save into another folder, say which maps a reopening will not find.
void Document::ReportUnreachedTextures() {
  const std::string folder = FolderOf(state_.FileName);
  std::vector<std::string> unreached = UnreachedMapFiles(model_, folder);
  if (unreached.empty()) return;
  const std::string where = folder.empty() ? std::string(".") : folder;
  for (const std::string& map : unreached)
    report_.LogLine("Texture \"" + map + "\" is not found from the folder \"" + where + "\".");
  report_.ShowLog();
  ui_.MessageBox(
      std::to_string(unreached.size()) +
          (unreached.size() == 1 ? " texture of the model is" : " textures of the model are") +
          " not found from the folder the model was saved to (see the Info Log).\n"
          "The texture paths in the file are kept as they were.",
      MsgIcon::Exclamation, MsgButtons::Ok);
}

void Document::CommandRevert() {
  std::string remembered = state_.FileName;
  if (CloseFile()) OpenFile(remembered);
}

void Document::CommandClose() { CloseFile(); }

bool Document::ConfirmQuit() {
  return !state_.FileOpen || !host_.HasUnsavedChanges() || ConfirmDiscard();
}

}  // namespace kav
