#include "model/document.h"

#include "model/strings.h"
#include "model/vhm_writer.h"
#include "platform/files.h"

namespace kav {
namespace {

constexpr std::string_view kSaveRoutine = "SaveFile";

void ReadOnlyRefusal(Ui& ui) {
  ui.MessageBox("Can't overwrite file.\nFile is marked read only.", MsgIcon::Exclamation,
                MsgButtons::Ok);
}

}  // namespace

bool DiskFiles::Exists(const std::string& path) { return FileExists(path); }
bool DiskFiles::IsReadOnly(const std::string& path) { return IsReadOnlyFile(path); }
bool DiskFiles::Copy(const std::string& from, const std::string& to, std::string& description) {
  return CopyFileTo(from, to, description);
}
bool DiskFiles::Delete(const std::string& path, std::string& description) {
  return DeleteFileAt(path, description);
}
bool DiskFiles::Write(const Model& model, const std::string& path, Ui& ui) {
  return WriteVHM(model, path, ui);
}

SaveOutcome SaveModelFile(const Model& model, const std::string& path, Ui& ui,
                          DocumentFiles& files) {
  if (!files.Exists(path))
    return files.Write(model, path, ui) ? SaveOutcome::Written : SaveOutcome::Failed;
  if (files.IsReadOnly(path)) {
    ReadOnlyRefusal(ui);
    return SaveOutcome::ReadOnly;
  }
  const std::string old = path + ".old";
  const std::string unchanged = "\nThe file was not saved; it is unchanged.";
  std::string why;
  if (!files.Copy(path, old, why)) {
    ReportRuntimeError(ui, kSaveRoutine, why + unchanged);
    return SaveOutcome::Failed;
  }
  if (!files.Delete(path, why)) {
    std::string ignored;
    files.Delete(old, ignored);  // the original is still in place; the copy is not needed
    ReportRuntimeError(ui, kSaveRoutine, why + unchanged);
    return SaveOutcome::Failed;
  }
  if (files.Write(model, path, ui)) {
    if (!files.Delete(old, why))
      ReportRuntimeError(ui, kSaveRoutine,
                         why + "\nThe file was saved; the copy \"" + old + "\" was left in place.");
    return SaveOutcome::Written;
  }
  // The writer has told the user why; now put the previous content back.
  if (!files.Copy(old, path, why)) {
    ReportRuntimeError(ui, kSaveRoutine,
                       why + "\nThe previous content of the file is kept in \"" + old + "\".");
    return SaveOutcome::Failed;
  }
  if (!files.Delete(old, why))
    ReportRuntimeError(ui, kSaveRoutine, why + "\nThe previous content of the file was restored.");
  return SaveOutcome::Failed;
}

bool Document::ConfirmDiscard() {
  return ui_.MessageBox("Any changes to open files will be lost.\nContinue?", MsgIcon::Exclamation,
                        MsgButtons::YesNoCancel) == MsgAnswer::Yes;
}

bool Document::CloseFile() {
  if (!state_.FileOpen) return true;
  if (!ConfirmDiscard()) return false;
  host_.DiscardModel();
  state_.FileName.clear();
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
  if (host_.LoadModel(path)) {
    state_.DialogPath = path;
    state_.FileName = path;
    state_.FileOpen = true;
    host_.ApplyAliases();
    host_.RefreshBoneLists();
    host_.SetCaption(state_.FileName);
    host_.EnableFileEntries(true, true);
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
  if (SaveModelFile(model_, state_.FileName, ui_, files_) == SaveOutcome::ReadOnly) return;
  host_.SetCaption(state_.FileName);
}

void Document::CommandSaveAs() {
  for (;;) {
    auto chosen =
        ui_.SaveFileDialog("Save File", ModelFileFilter, state_.DialogPath, state_.FileName);
    if (!chosen || chosen->empty()) return;
    // The dialog itself does not refuse a file marked read-only, so refuse it here and ask again.
    if (files_.Exists(*chosen) && files_.IsReadOnly(*chosen)) {
      ReadOnlyRefusal(ui_);
      continue;
    }
    state_.DialogPath = *chosen;
    state_.FileName = *chosen;
    CommandSave();
    return;
  }
}

void Document::CommandRevert() {
  std::string remembered = state_.FileName;
  if (CloseFile()) OpenFile(remembered);
}

void Document::CommandClose() { CloseFile(); }

bool Document::ConfirmQuit() { return !state_.FileOpen || ConfirmDiscard(); }

}  // namespace kav
