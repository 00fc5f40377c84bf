#pragma once
// fraViewing: the Viewing tab's controls, the animation list (which offers only "NONE") with
// its Play and Stop buttons.
#include <QFrame>
#include <QListWidget>

namespace kav {

class ViewingPanel : public QFrame {
  Q_OBJECT
 public:
  explicit ViewingPanel(QWidget* parent);

  QListWidget* Animations() const { return lstAnimation_; }

 private:
  QListWidget* lstAnimation_;
};

}  // namespace kav
