/*
 * Turns the list, mouse and button events of the Editing panel into changes of the editor's state
 * or into editor commands. SelectBone is the common path for a new active bone: it stores the
 * bone, moves the list selection, then updates the count and redraws. Rows are looked up in the
 * lines kept here, so these have to be the same lines the view was given. The button handlers ask
 * for what they need, run a command and leave the display to ShowModelChange.
 */
#include "editor/bone_panel.h"

#include <cctype>

#include "editor/commands.h"
#include "weights/assign.h"
#include "weights/choosers.h"
#include "weights/wif.h"

namespace kav {

void BonePanel::SelectActiveRow() {
  BoneList list = VisibleList();
  int32_t row = RowOfBone(Lines(list), editor_.State().ActiveBone);
  // A bone with no line in the visible list leaves the selection where it is.
  if (row >= 0) view_.SelectBoneListRow(list, row);
}

void BonePanel::SelectBone(int16_t bone) {
  editor_.State().ActiveBone = bone;
  SelectActiveRow();
  ShowBoneCount();
  view_.Redraw();
}

// Ends with bone 0 active, so the current choice does not survive a rebuild. The bones remembered
// for each list are not touched; ForgetBones clears those.
void BonePanel::RefreshBoneLists(bool useAliases) {
  skinLines_ = BoneListLines(TheModel(), false, useAliases);
  shadowLines_ = BoneListLines(TheModel(), true, useAliases);
  view_.SetBoneListLines(BoneList::Skin, skinLines_);
  view_.SetBoneListLines(BoneList::Shadow, shadowLines_);
  SelectBone(0);
}

void BonePanel::ShowBoneCount() {
  view_.SetBoneCountText(BoneCountText(TheModel(), editor_.State()));
}

void BonePanel::ShowModelChange() {
  // A step may have changed which list is shown (the edited mesh) and the active bone.
  view_.ShowBoneList(VisibleList());
  SelectActiveRow();
  ShowBoneCount();
  view_.Redraw();
}

void BonePanel::ForgetBones() {
  editor_.State().ActiveBone = 0;
  rememberedSkin_ = 0;
  rememberedShadow_ = 0;
}

void BonePanel::OnBoneListMouseMove(int16_t selectedItemData) {
  if (held_) SelectBone(selectedItemData);
}

// EditTarget is set first because SelectBone finds the visible list through it, and the outgoing
// bone is saved before SelectBone overwrites it. With skin bone 5 active and 12 remembered for the
// shadow, switching to 1 stores 5 and activates 12; switching back stores 12 and activates 5.
void BonePanel::SwitchEditTarget(int16_t target) {
  EditState& state = editor_.State();
  state.EditTarget = target;
  if (target != 0) {
    view_.ShowBoneList(BoneList::Shadow);
    rememberedSkin_ = state.ActiveBone;
    SelectBone(rememberedShadow_);
  } else {
    view_.ShowBoneList(BoneList::Skin);
    rememberedShadow_ = state.ActiveBone;
    SelectBone(rememberedSkin_);
  }
}

void BonePanel::SetShadeMode(int16_t mode) {
  editor_.State().ShadeMode = mode;
  view_.Redraw();
}

void BonePanel::AssignPicked(const std::vector<int32_t>& vertices) {
  AssignVertices(editor_, vertices);
}

void BonePanel::OnSelectSkinMesh() {
  int32_t r = ChooseMesh(editor_.Choose(), TheModel(), TheModel().SkinMesh);
  // Only -1 keeps the present mesh; any other answer is passed on as it is.
  if (r != -1) SelectSkin(editor_, static_cast<int16_t>(r));
}

void BonePanel::OnSelectShadowMesh() {
  int32_t r = ChooseMesh(editor_.Choose(), TheModel(), TheModel().ShadowMesh);
  if (r != -1) SelectShadow(editor_, static_cast<int16_t>(r));
}

void BonePanel::OnUnassign() { UnassignActiveBone(editor_); }

bool BonePanel::RefusedForEditedMesh(int32_t bone, bool useAliases) {
  std::string refusal =
      BoneKindRefusal(TheModel(), editor_.State().EditedMesh(TheModel()), bone, useAliases);
  if (refusal.empty()) return false;
  // The refusal comes as a phrase without a full stop, so it is made a sentence here. The empty
  // case has already returned, so there is a first character, and the cast keeps toupper from
  // getting a negative value.
  refusal[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(refusal[0])));
  editor_.Dialogs().MessageBox(refusal + ".", MsgIcon::Exclamation, MsgButtons::Ok);
  return true;
}

void BonePanel::OnReassign(bool useAliases) {
  int32_t b = ChooseBone(editor_.Choose(), TheModel(), useAliases, editor_.State().ActiveBone);
  // An answer that is no valid bone ends the command without a message; only a bone of the wrong
  // kind is explained.
  if (!TheModel().IsValidBone(b) || RefusedForEditedMesh(b, useAliases)) return;
  ReassignActiveBone(editor_, static_cast<int16_t>(b));
}

void BonePanel::OnSwap(bool useAliases) {
  const int16_t a = editor_.State().ActiveBone;
  if (!TheModel().IsValidBone(a)) return;
  int32_t b = ChooseBone(editor_.Choose(), TheModel(), useAliases, a);
  // A swap hands each bone the other's vertices, so both must suit the edited mesh. The chosen
  // bone is tested first and the tests stop at the first refusal, so at most one message box
  // appears.
  if (!TheModel().IsValidBone(b) || RefusedForEditedMesh(b, useAliases) ||
      RefusedForEditedMesh(a, useAliases))
    return;
  SwapActiveBone(editor_, static_cast<int16_t>(b));
}

void BonePanel::OnMirror(const std::function<std::optional<MirrorOptions>()>& ask) {
  MirrorEditedMeshAsking(editor_, ask);
}

void BonePanel::OnSaveWeights(std::string& dialogPath) {
  SaveWeightsButton(TheModel(), editor_.State().EditedMesh(TheModel()), dialogPath,
                    editor_.Dialogs());
}

void BonePanel::OnLoadWeights(std::string& dialogPath) { LoadWeightsAsking(editor_, dialogPath); }

}  // namespace kav
