#include "app/log_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>

#include "app/text.h"

namespace kav {
namespace {

// Below the owner the log may come up lower than its start size, but not so low that it shows
// only a few lines.
constexpr int LeastBelowHeight = 150;

int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

}  // namespace

// A tool window of the owner: where it comes up over the main window (no room beside it),
// the window manager keeps it in front even though the keys go back to the main window.
frmLog::frmLog(QWidget* owner) : QWidget(owner, Qt::Tool) {
  setObjectName("frmLog");
  setWindowTitle("Info Log");
  setAttribute(Qt::WA_QuitOnClose, false);
  txtLog_ = new QPlainTextEdit(this);
  txtLog_->setObjectName("txtLog");
  txtLog_->setReadOnly(true);
  txtLog_->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtLog_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtLog_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont font("Courier New", 9);
  font.setStyleHint(QFont::Monospace);
  txtLog_->setFont(font);
  resize(395, 269);
}

void frmLog::AppendLine(std::string_view text) {
  QTextCursor end(txtLog_->document());
  end.movePosition(QTextCursor::End);
  if (lineCount_++ > 0) end.insertBlock();
  end.insertText(DisplayText(text));
  // The cursor stands after the last line end, in column 0: the box shows the last line from
  // its start, however long it is.
  end.movePosition(QTextCursor::StartOfBlock);
  txtLog_->setTextCursor(end);
  txtLog_->ensureCursorVisible();
  txtLog_->horizontalScrollBar()->setValue(txtLog_->horizontalScrollBar()->minimum());
}

QRect frmLog::PlaceBeside(const QRect& owner, QSize outer, const QRect& screen) {
  const int w = outer.width(), h = outer.height();
  const int top = Clamp(owner.top(), screen.top(), screen.bottom() + 1 - h);
  if (owner.right() + 1 + w <= screen.right() + 1) return QRect(owner.right() + 1, top, w, h);
  if (owner.left() - w >= screen.left()) return QRect(owner.left() - w, top, w, h);
  const int left = Clamp(owner.left(), screen.left(), screen.right() + 1 - w);
  const int room = screen.bottom() - owner.bottom();
  if (room >= std::min(h, LeastBelowHeight))
    return QRect(left, owner.bottom() + 1, w, std::min(h, room));
  return QRect(left, screen.bottom() + 1 - h, w, h);
}

void frmLog::PlaceFirstTime() {
  QWidget* owner = parentWidget();
  // Before the main window is up (the alias files are read first) there is nothing to stand
  // beside yet: the log is placed when the window comes.
  if (placed_ || !owner || !owner->isVisible() || !owner->screen()) return;
  placed_ = true;
  QScreen* screen = owner->screen();
  // The log's own frame is not known before it is shown; the owner's is the same kind.
  const QRect ownerFrame = owner->frameGeometry();
  const QMargins frame(owner->geometry().left() - ownerFrame.left(),
                       owner->geometry().top() - ownerFrame.top(),
                       ownerFrame.right() - owner->geometry().right(),
                       ownerFrame.bottom() - owner->geometry().bottom());
  const QSize outer(width() + frame.left() + frame.right(),
                    height() + frame.top() + frame.bottom());
  const QRect place = PlaceBeside(ownerFrame, outer, screen->availableGeometry());
  resize(place.width() - frame.left() - frame.right(),
         place.height() - frame.top() - frame.bottom());
  move(place.topLeft());  // a window's place is that of its frame
}

void frmLog::ShowLog(bool takeFocus) {
  QWidget* working = QApplication::activeWindow();
  PlaceFirstTime();
  if (!isVisible()) {
    setAttribute(Qt::WA_ShowWithoutActivating, !takeFocus);
    show();
  }
  raise();
  if (takeFocus) {
    activateWindow();
    return;
  }
  // Between a closed dialog and the next activation no window may be active: the keys go back
  // to the main window then.
  if (!working || working == this) working = parentWidget();
  if (working && working->isVisible()) working->activateWindow();
}

void frmLog::Clear() {
  txtLog_->clear();
  lineCount_ = 0;
}

std::string frmLog::Text() const {
  std::string text;
  const QTextDocument* doc = txtLog_->document();
  // Without this, an empty log would come out as a single CR LF.
  if (lineCount_ == 0) return text;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) text += ToLatin1(b.text()) + "\r\n";
  return text;
}

std::string frmLog::LastLine() const {
  if (lineCount_ == 0) return {};
  return ToLatin1(txtLog_->document()->lastBlock().text());
}

void frmLog::closeEvent(QCloseEvent* event) {
  if (allowClose_) {
    event->accept();
    return;
  }
  hide();
  event->ignore();
}

void frmLog::resizeEvent(QResizeEvent*) {
  if (isMinimized()) return;
  // At 395 by 269 the box gets 392 by 266; the limit at 0 keeps tiny windows from giving negative
  // sizes.
  txtLog_->setGeometry(2, 2, std::max(0, width() - 3), std::max(0, height() - 3));
}

}  // namespace kav
