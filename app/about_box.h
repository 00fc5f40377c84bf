#pragma once
// frmAbout: the program's name, version and credits, and a link to its web site.
#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QUrl>
#include <functional>

namespace kav {

inline constexpr const char* ProgramWebAddress = "https://kavernis.example/";
// What the link shows: the address without its scheme, which would not fit the box.
inline constexpr const char* ProgramWebAddressText = "kavernis.example";

class frmAbout : public QDialog {
  Q_OBJECT
 public:
  frmAbout(QWidget* owner, const QIcon& icon, std::function<bool(const QUrl&)> openUrl);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void SetLinkColour(const QColor& colour);

  QLabel* labLink_;
  std::function<bool(const QUrl&)> openUrl_;
};

}  // namespace kav
