/*
 * Carries out three model commands through a ModelEdit, which is asked for a mesh, instance or
 * material before that item is altered. The two mesh commands let the user choose, stop on an
 * invalid choice, and then call the function that does the work. Reloading textures covers all
 * materials and needs no choice.
 */
#include "tools/model_tools.h"

#include "model/normals.h"

namespace kav {

void RenameMesh(ModelEdit& edit, int32_t mesh, const std::string& newName) {
  Mesh* m = edit.ChangeMesh(mesh);
  if (!m) return;
  // Must be a copy: the next line overwrites the name that the instances are still compared with.
  const std::string oldName = m->Name;
  m->Name = newName;
  Model& model = edit.Target();
  for (int32_t i = 1; i <= model.InstanceCount(); ++i)
    if (model.Instances[i].MeshName == oldName) {
      Instance* inst = edit.ChangeInstance(i);
      inst->Name = newName;
      inst->MeshName = newName;
    }
}

void RegenerateNormals(ModelEdit& edit, int32_t mesh) {
  Mesh* m = edit.ChangeMesh(mesh);
  if (!m) return;
  m->Normals = VertexNormals(*m);
  // The new list has one normal per vertex in vertex order, so a corner at vertex 3 uses normal 3.
  // Old indexes referred to the replaced list.
  for (Face& face : m->Faces) face.NormalIndex = face.VertexIndex;
}

bool RenameMeshCommand(ModelEdit& edit, Choosers& choosers, Ui& ui) {
  int32_t mesh = ChooseMesh(choosers, edit.Target(), 0);
  if (!edit.Target().IsValidMesh(mesh)) return false;
  std::optional<std::string> name =
      ui.InputBox("New mesh name:", "Rename Mesh", edit.Target().Meshes[mesh].Name);
  // A cancelled box and an empty name both end here, before the edit is touched.
  if (!name || name->empty()) return false;
  RenameMesh(edit, mesh, *name);
  return true;
}

bool RegenerateNormalsCommand(ModelEdit& edit, Choosers& choosers) {
  int32_t mesh = ChooseMesh(choosers, edit.Target(), 0);
  if (!edit.Target().IsValidMesh(mesh)) return false;
  RegenerateNormals(edit, mesh);
  return true;
}

void ReloadTextures(ModelEdit& edit, const std::string& fileName, Reporter& report,
                    TextureLoader& textures) {
  Model& model = edit.Target();
  // LoadTextures gets the model itself, not the edit, so the materials are announced to the edit
  // first.
  for (int32_t i = 1; i <= model.MaterialCount(); ++i) edit.ChangeMaterial(i);
  textures.ClearTextures();
  LoadTextures(model, fileName, report, textures);
  if (report.LogPending()) report.ShowLog();
}

}  // namespace kav
