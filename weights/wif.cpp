/*
 * Writes a mesh's bone assignments to disk and reads them back, asking the user where the file and
 * the model disagree. Loading runs in a fixed order: a bounded read, the header checks, the mode
 * choice, then parsing and assignment, so a refusal at any question leaves the model untouched.
 * Helpers report failure by throwing, and LoadWeights turns that into a message box. The button
 * routines put the file dialogs in front.
 */
#include "weights/wif.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "model/strings.h"
#include "platform/files.h"
#include "platform/save_dialog.h"
#include "platform/whole_file.h"
#include "weights/position_match.h"
#include "weights/wif_format.h"

namespace kav {
namespace {

struct WeightsError {
  std::string Description;
};

// Reads errno when called, so a caller must build the message before any cleanup that can change
// errno, or restore errno afterwards.
std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// At most maxBytes from the start of the file: records beyond the mesh's vertices are never
// read, so a wrong choice of a huge file costs no memory.
std::string ReadFileStart(const std::string& path, size_t maxBytes) {
  std::string error;
  const int fd = OpenOrdinaryFile(path, error);  // a pipe would keep the open waiting
  if (fd < 0) throw WeightsError{error};
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) {
    // The text is made before close, which may overwrite errno. As fdopen failed, the descriptor
    // still belongs to this function.
    const WeightsError failed{SystemError("Cannot open \"" + path + "\"")};
    ::close(fd);
    throw failed;
  }
  std::string bytes(maxBytes, '\0');
  size_t got = std::fread(bytes.data(), 1, maxBytes, file);
  bool failed = std::ferror(file) != 0;
  int readErrno = errno;
  // This also closes fd, which the stream took over, and may change errno; hence the copy taken
  // above.
  std::fclose(file);
  if (failed) {
    errno = readErrno;
    throw WeightsError{SystemError("Cannot read \"" + path + "\"")};
  }
  // A file shorter than maxBytes is no error here: for a 100-vertex mesh 40 + 14 * 100 = 1440
  // bytes are asked for, and a 500-byte file simply yields a 500-byte string.
  bytes.resize(got);
  return bytes;
}

bool Continue(Ui& ui, const std::string& question) {
  // No and Cancel both stop the load.
  return ui.MessageBox(question, MsgIcon::Exclamation, MsgButtons::YesNoCancel) == MsgAnswer::Yes;
}

std::string VersionQuestion() {
  std::string title(ProgramTitle);
  return "File version is not compatible with this version of " + title + ".\r\nChoosing \"Yes\"" +
         " may cause " + title + " to become unstable.\r\n\r\nWould you like to try anyway?";
}

std::string TrimTrailingSpaces(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The five checks of the header, in their order; false when the user is refused or says no.
bool HeaderAccepted(const std::string& bytes, const Model& model, const Mesh& mesh, Ui& ui) {
  std::optional<std::string> id = WifIdentifierOf(bytes);
  if (!id || *id != WifIdentifier) {
    ui.MessageBox("File is not an weight information file.", MsgIcon::Exclamation, MsgButtons::Ok);
    return false;
  }
  std::optional<WifHeader> header = ParseWifHeader(bytes);
  if (!header)
    throw WeightsError{"The file ends inside its header: " + std::to_string(bytes.size()) + " of " +
                       std::to_string(WifHeaderSize) + " bytes."};
  // Only an exact match of all three numbers passes without a question; 0.2.6 against 0.2.7
  // already asks.
  if (!(header->Version == ProgramWifVersion) && !Continue(ui, VersionQuestion())) return false;
  if (header->BoneCount != model.BoneCount() &&
      !Continue(ui,
                "Number of bones in the weight information file do not match loaded number of "
                "bones.\nWould you like to continue?"))
    return false;
  // The header fills the name up to 24 bytes, so "Body" is stored with 20 trailing spaces that
  // must go before comparing.
  if (TrimTrailingSpaces(header->MeshName) != mesh.Name &&
      !Continue(ui,
                "Name of current mesh does not match weight information file.\nWould you like "
                "to continue?"))
    return false;
  if (header->VertexCount != mesh.VertexCount() &&
      !Continue(ui,
                "Number of vertices of current mesh does not match weight information "
                "file.\nWould you like to continue?"))
    return false;
  return true;
}

void LogBadBone(Reporter& report, int32_t vertex, int16_t bone) {
  report.LogLine("Cannot assign vertex " + std::to_string(vertex) + " to bone " +
                 std::to_string(bone) + ", bone does not exist.");
}

void AssignByIndex(ModelEdit& edit, int32_t mesh, const std::vector<WifRecord>& records,
                   Reporter& report) {
  const int32_t boneCount = edit.Target().BoneCount();
  for (size_t r = 0; r < records.size(); ++r) {
    const int32_t v = static_cast<int32_t>(r + 1);
    const int16_t b = records[r].Bone;
    // A negative bone is skipped without a log line and the vertex keeps its bone, whereas 0 goes
    // through to SetVertexBone as unassigned.
    if (b < 0) continue;
    if (b > boneCount)
      LogBadBone(report, v, b);
    else
      edit.SetVertexBone(mesh, v, b);
  }
}

void AssignByPosition(ModelEdit& edit, int32_t mesh, const std::vector<WifRecord>& records,
                      Reporter& report) {
  const int32_t boneCount = edit.Target().BoneCount();
  // Records whose bone the model lacks take no part, so they cannot overwrite a match that an
  // earlier record made.
  std::vector<Vec3> positions;
  std::vector<int16_t> bones;
  for (size_t r = 0; r < records.size(); ++r) {
    const int16_t b = records[r].Bone;
    if (b < 0) continue;
    if (b > boneCount) {
      // The number logged is the record's place in the file, which in this mode need not be the
      // vertex its position would have matched.
      LogBadBone(report, static_cast<int32_t>(r + 1), b);
      continue;
    }
    positions.push_back(records[r].Position);
    bones.push_back(b);
  }
  const List1<Vec3>& vertices = edit.Target().Meshes[mesh].Vertices;
  std::vector<int32_t> last = LastMatchingRecords(vertices, positions);
  // last[v] is a 1-based place among the kept records, not in the file, and 0 means no match. With
  // 20 bones and records on bones 3, 99 and 5, the kept bones are 3 and 5, so a value of 2 reads
  // bones[1], which is 5.
  for (size_t v = 0; v < last.size(); ++v)
    if (last[v] != 0)
      edit.SetVertexBone(mesh, static_cast<int32_t>(v + 1),
                         bones[static_cast<size_t>(last[v] - 1)]);
}

}  // namespace

bool SaveWeights(const std::string& path, const Model& model, int32_t mesh, Ui& ui,
                 SystemCalls& calls) {
  if (!model.IsValidMesh(mesh)) return false;
  if (FileExists(path) && IsReadOnlyFile(path)) {
    ShowReadOnlyRefusal(ui);
    return false;
  }
  std::string description;
  try {
    if (!WriteWholeFile(path, WifBytes(model, mesh), description, calls)) {
      // A failed write comes back as false with a description, while an exception, for instance
      // from building the bytes, takes the catch below; both end without the success message.
      ReportRuntimeError(ui, "SaveWeights", description);
      return false;
    }
  } catch (const std::exception& e) {
    ReportRuntimeError(ui, "SaveWeights", e.what());
    return false;
  }
  ui.MessageBox("File saved.", MsgIcon::Information, MsgButtons::Ok);
  return true;
}

bool LoadWeights(ModelEdit& edit, const std::string& path, int32_t mesh, Ui& ui, Reporter& report,
                 Choosers& choosers) {
  const Model& model = edit.Target();
  if (!model.IsValidMesh(mesh)) return false;
  bool loaded = false;
  try {
    const Mesh& target = model.Meshes[mesh];
    const std::string bytes = ReadFileStart(
        path, WifHeaderSize + WifRecordSize * static_cast<size_t>(target.VertexCount()));
    if (HeaderAccepted(bytes, model, target, ui)) {
      WeightsMode mode = ChooseWeightsMode(choosers);
      if (mode != WeightsMode::Cancel) {
        // Never more records than the mesh has vertices, and never past the end of the file.
        std::vector<WifRecord> records = ParseWifRecords(bytes, target.VertexCount());
        if (static_cast<int32_t>(records.size()) < target.VertexCount())
          report.LogLine("The weights file ends after " + std::to_string(records.size()) + " of " +
                         std::to_string(target.VertexCount()) +
                         " records; the other vertices keep their bones.");
        if (mode == WeightsMode::ByIndex)
          AssignByIndex(edit, mesh, records, report);
        else
          AssignByPosition(edit, mesh, records, report);
        // Set only once assignment has finished, so a refusal, a cancelled mode choice or an
        // exception returns false and leaves the log unshown.
        loaded = true;
      }
    }
  } catch (const WeightsError& e) {
    ReportRuntimeError(ui, "LoadWeights", e.Description);
  } catch (const std::exception& e) {
    ReportRuntimeError(ui, "LoadWeights", e.what());
  }
  if (loaded && report.LogPending()) report.ShowLog();
  return loaded;
}

void SaveWeightsButton(const Model& model, int32_t mesh, std::string& dialogPath, Ui& ui) {
  std::optional<std::string> file =
      ChooseSaveFile(ui, "Save Weights", WeightsFileFilter, dialogPath, "", "wif");
  if (!file) return;
  dialogPath = *file;
  SaveWeights(*file, model, mesh, ui);
}

void LoadWeightsButton(ModelEdit& edit, int32_t mesh, std::string& dialogPath, Ui& ui,
                       Reporter& report, Choosers& choosers) {
  while (true) {
    std::optional<std::string> file =
        ui.OpenFileDialog("Load Weights", WeightsFileFilter, dialogPath);
    if (!file) return;
    // Stored before the existence check, so after a missing file the dialog opens again with the
    // path just chosen.
    dialogPath = *file;
    if (FileExists(*file)) {
      // The result is dropped: LoadWeights shows its own error messages, and a failed or declined
      // load does not reopen the dialog.
      LoadWeights(edit, *file, mesh, ui, report, choosers);
      return;
    }
    ui.MessageBox("File does not exist.", MsgIcon::Exclamation, MsgButtons::Ok);
  }
}

}  // namespace kav
