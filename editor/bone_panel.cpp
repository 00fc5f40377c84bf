#include "editor/bone_panel.h"

#include "weights/assign.h"
#include "weights/skin_select.h"

namespace kav {

void BonePanel::SelectBone(int16_t bone) {
  state_.ActiveBone = bone;
  BoneList list = VisibleList();
  int32_t row = RowOfBone(Lines(list), bone);
  // A bone of the other kind (after re-assign or swap) has no line; the selection stays.
  if (row >= 0) view_.SelectBoneListRow(list, row);
  ShowBoneCount();
  view_.Redraw();
}

void BonePanel::RefreshBoneLists(bool useAliases) {
  skinLines_ = BoneListLines(model_, false, useAliases);
  shadowLines_ = BoneListLines(model_, true, useAliases);
  view_.SetBoneListLines(BoneList::Skin, skinLines_);
  view_.SetBoneListLines(BoneList::Shadow, shadowLines_);
  SelectBone(0);
}

void BonePanel::ShowBoneCount() { view_.SetBoneCountText(BoneCountText(model_, state_)); }

void BonePanel::ForgetBones() {
  state_.ActiveBone = 0;
  rememberedSkin_ = 0;
  rememberedShadow_ = 0;
}

void BonePanel::OnBoneListMouseMove(int16_t selectedItemData) {
  if (held_) SelectBone(selectedItemData);
}

void BonePanel::SwitchEditTarget(int16_t target) {
  state_.EditTarget = target;
  if (target != 0) {
    view_.ShowBoneList(BoneList::Shadow);
    rememberedSkin_ = state_.ActiveBone;
    SelectBone(rememberedShadow_);
  } else {
    view_.ShowBoneList(BoneList::Skin);
    rememberedShadow_ = state_.ActiveBone;
    SelectBone(rememberedSkin_);
  }
}

void BonePanel::SetShadeMode(int16_t mode) {
  state_.ShadeMode = mode;
  view_.Redraw();
}

void BonePanel::Finish(ModelEdit& edit) {
  if (edit.Changed()) view_.EditDone(edit);
}

void BonePanel::AssignPicked(const std::vector<int32_t>& vertices) {
  ModelEdit edit(model_, "Assign");
  const int16_t mesh = state_.EditedMesh(model_);
  for (int32_t v : vertices) AssignVertex(edit, state_, mesh, v);
  ShowBoneCount();
  Finish(edit);
}

void BonePanel::PrepareSkin(ModelEdit& edit, int32_t mesh) {
  if (const Mesh* m = model_.Meshes.At(mesh); m && !m->IsSkin) edit.ChangeMesh(mesh);
}

void BonePanel::OnSelectSkinMesh() {
  int32_t r = ChooseMesh(choosers_, model_, model_.SkinMesh);
  if (r == -1) return;
  ModelEdit edit(model_, "Select Skin Mesh");
  PrepareSkin(edit, r);
  SelectSkinMesh(model_, state_, ui_, static_cast<int16_t>(r));
  view_.Redraw();
  Finish(edit);
}

void BonePanel::OnSelectShadowMesh() {
  int32_t r = ChooseMesh(choosers_, model_, model_.ShadowMesh);
  if (r == -1) return;
  ModelEdit edit(model_, "Select Shadow Mesh");
  PrepareSkin(edit, r);
  SelectShadowMesh(model_, ui_, static_cast<int16_t>(r));
  view_.Redraw();
  Finish(edit);
}

void BonePanel::OnUnassign() {
  ModelEdit edit(model_, "Unassign");
  UnassignBone(edit, state_, ui_);
  view_.Redraw();
  Finish(edit);
}

void BonePanel::OnReassign(bool useAliases) {
  ModelEdit edit(model_, "Re-assign");
  int16_t b = ReassignBone(edit, state_, choosers_, useAliases);
  if (b == 0) return;
  SelectBone(b);
  Finish(edit);
}

void BonePanel::OnSwap(bool useAliases) {
  ModelEdit edit(model_, "Swap");
  int16_t b = SwapBones(edit, state_, choosers_, useAliases);
  if (b == 0) return;
  SelectBone(b);
  Finish(edit);
}

}  // namespace kav
