#pragma once
// fraViewing: the Viewing tab's controls, the animation list (which offers only "NONE") with
// its Play and Stop buttons.
#include <QFrame>
#include <QListWidget>
#include <memory>

#include "app/panel_widgets.h"

namespace kav {

class ViewingPanel : public QFrame {
  Q_OBJECT
 public:
  explicit ViewingPanel(QWidget* parent);

  QListWidget* Animations() const { return lstAnimation_; }
  // Taller by extraHeight than its places: the animation list takes the room.
  void Stretch(int extraHeight) { stretch_->Apply(extraHeight); }

 private:
  QListWidget* lstAnimation_;
  std::unique_ptr<PanelStretch> stretch_;
};

}  // namespace kav
