#pragma once
// fraViewing: the Viewing tab's controls, the animation list ("NONE" and the test motions of
// the open model) with its Play and Stop buttons.
#include <QFrame>
#include <QListWidget>
#include <QPushButton>

namespace kav {

class ViewingPanel : public QFrame {
  Q_OBJECT
 public:
  explicit ViewingPanel(QWidget* parent);

  QListWidget* Animations() const { return lstAnimation_; }
  QPushButton* PlayButton() const { return cmdPlay_; }
  QPushButton* StopButton() const { return cmdStop_; }

 private:
  QListWidget* lstAnimation_;
  QPushButton* cmdPlay_;
  QPushButton* cmdStop_;
};

}  // namespace kav
