#pragma once
// fraViewing: the Viewing tab's controls, the animation list ("NONE" and the test motions of
// the open model) with its Play and Stop buttons.
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <memory>

#include "app/panel_widgets.h"

namespace kav {

class ViewingPanel : public QFrame {
  Q_OBJECT
 public:
  explicit ViewingPanel(QWidget* parent);

  QListWidget* Animations() const { return lstAnimation_; }
  QPushButton* PlayButton() const { return cmdPlay_; }
  QPushButton* StopButton() const { return cmdStop_; }
  // Taller by extraHeight than its places: the animation list takes the room.
  void Stretch(int extraHeight) { stretch_->Apply(extraHeight); }

 private:
  QListWidget* lstAnimation_;
  QPushButton* cmdPlay_;
  QPushButton* cmdStop_;
  std::unique_ptr<PanelStretch> stretch_;
};

}  // namespace kav
