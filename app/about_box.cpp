#include "app/about_box.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPushButton>

#include "app/dialog_frame.h"
#include "app/form_font.h"
#include "app/text.h"
#include "platform/ui.h"
#include "platform/version.h"

namespace kav {

frmAbout::frmAbout(QWidget* owner, const QIcon& icon, std::function<bool(const QUrl&)> openUrl)
    : QDialog(owner, DialogFrame()), openUrl_(std::move(openUrl)) {
  setObjectName("frmAbout");
  setWindowTitle("About");
  setFixedSize(233, 145);
  setMouseTracking(true);

  auto* image = new QLabel(this);
  image->setObjectName("Image1");
  image->setGeometry(8, 8, 32, 32);
  image->setPixmap(icon.pixmap(32, 32));

  auto* title = new QLabel(this);
  title->setObjectName("labTitle");
  title->setGeometry(48, 8, 177, 73);
  title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  title->setText(Latin1(std::string(ProgramTitle)) + "\r\nVersion " + Latin1(ProgramVersionText()) +
                 "\r\n\r\nSkin weights for Varnholt"
                 "\r\nby the Kavernis developers");

  labLink_ = new QLabel(ProgramWebAddressText, this);
  labLink_->setObjectName("labLink");
  labLink_->setGeometry(57, 88, 118, 13);
  QFont underlined = labLink_->font();
  underlined.setUnderline(true);
  labLink_->setFont(underlined);
  labLink_->setCursor(Qt::PointingHandCursor);
  labLink_->setMouseTracking(true);
  labLink_->installEventFilter(this);
  SetLinkColour(QColor(0, 0, 255));

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("cmdOk");
  ok->setGeometry(80, 112, 73, 25);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  UseFormFont(this);
}

void frmAbout::SetLinkColour(const QColor& colour) {
  QPalette p = labLink_->palette();
  p.setColor(QPalette::WindowText, colour);
  labLink_->setPalette(p);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
  if (watched == labLink_) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
      SetLinkColour(QColor(255, 0, 0));
    // A move over the link ends there: passed on to the box, it would paint the link blue.
    if (event->type() == QEvent::MouseMove) return true;
    if (event->type() == QEvent::MouseButtonRelease) {
      QUrl url(ProgramWebAddress);
      // Whether a browser came is the user's to see; the box has nothing to add.
      if (openUrl_)
        openUrl_(url);
      else
        QDesktopServices::openUrl(url);
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Only the box's own background turns the link blue again: moves over the OK button, the title
// and the icon reach the box too, as those controls do not track the mouse themselves.
void frmAbout::mouseMoveEvent(QMouseEvent* event) {
  if (!childAt(event->position().toPoint())) SetLinkColour(QColor(0, 0, 255));
  QDialog::mouseMoveEvent(event);
}

}  // namespace kav
