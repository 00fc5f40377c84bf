#include "editor/commands.h"

#include "tools/model_tools.h"
#include "weights/assign.h"
#include "weights/skin_select.h"
#include "weights/wif.h"

namespace kav {
namespace {

int16_t EditedMesh(Editor& editor) { return editor.State().EditedMesh(editor.TheModel()); }

// A mesh that may become a skin is recorded whole first, so that undo makes it plain again.
void PrepareSkin(ModelEdit& edit, int32_t mesh) {
  if (const Mesh* m = edit.Target().Meshes.At(mesh); m && !m->IsSkin) edit.ChangeMesh(mesh);
}

}  // namespace

void AssignVertices(Editor& editor, const std::vector<int32_t>& vertices) {
  editor.Run(StepNames::Assign, [&](ModelEdit& edit) {
    const int16_t mesh = EditedMesh(editor);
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
  if (!editor.TheModel().IsValidBone(to)) return false;
  return editor.Run(StepNames::Reassign, [&](ModelEdit& edit) {
    ReassignVertices(edit, EditedMesh(editor), editor.State().ActiveBone, to);
    editor.State().ActiveBone = to;
    return true;
  });
}

bool SwapActiveBone(Editor& editor, int16_t with) {
  const Model& model = editor.TheModel();
  if (!model.IsValidBone(editor.State().ActiveBone) || !model.IsValidBone(with)) return false;
  return editor.Run(StepNames::Swap, [&](ModelEdit& edit) {
    SwapVertices(edit, EditedMesh(editor), editor.State().ActiveBone, with);
    editor.State().ActiveBone = with;
    return true;
  });
}

void SelectSkin(Editor& editor, int16_t mesh) {
  editor.Run(StepNames::SelectSkinMesh, [&](ModelEdit& edit) {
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
  if (!editor.TheModel().IsValidMesh(EditedMesh(editor))) return false;
  const std::optional<MirrorOptions> options = ask();
  return options && MirrorEditedMesh(editor, *options);
}

bool MirrorEditedMesh(Editor& editor, const MirrorOptions& options) {
  MirrorRequest request;
  request.Mesh = EditedMesh(editor);
  if (!editor.TheModel().IsValidMesh(request.Mesh)) return false;
  request.Options = options;
  request.Thresholds = editor.Options().Mirror;
  request.BoneAliasNames = editor.UseAliases();
  request.Aliases = &editor.Aliases();
  MirrorCounts counts;
  bool done = editor.Run(StepNames::Mirror, [&](ModelEdit& edit) {
    return MirrorWeights(edit, request, editor.Report(), editor.Dialogs(), &counts);
  });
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
  options.MirrorBoneThreshold = editor.Options().Mirror.Bone;
  AutoAssignResult result = AutoAssignResult::NoMesh;
  int32_t assigned = 0;
  editor.Run(StepNames::AutoAssign, [&](ModelEdit& edit) {
    result = AutoAssign(edit, editor.State(), editor.Dialogs(), mesh, options, &assigned);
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

bool ApplyImportedWeights(Editor& editor, int32_t mesh, const std::vector<int16_t>& bones) {
  const Mesh* target = editor.TheModel().Meshes.At(mesh);
  if (!target || !target->IsSkin || bones.size() != static_cast<size_t>(target->VertexCount()))
    return false;
  return editor.Run(StepNames::ImportGltfWeights, [&](ModelEdit& edit) {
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
