/*
 * Lays out the animation list, which starts with the single entry "NONE", above the Play and Stop
 * buttons at fixed places.
 */
#include "app/viewing_panel.h"

#include "app/panel_widgets.h"

namespace kav {

ViewingPanel::ViewingPanel(QWidget* parent) : QFrame(parent) {
  setObjectName("fraViewing");
  MakePanel(this, 163, 345);
  Label(this, "Label2", "Animation:", 0, 0, 51, 13);
  lstAnimation_ = Named(new QListWidget(this), "lstAnimation");
  lstAnimation_->setGeometry(0, 16, 163, 186);
  lstAnimation_->addItem("NONE");
  // The two buttons fill the panel's width with a 5-pixel gap: 84 + 79 = 163.
  cmdPlay_ = Button(this, "cmdPlay", "Play", 0, 208, 79, 25);
  cmdStop_ = Button(this, "cmdStop", "Stop", 84, 208, 79, 25);
  SetPanelFonts(this);
  stretch_ = std::make_unique<PanelStretch>(this, std::vector<QWidget*>{lstAnimation_});
}

}  // namespace kav
