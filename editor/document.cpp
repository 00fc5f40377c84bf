#include "editor/document.h"

#include <filesystem>

#include "model/strings.h"
#include "platform/files.h"
#include "platform/save_dialog.h"
#include "weights/alias.h"

namespace kav {
namespace {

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

Document::Document(DocumentServices services, HistoryBounds bounds)
    : services_(services),
      selection_(model_, edit_, services_.Dialogs),
      editor_(model_, edit_, settings_, aliases_,
              {services_.Dialogs, services_.Report, services_.Choose}, bounds) {}

void Document::SetListener(DocumentListener* listener) {
  listener_ = listener;
  editor_.SetListener(listener);
}

void Document::Tell(DocumentEvent event) {
  if (listener_) listener_->DocumentChanged(event);
}

LoadServices Document::LoadServicesFor(TextureLoader* textures) {
  TextureLoader* t = textures ? textures : services_.Textures;
  return LoadServices{services_.Report, services_.Dialogs, t ? *t : noTextures_, selection_};
}

void Document::DiscardModel() {
  Tell(DocumentEvent::Discarding);
  editor_.ForgetHistory();
  ClearModel(model_);
  if (services_.Textures) services_.Textures->ClearTextures();
  model_.SkinMesh = 0;
  model_.ShadowMesh = 0;
}

void Document::ApplyAliases() {
  if (settings_.Aliases.BoneAliasNames) kav::ApplyAliases(model_, aliases_);
}

bool Document::ConfirmDiscard() {
  return services_.Dialogs.MessageBox("Any changes to open files will be lost.\nContinue?",
                                      MsgIcon::Exclamation,
                                      MsgButtons::YesNoCancelDefaultNo) == MsgAnswer::Yes;
}

bool Document::CloseFile() {
  if (!state_.FileOpen) return true;
  if (HasUnsavedChanges() && !ConfirmDiscard()) return false;
  DiscardModel();
  state_.FileName.clear();
  state_.ReadWhole = true;
  state_.FromFile = false;
  edit_.ActiveBone = 0;
  services_.Report.SetLogPending(false);
  state_.FileOpen = false;
  Tell(DocumentEvent::Closed);
  return true;
}

void Document::OpenFile(const std::string& path) {
  if (!FileExists(path)) {
    // Something that is there but is no file to read (a pipe, a device, a folder) is named for
    // what it is: "cannot find" would send the user looking for a file that exists.
    std::string error;
    const bool there = !RealPath(path).empty();
    if (there) OpenOrdinaryFile(path, error);
    services_.Dialogs.MessageBox(
        there && !error.empty() ? error + "." : "Cannot find file \"" + path + "\".",
        MsgIcon::Exclamation, MsgButtons::Ok);
    return;
  }
  const LoadOutcome loaded = Read(path);
  if (loaded == LoadOutcome::Whole || loaded == LoadOutcome::Cut ||
      loaded == LoadOutcome::NoBlocks) {
    if (services_.Report.LogPending()) services_.Report.ShowLog();
  } else {
    services_.Dialogs.MessageBox(
        "A program error occurred. Please check the file you tried to open for errors.\n"
        "However, you can try to save the currently loaded data. Please restart " +
            std::string(ProgramTitle) + " before you open any other files.",
        MsgIcon::Critical, MsgButtons::Ok);
  }
  Tell(loaded == LoadOutcome::Whole || loaded == LoadOutcome::Cut ? DocumentEvent::Opened
                                                                  : DocumentEvent::NotOpened);
}

LoadOutcome Document::Read(const std::string& path, ReadOptions options) {
  // A load that failed earlier leaves its records behind without a document; loading appends,
  // so they would be mixed into this file's indices.
  if (!state_.FileOpen) DiscardModel();
  LoadServices services = LoadServicesFor(options.Textures);
  services.BoxForIncomplete = options.BoxForIncomplete;
  services.Incomplete = options.Incomplete;
  const LoadOutcome loaded = LoadModelFile(model_, path, services);
  if (loaded == LoadOutcome::Whole || loaded == LoadOutcome::Cut) {
    state_.DialogPath = path;
    state_.FileName = path;
    state_.FileOpen = true;
    state_.FromFile = true;
    state_.ReadWhole = loaded == LoadOutcome::Whole;
    editor_.MarkSaved();
    ApplyAliases();
  } else if (loaded == LoadOutcome::NoBlocks) {
    // The loader has said so. Nothing of a model was read, so there is nothing to show, and
    // no document whose Save would put an empty model over the file.
    DiscardModel();
  }
  return loaded;
}

void Document::DropFile(const std::string& path) {
  if (!FileExists(path) || !EndsWithIgnoringCase(path, ".vhm")) return;
  if (CloseFile()) OpenFile(path);
}

void Document::CommandNew() {
  if (!CloseFile()) return;
  // As in OpenFile: the records a failed load left behind must not join the new model.
  DiscardModel();
  if (services_.ShowNewDialog) services_.ShowNewDialog();
}

void Document::Shutdown() {
  if (!state_.FileOpen) return;
  state_.FileOpen = false;
  DiscardModel();
}

void Document::NewModelOpened() {
  state_.FileOpen = true;
  state_.ReadWhole = true;
  state_.FromFile = false;
  // A new model is in no file until it is saved.
  editor_.MarkUnsaved();
  Tell(DocumentEvent::Created);
}

void Document::CommandOpen() {
  std::string path;
  for (;;) {
    auto chosen = services_.Dialogs.OpenFileDialog("Open File", ModelFileFilter, state_.DialogPath);
    if (!chosen || chosen->empty()) {
      services_.Report.SetStatus("toolhelp", "Ready...");
      return;
    }
    state_.DialogPath = *chosen;
    if (FileExists(*chosen)) {
      path = *chosen;
      break;
    }
    services_.Dialogs.MessageBox("File does not exist.", MsgIcon::Exclamation, MsgButtons::Ok);
  }
  if (state_.FileOpen && !CloseFile()) return;
  OpenFile(path);
  services_.Report.SetStatus("toolhelp", "Ready...");
}

void Document::CommandSave() {
  if (state_.FileName.empty()) {
    CommandSaveAs();
    return;
  }
  SaveNamedFile();
}

SaveOutcome Document::SaveNamedFile() {
  if (!state_.ReadWhole && services_.Files.Exists(state_.FileName) && !ConfirmOverwriteCut())
    return SaveOutcome::Declined;
  SaveOutcome outcome = SaveModelFile(model_, state_.FileName, services_.Dialogs, services_.Files);
  if (outcome == SaveOutcome::Written) {
    // The file holds the model now, all of it.
    state_.ReadWhole = true;
    editor_.MarkSaved();
    services_.Report.SetStatus("toolhelp", "Saved \"" + state_.FileName + "\".");
  }
  if (outcome != SaveOutcome::ReadOnly) Tell(DocumentEvent::Saved);
  return outcome;
}

bool Document::ConfirmOverwriteCut() {
  return services_.Dialogs.MessageBox(
             "The file \"" + FileTitle(state_.FileName) +
                 "\" was not read whole: saving writes only the part that was read "
                 "over it.\nSave anyway?",
             MsgIcon::Exclamation, MsgButtons::YesNoDefaultNo) == MsgAnswer::Yes;
}

void Document::CommandSaveAs() {
  std::optional<std::string> chosen = ChooseSaveFile(
      services_.Dialogs, "Save File", ModelFileFilter, state_.DialogPath, state_.FileName, "vhm");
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
    services_.Report.LogLine("Texture \"" + map + "\" is not found from the folder \"" + where +
                             "\".");
  services_.Report.ShowLog();
  services_.Dialogs.MessageBox(
      std::to_string(unreached.size()) +
          (unreached.size() == 1 ? " texture of the model is" : " textures of the model are") +
          " not found from the folder the model was saved to (see the Info Log).\n"
          "The texture paths in the file are kept as they were.",
      MsgIcon::Exclamation, MsgButtons::Ok);
}

void Document::CommandRevert() {
  // A model that was not read from its file (a new one, also once saved) has none to go back to.
  if (!state_.FromFile) return;
  std::string remembered = state_.FileName;
  if (CloseFile()) OpenFile(remembered);
}

void Document::CommandClose() { CloseFile(); }

bool Document::ConfirmQuit() {
  return !state_.FileOpen || !HasUnsavedChanges() || ConfirmDiscard();
}

}  // namespace kav
