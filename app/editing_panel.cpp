/*
 * Builds the Editing tab's controls at fixed places and connects them to panel_, which answers
 * through the BonePanelView overrides that fill a list, select a row or switch the visible list. A
 * line carries its bone number in Qt::UserRole, and the handlers read the bone from there, not
 * from the row index. While an override fills a list or selects a row, fillingLists_ keeps the
 * resulting row signals from going back to panel_ as clicks. The context menu goes past panel_: it
 * changes the hidden bones in services_.View, marks the lines again and asks for a redraw.
 */
#include "app/editing_panel.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>

#include "app/panel_widgets.h"
#include "app/text.h"
#include "viewport/hidden_bones.h"
#include "weights/bone_palette.h"

namespace kav {

// panel_ receives this object as its view before the lists exist, so the constructor of BonePanel
// must not call back into the view.
EditingPanel::EditingPanel(Editor& editor, EditingPanelServices services, QWidget* parent)
    : QFrame(parent), editor_(editor), services_(std::move(services)), panel_(editor, *this) {
  setObjectName("fraEditing");
  MakePanel(this, 163, 402);
  hide();
  optShadow_[0] = Option(this, "optShadow", 0, "Skin Mesh", 0, 0, 82, 25);
  optShadow_[1] = Option(this, "optShadow", 1, "Shadow Mesh", 82, 0, 81, 25);
  optShadow_[0]->setChecked(true);
  Label(this, "labMisc", "Active Bone:", 0, 32, 61, 13);
  lstSkinBones_ = Named(new QListWidget(this), "lstSkinBones");
  lstShadowBones_ = Named(new QListWidget(this), "lstShadowBones");
  for (QListWidget* list : {lstSkinBones_, lstShadowBones_}) {
    list->setGeometry(0, 48, 163, 134);
    connect(list, &QListWidget::currentRowChanged, this, [this, list] { RowChanged(list); });
    // A click on the line already selected picks its bone again (and shows its count anew).
    connect(list, &QListWidget::itemClicked, this, [this, list] { RowChanged(list); });
    // A list's mouse events arrive at its viewport, not at the list itself, so the filter is
    // installed there and eventFilter compares against the same widget.
    list->viewport()->installEventFilter(this);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QListWidget::customContextMenuRequested, this,
            [this, list](const QPoint& at) { ShowListMenu(list, at); });
  }
  lstShadowBones_->hide();
  Button(this, "cmdSelectSkinMesh", "Select Skin Mesh...", 0, 188, 163, 25);
  Button(this, "cmdSelectShadowMesh", "Select Shadow Mesh...", 0, 220, 163, 25);
  Button(this, "cmdUnAssign", "Unassign", 0, 252, 79, 25);
  Button(this, "cmdReAssign", "Re-assign...", 84, 252, 79, 25);
  Button(this, "cmdSwap", "Swap...", 0, 284, 79, 25);
  Button(this, "cmdMirror", "Mirror...", 84, 284, 79, 25);
  Button(this, "cmdLoadWeights", "Load...", 0, 316, 79, 25);
  Button(this, "cmdSaveWeights", "Save...", 84, 316, 79, 25);
  // Qt makes radio buttons with the same parent exclude each other. The frame gives the shading
  // buttons a parent of their own, so that choosing one does not clear the choice between Skin
  // Mesh and Shadow Mesh.
  auto* frame1 = Named(new QFrame(this), "Frame1");
  frame1->setGeometry(0, 348, 163, 25);
  optMode_[0] = Option(frame1, "optMode", 0, "Normal", 0, 0, 54, 25);
  optMode_[1] = Option(frame1, "optMode", 1, "Shaded", 54, 0, 55, 25);
  optMode_[2] = Option(frame1, "optMode", 2, "Both", 109, 0, 54, 25);
  // "Bones" in a row of its own below the three: the row has no room for a fourth caption.
  frame1->resize(163, 50);
  optMode_[3] = Option(frame1, "optMode", 3, "Bones", 0, 25, 82, 25);
  optMode_[2]->setChecked(true);

  // Connected after the setChecked calls above, so the initial choices are not reported to panel_.
  // A change toggles two buttons, the one left and the one entered; the test of "on" lets only the
  // entered one act.
  for (int16_t i = 0; i < 2; ++i)
    connect(optShadow_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) panel_.SwitchEditTarget(i);
    });
  for (int16_t i = 0; i < 4; ++i)
    connect(optMode_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) panel_.SetShadeMode(i);
    });
  ConnectButtons();

  SetPanelFonts(this);
  ShareWidth(optShadow_[0], optShadow_[1]);
  stretch_ =
      std::make_unique<PanelStretch>(this, std::vector<QWidget*>{lstSkinBones_, lstShadowBones_});
}

void EditingPanel::ConnectButtons() {
  auto button = [this](const char* name, std::function<void()> run) {
    // The button is looked up by the object name given in the constructor. A name that matches no
    // direct child gives null, and the connection then fails at run time with no more than a Qt
    // warning, so both places must change together.
    connect(findChild<QPushButton*>(name, Qt::FindDirectChildrenOnly), &QPushButton::clicked, this,
            std::move(run));
  };
  button("cmdSelectSkinMesh", [this] { panel_.OnSelectSkinMesh(); });
  button("cmdSelectShadowMesh", [this] { panel_.OnSelectShadowMesh(); });
  button("cmdUnAssign", [this] { panel_.OnUnassign(); });
  // UseAliases is asked at each click, not when the button is connected, so a change of the
  // setting counts from the next click.
  button("cmdReAssign", [this] { panel_.OnReassign(editor_.UseAliases()); });
  button("cmdSwap", [this] { panel_.OnSwap(editor_.UseAliases()); });
  button("cmdMirror", [this] { panel_.OnMirror(services_.AskMirror); });
  button("cmdSaveWeights", [this] { panel_.OnSaveWeights(services_.DialogPath); });
  button("cmdLoadWeights", [this] { panel_.OnLoadWeights(services_.DialogPath); });
}

void EditingPanel::SetBoneListLines(BoneList list, const std::vector<BoneListLine>& lines) {
  QListWidget* widget = ListWidget(list);
  fillingLists_ = true;
  widget->clear();
  // Each line shows its bone's colour of the "Bones" display; "NONE" the unassigned green.
  const List1<BoneRgb> palette = BonePalette(editor_.TheModel());
  widget->setIconSize(QSize(10, 10));
  for (const BoneListLine& line : lines) {
    auto* item = new QListWidgetItem(Latin1(line.Text));
    item->setData(Qt::UserRole, line.ItemData);
    // A number without a palette entry gives null here and takes the unassigned colour.
    const BoneRgb* c = palette.At(line.ItemData);
    if (!c) c = &UnassignedColor;
    QPixmap swatch(10, 10);
    swatch.fill(QColor(c->r, c->g, c->b));
    item->setIcon(QIcon(swatch));
    widget->addItem(item);
  }
  fillingLists_ = false;
  // The lines were just made anew and have lost their grey, so the marks are set again after each
  // fill.
  MarkHiddenLines();
}

void EditingPanel::MarkHiddenLines() {
  if (!services_.View) return;
  for (QListWidget* list : {lstSkinBones_, lstShadowBones_})
    for (int i = 0; i < list->count(); ++i) {
      QListWidgetItem* item = list->item(i);
      const int bone = item->data(Qt::UserRole).toInt();
      // Only numbers above 0 can be greyed. The empty ForegroundRole value in the other branch
      // removes an earlier grey and lets the list's normal text colour show again.
      if (bone > 0 && BoneHidden(*services_.View, bone))
        item->setForeground(list->palette().color(QPalette::Disabled, QPalette::Text));
      else
        item->setData(Qt::ForegroundRole, QVariant());
    }
}

void EditingPanel::SelectBoneListRow(BoneList list, int32_t row) {
  fillingLists_ = true;
  ListWidget(list)->setCurrentRow(row);
  fillingLists_ = false;
}

void EditingPanel::ShowBoneList(BoneList list) {
  ListWidget(list)->show();
  ListWidget(list == BoneList::Skin ? BoneList::Shadow : BoneList::Skin)->hide();
}

void EditingPanel::SetBoneCountText(const std::string& text) {
  // The count has no control in this panel; it is shown as the "progress" status.
  editor_.Report().SetStatus("progress", text);
}

void EditingPanel::RowChanged(QListWidget* list) {
  // Both currentRowChanged and itemClicked lead here, so a click on a new line reports the same
  // bone twice. Clearing a list can leave no current item, which is nothing to report.
  if (fillingLists_ || !list->currentItem()) return;
  panel_.OnBoneListClick(static_cast<int16_t>(list->currentItem()->data(Qt::UserRole).toInt()));
}

void EditingPanel::ShowListMenu(QListWidget* list, const QPoint& at) {
  if (!services_.View) return;
  QListWidgetItem* item = list->itemAt(at);
  // A click below the last line falls back to the selected one. With no selection either, bone
  // stays -1, which disables Hide and Hide Others and leaves only Show All.
  if (!item) item = list->currentItem();
  const int16_t bone = item ? static_cast<int16_t>(item->data(Qt::UserRole).toInt()) : -1;
  const int32_t count = editor_.TheModel().BoneCount();
  ViewState& view = *services_.View;
  QMenu menu(this);
  menu.setObjectName("mnuBoneList");
  QAction* hide = menu.addAction("Hide");
  hide->setObjectName("mnuBoneListHide");
  QAction* others = menu.addAction("Hide Others");
  others->setObjectName("mnuBoneListHideOthers");
  menu.addSeparator();
  QAction* all = menu.addAction("Show All");
  all->setObjectName("mnuBoneListShowAll");
  hide->setEnabled(bone >= 0);
  others->setEnabled(bone >= 0);
  all->setEnabled(AnyBoneHidden(view));
  // exec waits until the menu closes and returns null if it was dismissed; then no branch matches,
  // and neither the marks nor the view are refreshed.
  QAction* chosen = menu.exec(list->viewport()->mapToGlobal(at));
  if (chosen == hide) HideBones(view, count, {bone});
  if (chosen == others) HideOtherBones(view, count, {bone});
  if (chosen == all) ShowAllBones(view);
  if (chosen) {
    MarkHiddenLines();
    services_.Redraw();
  }
}

bool EditingPanel::eventFilter(QObject* watched, QEvent* event) {
  // The filter only looks on: the event is passed on, so the list still selects lines itself. As
  // it runs before the list handles the event, currentItem in ListMouse is still the line selected
  // before this event.
  for (QListWidget* list : {lstSkinBones_, lstShadowBones_})
    if (watched == list->viewport()) ListMouse(list, event);
  return QFrame::eventFilter(watched, event);
}

// Dragging through a list with the button held follows the pointer.
void EditingPanel::ListMouse(QListWidget* list, QEvent* event) {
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
