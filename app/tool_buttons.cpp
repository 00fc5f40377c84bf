/*
 * Builds a toolbar with one checkable action per tool and reports a click as the tool's number.
 * That number is the position in the key table, and Mark and EnableOrbit index the stored actions
 * by it, so the table must keep the order of the tool constants.
 */
#include "app/tool_buttons.h"

#include "app/drawings.h"
#include "app/panel_widgets.h"
#include "viewport/view_state.h"

namespace kav {

ToolButtons::ToolButtons(QWidget* client, std::function<void(int16_t tool)> choose)
    : tlbMain_(Named(new QToolBar(client), "tlbMain")) {
  tlbMain_->setIconSize(QSize(16, 16));
  tlbMain_->setMovable(false);
  tlbMain_->setFont(Font("Tahoma"));
  // Seven buttons share the column's 175 pixels: no room for the style's wide padding.
  tlbMain_->setStyleSheet(
      "QToolBar { spacing: 0px; padding: 0px; } QToolButton { padding: 2px; margin: 0px; }");
  auto* group = new QActionGroup(tlbMain_);
  group->setExclusive(true);
  const std::pair<const char*, ToolPicture> keys[] = {
      {"select", ToolPicture::Select}, {"arcrot", ToolPicture::Arcrot}, {"pan", ToolPicture::Pan},
      {"zoom", ToolPicture::Zoom},     {"brush", ToolPicture::Brush},   {"fill", ToolPicture::Fill},
      {"lasso", ToolPicture::Lasso}};
  for (int16_t i = 0; i < ToolCount; ++i) {
    QAction* a = tlbMain_->addAction(QIcon(ToolbarPicture(keys[i].second)), keys[i].first);
    a->setObjectName(keys[i].first);
    a->setCheckable(true);
    group->addAction(a);
    toolAction_[i] = a;
    // Connected to triggered, not toggled: setChecked does not emit triggered, so Mark can follow
    // a tool change without calling choose again.
    QObject::connect(a, &QAction::triggered, tlbMain_, [choose, i] { choose(i); });
  }
}

void ToolButtons::Mark(int16_t tool) {
  if (tool >= 0 && tool < ToolCount) toolAction_[tool]->setChecked(true);
}

void ToolButtons::EnableOrbit(bool on) { toolAction_[ToolArcrot]->setEnabled(on); }

}  // namespace kav
