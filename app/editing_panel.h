#pragma once
// fraEditing: the Editing tab's controls (the edited-mesh option buttons, the two bone lists,
// the mesh and weight buttons, the shading option buttons) as the Qt view of BonePanel. What the
// lists hold and what a click or button does is decided there; this class only shows it and
// hands the events on.
#include <QFrame>
#include <QListWidget>
#include <QRadioButton>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/panel_widgets.h"
#include "editor/bone_panel.h"
#include "editor/editor.h"
#include "viewport/view_state.h"
#include "weights/mirror_options.h"

namespace kav {

struct EditingPanelServices {
  // The choices of "Mirror Weights", nullopt for Cancel.
  std::function<std::optional<MirrorOptions>()> AskMirror;
  // The folder the weights file dialogs start in; they move it.
  std::string& DialogPath;
  std::function<void()> Redraw;
  // Where the bone lists' Hide, Hide Others and Show All keep the hidden bones.
  ViewState* View = nullptr;
};

class EditingPanel : public QFrame, private BonePanelView {
  Q_OBJECT
 public:
  EditingPanel(Editor& editor, EditingPanelServices services, QWidget* parent);

  BonePanel& Logic() { return panel_; }
  // Taller by extraHeight than its places: the bone lists take the room.
  void Stretch(int extraHeight) { stretch_->Apply(extraHeight); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // BonePanelView
  void SetBoneListLines(BoneList list, const std::vector<BoneListLine>& lines) override;
  void SelectBoneListRow(BoneList list, int32_t row) override;
  void ShowBoneList(BoneList list) override;
  void SetBoneCountText(const std::string& text) override;
  void Redraw() override { services_.Redraw(); }

  void ConnectButtons();
  QListWidget* ListWidget(BoneList list) const {
    return list == BoneList::Skin ? lstSkinBones_ : lstShadowBones_;
  }
  void RowChanged(QListWidget* list);
  void ListMouse(QListWidget* list, QEvent* event);
  // Hidden bones' lines are greyed, so that a bone whose vertices cannot be reached says so.
  void MarkHiddenLines();
  // The bone list's context menu: hide the bone of the line under the pointer, all others, or
  // show all again.
  void ShowListMenu(QListWidget* list, const QPoint& at);

  Editor& editor_;
  EditingPanelServices services_;
  BonePanel panel_;
  QListWidget* lstSkinBones_ = nullptr;
  QListWidget* lstShadowBones_ = nullptr;
  QRadioButton* optShadow_[2] = {};
  QRadioButton* optMode_[4] = {};
  std::unique_ptr<PanelStretch> stretch_;
  // Set while the lists are filled or a row is selected for the panel: no click of the user.
  bool fillingLists_ = false;
};

}  // namespace kav
