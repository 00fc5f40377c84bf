#pragma once
// One command per user operation that changes the model, for the window and kavernis-cli
// alike. Each runs as one step through Editor::Run under its name from StepNames, so that the
// Edit menu, the status bar and the tool all call it the same. The window asks its questions
// (choosers, file dialogs) before it calls a command; the tool takes the answers from its
// arguments.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor.h"
#include "model/textures.h"
#include "weights/auto_assign.h"
#include "weights/clean_up.h"
#include "weights/mirror.h"
#include "weights/weight_transfer.h"

namespace kav {

struct ReadSummary;

namespace StepNames {
inline constexpr std::string_view Assign = "Assign";
inline constexpr std::string_view Unassign = "Unassign";
inline constexpr std::string_view Reassign = "Re-assign";
inline constexpr std::string_view Swap = "Swap";
inline constexpr std::string_view SelectSkinMesh = "Select Skin Mesh";
inline constexpr std::string_view SelectShadowMesh = "Select Shadow Mesh";
inline constexpr std::string_view Mirror = "Mirror Weights";
inline constexpr std::string_view LoadWeights = "Load Weights";
inline constexpr std::string_view AutoAssign = "Auto-Assign Weights";
inline constexpr std::string_view RenameMesh = "Rename Mesh";
inline constexpr std::string_view RegenerateNormals = "Re-generate Normals";
inline constexpr std::string_view Brush = "Brush";
inline constexpr std::string_view Fill = "Fill";
inline constexpr std::string_view GrowBone = "Grow Bone";
inline constexpr std::string_view ShrinkBone = "Shrink Bone";
inline constexpr std::string_view CleanUp = "Clean Up Assignments";
inline constexpr std::string_view TransferWeights = "Load Weights from Model";
inline constexpr std::string_view ImportGltfWeights = "Import Weights from glTF";
// No step: see ReloadModelTextures.
inline constexpr std::string_view ReloadTextures = "Reload Textures";
}  // namespace StepNames

// A pick or a select rectangle: the vertices of the edited mesh get the active bone.
void AssignVertices(Editor& editor, const std::vector<int32_t>& vertices);
// "Unassign": the active bone's vertices of the edited mesh lose their bone; with "NONE"
// active every vertex does, after the user says Yes.
void UnassignActiveBone(Editor& editor);
// "Re-assign...": the active bone's vertices go to bone to, which becomes active. False (and
// nothing done) when to is no bone.
bool ReassignActiveBone(Editor& editor, int16_t to);
// "Swap...": the vertices of the active bone and of bone with change places; with becomes
// active. False when either is no bone.
bool SwapActiveBone(Editor& editor, int16_t with);
// "Select Skin Mesh..." and "Select Shadow Mesh...": mesh 0 selects none.
void SelectSkin(Editor& editor, int16_t mesh);
void SelectShadow(Editor& editor, int16_t mesh);
// The "Mirror Weights" button: asks for the choices only when the edited mesh is valid, then
// mirrors with them; false when there was no mesh, the user cancelled or the mirroring failed.
bool MirrorEditedMeshAsking(Editor& editor,
                            const std::function<std::optional<MirrorOptions>()>& ask);
// "Mirror Weights": the edited mesh with the given choices and the current options. The
// report line (MirrorReportText) goes to the log and to the status bar. False when the mesh
// is not valid or the mirroring failed.
bool MirrorEditedMesh(Editor& editor, const MirrorOptions& options);
// "Load...": the file's assignments into the edited mesh, with the file's questions and the
// mode from the choosers. False when nothing was read.
bool LoadWeightsFile(Editor& editor, const std::string& path);
// The same, after the file dialog (which follows and updates dialogPath).
void LoadWeightsAsking(Editor& editor, std::string& dialogPath);
// "Auto-Assign Weights..." on the mesh (as chosen; 0 or -1 for none) by the chosen method
// (the mirror bone threshold comes from the settings). When it is done, the report line
// (AutoAssignReportText) goes to the log and to the status bar.
AutoAssignResult AutoAssignMesh(Editor& editor, int32_t mesh, AutoAssignOptions options = {});
// "Rename Mesh...": the mesh chooser and the input box, then the renaming.
bool RenameMeshAsking(Editor& editor);
// "Re-generate Normals...": on the mesh. False when it is not valid.
bool RegenerateMeshNormals(Editor& editor, int32_t mesh);
// "Import Weights from glTF...": the bones the file gave (one per vertex of the skin mesh,
// -1 where the vertex keeps its bone; ReadGltfWeights reads them) go to the mesh. False, and
// nothing done, when the mesh is no skin or the table does not fit it.
bool ApplyImportedWeights(Editor& editor, int32_t mesh, const std::vector<int16_t>& bones);
// "Reload Textures": every material's texture loaded anew from the folder of modelPath. The
// ids it sets belong to the new texture table, so this change is no step to take back.
void ReloadModelTextures(Editor& editor, const std::string& modelPath, TextureLoader& textures);

// A brush stroke: the vertices each move of the drag covers get the active bone at once, and
// the whole stroke is one step, from the press to the release.
void BeginBrushStroke(Editor& editor);
void BrushVertices(Editor& editor, const std::vector<int32_t>& vertices);
void EndBrushStroke(Editor& editor);

// "Fill": the patch of vertex's bone around vertex (through edges and seam twins) takes the
// active bone. False when vertex is no vertex of the edited mesh or nothing changed.
bool FillFromVertex(Editor& editor, int32_t vertex);
// Edit > "Grow Active Bone" and "Shrink Active Bone": one ring of surface neighbours more or
// less. Return how many vertices changed.
int32_t GrowActiveBone(Editor& editor);
int32_t ShrinkActiveBone(Editor& editor);

// Tools > "Clean Up Assignments" on the edited mesh: seams and small islands. The totals and one
// line per bone that changed go to the log, the totals to the status bar.
CleanUpCounts CleanUpEditedMesh(Editor& editor, int32_t islandLimit = DefaultIslandLimit);
std::string CleanUpReportText(const CleanUpCounts& counts);

// File > "Load Weights from Model...": the source model's mesh onto the given mesh of this one
// (as TransferWeights). The report line and the missing bones go to the log, the line to the
// status bar. False when nothing was transferred.
bool TransferWeightsFrom(Editor& editor, const TransferRequest& request,
                         TransferCounts* counts = nullptr);
// Reads a model file for its weights only: no textures, no messages about instances. False
// (after the loader's report) when it cannot be read. summary, when given, receives what the
// file held as a whole (whether it is cut short or holds no model block).
bool LoadSourceModel(const std::string& path, Model& model, Reporter& report, Ui& ui,
                     ReadSummary* summary = nullptr);
// The menu entry: the file dialog (which follows and updates dialogPath), then the source's skin
// (or shadow mesh, when the shadow mesh is edited) onto the edited mesh.
void TransferWeightsAsking(Editor& editor, std::string& dialogPath);

}  // namespace kav
