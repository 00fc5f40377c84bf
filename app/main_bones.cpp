// frmMain as the view of the bone panel: the two bone lists, the bone count and the mouse on
// the lists. What the lists hold and what a click does is decided by BonePanel.
#include <QMouseEvent>

#include "app/main_window.h"
#include "app/text.h"

namespace kav {

QListWidget* frmMain::BoneListWidget(BoneList list) const {
  return list == BoneList::Skin ? lstSkinBones_ : lstShadowBones_;
}

void frmMain::RefreshBoneLists() { panel_.RefreshBoneLists(UseAliases()); }

void frmMain::SetBoneListLines(BoneList list, const std::vector<BoneListLine>& lines) {
  QListWidget* widget = BoneListWidget(list);
  fillingLists_ = true;
  widget->clear();
  for (const BoneListLine& line : lines) {
    auto* item = new QListWidgetItem(Latin1(line.Text));
    item->setData(Qt::UserRole, line.ItemData);
    widget->addItem(item);
  }
  fillingLists_ = false;
}

void frmMain::SelectBoneListRow(BoneList list, int32_t row) {
  fillingLists_ = true;
  BoneListWidget(list)->setCurrentRow(row);
  fillingLists_ = false;
}

void frmMain::ShowBoneList(BoneList list) {
  BoneListWidget(list)->show();
  BoneListWidget(list == BoneList::Skin ? BoneList::Shadow : BoneList::Skin)->hide();
}

void frmMain::SetBoneCountText(const std::string& text) { report_->SetStatus("progress", text); }

void frmMain::BoneListRowChanged(QListWidget* list) {
  if (fillingLists_ || !list->currentItem()) return;
  panel_.OnBoneListClick(static_cast<int16_t>(list->currentItem()->data(Qt::UserRole).toInt()));
}

// Dragging through a list with the button held follows the pointer.
void frmMain::BoneListMouse(QListWidget* list, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      panel_.OnBoneListMouseDown();
      break;
    case QEvent::MouseMove:
      if (panel_.ListHeld() && list->currentItem())
        panel_.OnBoneListMouseMove(
            static_cast<int16_t>(list->currentItem()->data(Qt::UserRole).toInt()));
      break;
    case QEvent::MouseButtonRelease:
      panel_.OnBoneListMouseUp();
      break;
    default:
      break;
  }
}

}  // namespace kav
