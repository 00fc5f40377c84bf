// frmMain: the two bone lists, the active bone and the edited mesh.
#include <QStatusBar>

#include "app/main_window.h"
#include "app/text.h"

namespace kav {

void frmMain::RefreshBoneLists() {
  fillingLists_ = true;
  const Model& model = state_.TheModel;
  for (QListWidget* list : {lstSkinBones_, lstShadowBones_}) {
    bool shadowList = list == lstShadowBones_;
    list->clear();
    auto* none = new QListWidgetItem("NONE");
    none->setData(Qt::UserRole, 0);
    list->addItem(none);
    for (int32_t b = 1; b <= model.BoneCount(); ++b) {
      const Bone& bone = model.Bones[b];
      if (bone.IsShadow != shadowList) continue;
      bool alias = state_.Options.UseAliases && !bone.AliasName.empty();
      auto* item = new QListWidgetItem(Latin1(alias ? bone.AliasName : bone.Name));
      item->setData(Qt::UserRole, b);
      list->addItem(item);
    }
  }
  fillingLists_ = false;
  SelectBone(0);
}

void frmMain::SelectBone(int16_t bone) {
  state_.Edit.ActiveBone = bone;
  QListWidget* list = state_.Edit.EditTarget == 0 ? lstSkinBones_ : lstShadowBones_;
  for (int row = 0; row < list->count(); ++row) {
    if (list->item(row)->data(Qt::UserRole).toInt() != bone) continue;
    fillingLists_ = true;
    list->setCurrentRow(row);
    fillingLists_ = false;
    break;
  }
  ShowBoneCount();
  RenderFrame();
}

void frmMain::ShowBoneCount() {
  int32_t count = CountBoneVertices(state_.TheModel, state_.Edit.EditedMesh(state_.TheModel),
                                    state_.Edit.ActiveBone);
  report_->SetStatus("progress", std::to_string(count) + " verts assigned to bone " +
                                     std::to_string(state_.Edit.ActiveBone));
}

void frmMain::BoneListRowChanged(QListWidget* list) {
  if (fillingLists_ || !list->currentItem()) return;
  SelectBone(static_cast<int16_t>(list->currentItem()->data(Qt::UserRole).toInt()));
}

void frmMain::EditTargetChosen(int16_t target) {
  state_.Edit.EditTarget = target;
  if (target != 0) {
    lstSkinBones_->hide();
    lstShadowBones_->show();
    state_.RememberedSkinBone = state_.Edit.ActiveBone;
    SelectBone(state_.RememberedShadowBone);
  } else {
    lstSkinBones_->show();
    lstShadowBones_->hide();
    state_.RememberedShadowBone = state_.Edit.ActiveBone;
    SelectBone(state_.RememberedSkinBone);
  }
}

}  // namespace kav
