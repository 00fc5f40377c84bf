/*
 * Wraps the operations that change the model in named editor steps. Most functions check their
 * input, then give Editor::Run a lambda that works through a ModelEdit and answers whether there
 * was something to do; reports are written after the step. Brush strokes differ: BeginBrushStroke
 * opens a step, BrushVertices adds to it as often as needed and EndBrushStroke closes it. Variants
 * that ask the user first share the command or loader used by those that take their input
 * directly. Unless a mesh is passed in, the one worked on follows from the editor's state.
 */
#include "editor/commands.h"

#include <algorithm>

#include "model/model_file.h"
#include "model/vhm_reader.h"
#include "tools/model_tools.h"
#include "weights/assign.h"
#include "weights/bone_regions.h"
#include "weights/mesh_topology.h"
#include "weights/skin_select.h"
#include "weights/wif.h"

namespace kav {
namespace {

int16_t EditedMesh(Editor& editor) { return editor.State().EditedMesh(editor.TheModel()); }

// A mesh that may become a skin is recorded whole first, so that undo makes it plain again.
void PrepareSkin(ModelEdit& edit, int32_t mesh) {
  // An index without a mesh records nothing, and neither does a mesh that is a skin already, since
  // choosing it does not turn it into one.
  if (const Mesh* m = edit.Target().Meshes.At(mesh); m && !m->IsSkin) edit.ChangeMesh(mesh);
}

}  // namespace

void AssignVertices(Editor& editor, const std::vector<int32_t>& vertices) {
  editor.Run(StepNames::Assign, [&](ModelEdit& edit) {
    const int16_t mesh = EditedMesh(editor);
    // All vertices go into the one step, so they are undone together.
    for (int32_t v : vertices) AssignVertex(edit, editor.State(), mesh, v);
    return true;
  });
}

void UnassignActiveBone(Editor& editor) {
  editor.Run(StepNames::Unassign, [&](ModelEdit& edit) {
    UnassignBone(edit, editor.State(), editor.Dialogs());
    return true;
  });
}

bool ReassignActiveBone(Editor& editor, int16_t to) {
  // Only the target is checked. The active bone may be 0, and then the unassigned vertices are the
  // ones that move.
  if (!editor.TheModel().IsValidBone(to)) return false;
  return editor.Run(StepNames::Reassign, [&](ModelEdit& edit) {
    ReassignVertices(edit, EditedMesh(editor), editor.State().ActiveBone, to);
    // Changed only after the vertices have moved, because the call above reads the old active bone
    // as its source.
    editor.State().ActiveBone = to;
    return true;
  });
}

bool SwapActiveBone(Editor& editor, int16_t with) {
  const Model& model = editor.TheModel();
  // Unlike a re-assign, both sides must be real bones, so unassigned vertices cannot be swapped.
  if (!model.IsValidBone(editor.State().ActiveBone) || !model.IsValidBone(with)) return false;
  return editor.Run(StepNames::Swap, [&](ModelEdit& edit) {
    SwapVertices(edit, EditedMesh(editor), editor.State().ActiveBone, with);
    // With 3 active and 7 given, 7 is active afterwards, so a second swap with 3 exchanges them
    // back.
    editor.State().ActiveBone = with;
    return true;
  });
}

void SelectSkin(Editor& editor, int16_t mesh) {
  editor.Run(StepNames::SelectSkinMesh, [&](ModelEdit& edit) {
    // Has to come before the selection, which works on the model itself and not through the edit:
    // afterwards the plain state of the mesh would be gone.
    PrepareSkin(edit, mesh);
    SelectSkinMesh(edit.Target(), editor.State(), editor.Dialogs(), mesh);
    return true;
  });
}

void SelectShadow(Editor& editor, int16_t mesh) {
  editor.Run(StepNames::SelectShadowMesh, [&](ModelEdit& edit) {
    PrepareSkin(edit, mesh);
    SelectShadowMesh(edit.Target(), editor.Dialogs(), mesh);
    return true;
  });
}

bool MirrorEditedMeshAsking(Editor& editor,
                            const std::function<std::optional<MirrorOptions>()>& ask) {
  // Checked before asking, so that nobody fills in a dialog for a mesh that is not there. A
  // cancelled dialog returns false without opening a step.
  if (!editor.TheModel().IsValidMesh(EditedMesh(editor))) return false;
  const std::optional<MirrorOptions> options = ask();
  return options && MirrorEditedMesh(editor, *options);
}

bool MirrorEditedMesh(Editor& editor, const MirrorOptions& options) {
  MirrorRequest request;
  request.Mesh = EditedMesh(editor);
  if (!editor.TheModel().IsValidMesh(request.Mesh)) return false;
  request.Options = options;
  // Thresholds and alias use come from the editor's options and not from the caller's
  // MirrorOptions, so a caller wanting other values sets them there beforehand.
  request.Thresholds = editor.Options().Mirror;
  request.BoneAliasNames = editor.UseAliases();
  request.Aliases = &editor.Aliases();
  MirrorCounts counts;
  bool done = editor.Run(StepNames::Mirror, [&](ModelEdit& edit) {
    return MirrorWeights(edit, request, editor.Report(), editor.Dialogs(), &counts);
  });
  // The counts are reported only for a mirror that went through.
  if (done) {
    const std::string report = MirrorReportText(counts);
    editor.Report().LogLine(report);
    editor.Report().SetStatus("toolhelp", report);
  }
  return done;
}

bool LoadWeightsFile(Editor& editor, const std::string& path) {
  return editor.Run(StepNames::LoadWeights, [&](ModelEdit& edit) {
    return LoadWeights(edit, path, EditedMesh(editor), editor.Dialogs(), editor.Report(),
                       editor.Choose());
  });
}

void LoadWeightsAsking(Editor& editor, std::string& dialogPath) {
  editor.Run(StepNames::LoadWeights, [&](ModelEdit& edit) {
    LoadWeightsButton(edit, EditedMesh(editor), dialogPath, editor.Dialogs(), editor.Report(),
                      editor.Choose());
    return true;
  });
}

AutoAssignResult AutoAssignMesh(Editor& editor, int32_t mesh, AutoAssignOptions options) {
  // The options are a copy, and both thresholds are overwritten here: values a caller put into
  // these two fields have no effect.
  options.MirrorBoneThreshold = editor.Options().Mirror.Bone;
  options.MirrorVertexThreshold = editor.Options().Mirror.Vertex;
  // Stands as the answer if the step's lambda does not get to run.
  AutoAssignResult result = AutoAssignResult::NoMesh;
  int32_t assigned = 0;
  editor.Run(StepNames::AutoAssign, [&](ModelEdit& edit) {
    result = AutoAssign(edit, editor.State(), editor.Dialogs(), mesh, options, &assigned);
    // Every other result counts as not done for the step, and the report below is left out as
    // well.
    return result == AutoAssignResult::Done;
  });
  if (result == AutoAssignResult::Done) {
    const std::string report = AutoAssignReportText(options.Method, assigned);
    editor.Report().LogLine(report);
    editor.Report().SetStatus("toolhelp", report);
  }
  return result;
}

bool RenameMeshAsking(Editor& editor) {
  return editor.Run(StepNames::RenameMesh, [&](ModelEdit& edit) {
    return RenameMeshCommand(edit, editor.Choose(), editor.Dialogs());
  });
}

bool RegenerateMeshNormals(Editor& editor, int32_t mesh) {
  if (!editor.TheModel().IsValidMesh(mesh)) return false;
  return editor.Run(StepNames::RegenerateNormals, [&](ModelEdit& edit) {
    RegenerateNormals(edit, mesh);
    return true;
  });
}

void BeginBrushStroke(Editor& editor) { editor.BeginStep(StepNames::Brush); }

void BrushVertices(Editor& editor, const std::vector<int32_t>& vertices) {
  ModelEdit* edit = editor.OpenStep();
  // Vertices that arrive while no step is open, such as before BeginBrushStroke or after
  // EndBrushStroke, are dropped without a message.
  if (!edit) return;
  const int16_t mesh = EditedMesh(editor);
  for (int32_t v : vertices) AssignVertex(*edit, editor.State(), mesh, v);
}

void EndBrushStroke(Editor& editor) { editor.EndStep(); }

bool FillFromVertex(Editor& editor, int32_t vertex) {
  const int16_t mesh = EditedMesh(editor);
  const Mesh* m = editor.TheModel().Meshes.At(mesh);
  // Vertex numbers start at 1, so VertexCount itself is still valid and 0 is not.
  if (!m || !m->IsSkin || vertex < 1 || vertex > m->VertexCount()) return false;
  return editor.Run(StepNames::Fill, [&](ModelEdit& edit) {
    const MeshTopology topology(*m);
    // A fill that changes no vertex answers false, so it does not count as a step done.
    return FillRegion(edit, topology, mesh, vertex, editor.State().ActiveBone) > 0;
  });
}

namespace {

// Common frame of growing and shrinking: op gets the edit, the mesh's topology, the mesh number
// and the active bone, and returns how many vertices it changed. A result of 0 means either that
// the edited mesh is no skin or that nothing changed.
int32_t RunOnRegion(Editor& editor, std::string_view name,
                    int32_t (*op)(ModelEdit&, const MeshTopology&, int32_t, int16_t)) {
  const int16_t mesh = EditedMesh(editor);
  const Mesh* m = editor.TheModel().Meshes.At(mesh);
  if (!m || !m->IsSkin) return 0;
  int32_t changed = 0;
  editor.Run(name, [&](ModelEdit& edit) {
    // Built anew for each run from the mesh as it is now, before op changes any assignment.
    const MeshTopology topology(*m);
    changed = op(edit, topology, mesh, editor.State().ActiveBone);
    return changed > 0;
  });
  return changed;
}

}  // namespace

int32_t GrowActiveBone(Editor& editor) {
  return RunOnRegion(editor, StepNames::GrowBone, GrowRegion);
}

int32_t ShrinkActiveBone(Editor& editor) {
  return RunOnRegion(editor, StepNames::ShrinkBone, ShrinkRegion);
}

// 4 seam vertices and 6 vertices in 2 islands give "Cleaned up 10 vertices: 4 at seams, 6 in 2
// islands."
std::string CleanUpReportText(const CleanUpCounts& c) {
  return "Cleaned up " + std::to_string(c.SeamVertices + c.IslandVertices) +
         " vertices: " + std::to_string(c.SeamVertices) + " at seams, " +
         std::to_string(c.IslandVertices) + " in " + std::to_string(c.Islands) + " islands.";
}

CleanUpCounts CleanUpEditedMesh(Editor& editor, int32_t islandLimit) {
  CleanUpCounts counts;
  const int16_t mesh = EditedMesh(editor);
  const Mesh* m = editor.TheModel().Meshes.At(mesh);
  // Without a skin the counts come back as they were initialized and nothing is logged, whereas a
  // run that finds nothing to clean up still writes its report.
  if (!m || !m->IsSkin) return counts;
  std::vector<std::string> lines;
  editor.Run(StepNames::CleanUp, [&](ModelEdit& edit) {
    const MeshTopology topology(*m);
    counts = CleanUpAssignments(edit, topology, mesh, islandLimit);
    // Collected inside the step because the lines are made from the edit, which is at hand only
    // there. They are logged later, so that they follow the summary line.
    lines = BoneChangeLines(edit.Target(), edit);
    return true;
  });
  const std::string report = CleanUpReportText(counts);
  editor.Report().LogLine(report);
  for (const std::string& line : lines) editor.Report().LogLine("  " + line);
  editor.Report().SetStatus("toolhelp", report);
  return counts;
}

bool TransferWeightsFrom(Editor& editor, const TransferRequest& request, TransferCounts* out) {
  TransferCounts counts;
  const bool done = editor.Run(StepNames::TransferWeights, [&](ModelEdit& edit) {
    return TransferWeights(edit, request, counts);
  });
  // Filled before the result is tested, so a caller gets the counts of a failed transfer too.
  if (out) *out = counts;
  if (!done) return false;
  const std::string report = TransferReportText(counts);
  editor.Report().LogLine(report);
  for (const std::string& name : counts.MissingBones)
    editor.Report().LogLine("Bone \"" + name + "\" of the source is not in this model.");
  editor.Report().SetStatus("toolhelp", report);
  return true;
}

namespace {

// The source model is only read: its skin choice asks nothing and draws nothing.
class QuietSelection : public SkinSelector {
 public:
  explicit QuietSelection(Model& model) : model_(model) {}
  void SelectSkinMesh(int16_t mesh) override { Select(mesh, model_.SkinMesh); }
  void SelectShadowMesh(int16_t mesh) override { Select(mesh, model_.ShadowMesh); }

 private:
  // The field is a reference to the model's skin or shadow mesh number, which lets one function
  // serve both choices.
  void Select(int16_t mesh, int16_t& field) {
    field = mesh;
    MakeSkin(model_, mesh);
  }
  Model& model_;
};

}  // namespace

bool LoadSourceModel(const std::string& path, Model& model, Reporter& report, Ui& ui,
                     ReadSummary* summary) {
  NoTextures textures;
  // Bound to the same model that is being loaded, so the mesh choices made during the load end up
  // in it. Both helpers are locals that the services refer to, and need to live only until LoadVHM
  // returns.
  QuietSelection selection(model);
  LoadServices services{report, ui, textures, selection};
  services.Summary = summary;
  return LoadVHM(model, path, services);
}

void TransferWeightsAsking(Editor& editor, std::string& dialogPath) {
  const int16_t mesh = EditedMesh(editor);
  if (!editor.TheModel().IsValidMesh(mesh)) return;
  auto path =
      editor.Dialogs().OpenFileDialog("Load Weights from Model", ModelFileFilter, dialogPath);
  if (!path) return;
  // Kept before the load is tried, so the next dialog starts from this path even when the file
  // turns out to be unusable.
  dialogPath = *path;
  Model source;
  ReadSummary read;
  if (!LoadSourceModel(*path, source, editor.Report(), editor.Dialogs(), &read)) return;
  // The loader has said what is missing. A text that is no model has nothing to give; a model
  // cut short would give the vertices near its missing part the bones of what is left.
  if (read.Blocks == 0) return;
  if (read.EndsInsideBlock &&
      editor.Dialogs().MessageBox(
          "The model was not read whole. Take the weights from the part that was read?",
          MsgIcon::Question, MsgButtons::YesNoDefaultNo) != MsgAnswer::Yes)
    return;
  TransferRequest request;
  // The request holds a pointer, not a copy: source has to outlive the transfer, which it does as
  // a local of this function.
  request.Source = &source;
  // Like is taken from like: editing the shadow mesh reads the source's shadow mesh, otherwise its
  // skin.
  request.SourceMesh = editor.State().EditTarget == 0 ? source.SkinMesh : source.ShadowMesh;
  request.Mesh = mesh;
  if (!source.IsValidMesh(request.SourceMesh)) {
    editor.Dialogs().MessageBox(
        "The model has no " + std::string(editor.State().EditTarget == 0 ? "skin" : "shadow") +
            " mesh to take weights from.",
        MsgIcon::Exclamation, MsgButtons::Ok);
    return;
  }
  TransferWeightsFrom(editor, request);
}

bool ApplyImportedWeights(Editor& editor, int32_t mesh, const std::vector<int16_t>& bones) {
  const Mesh* target = editor.TheModel().Meshes.At(mesh);
  // The list must hold exactly one entry for each vertex; this is also what keeps the index in the
  // loop below within bounds.
  if (!target || !target->IsSkin || bones.size() != static_cast<size_t>(target->VertexCount()))
    return false;
  return editor.Run(StepNames::ImportGltfWeights, [&](ModelEdit& edit) {
    // Vertices count from 1 and the list from 0, so vertex 1 takes bones[0]. A negative entry
    // leaves the vertex with the bone it has, while 0 is written like any other number.
    for (int32_t v = 1; v <= target->VertexCount(); ++v)
      if (bones[v - 1] >= 0) edit.SetVertexBone(mesh, v, bones[v - 1]);
    return true;
  });
}

void ReloadModelTextures(Editor& editor, const std::string& modelPath, TextureLoader& textures) {
  editor.RunWithoutStep(StepNames::ReloadTextures, [&](ModelEdit& edit) {
    ReloadTextures(edit, modelPath, editor.Report(), textures);
  });
}

}  // namespace kav
