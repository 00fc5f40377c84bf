#pragma once
// The Tools menu's commands on the model: Rename Mesh, Re-generate Normals, Reload Textures.
// Each changes the model only through the given edit.
#include <cstdint>
#include <string>

#include "model/textures.h"
#include "platform/reporter.h"
#include "platform/ui.h"
#include "weights/choosers.h"
#include "weights/model_edit.h"

namespace kav {

// Gives the mesh the new name, and every instance that placed it under its old name both the
// new name and the new mesh name. Nothing for an invalid mesh.
void RenameMesh(ModelEdit& edit, int32_t mesh, const std::string& newName);

// One normal per vertex from the mesh's faces; every corner then uses its vertex's normal.
// Nothing for an invalid mesh.
void RegenerateNormals(ModelEdit& edit, int32_t mesh);

// "Rename Mesh...": the mesh chooser, then the input box; true when a mesh was renamed.
bool RenameMeshCommand(ModelEdit& edit, Choosers& choosers, Ui& ui);
// "Re-generate Normals...": the mesh chooser, then RegenerateNormals; true when it ran (the
// caller redraws then).
bool RegenerateNormalsCommand(ModelEdit& edit, Choosers& choosers);
// "Reload Textures": empties the texture table and loads every material's texture anew,
// looking for bitmaps in the folder of fileName; shows the log when lines are pending. The
// texture ids it sets refer to the new table, so this edit is not one to undo.
void ReloadTextures(ModelEdit& edit, const std::string& fileName, Reporter& report,
                    TextureLoader& textures);

}  // namespace kav
