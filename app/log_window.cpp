/*
 * Stores each appended line as a text block and counts the lines beside it. An empty document
 * already has one block, so the count alone tells an empty log from one that holds an empty line;
 * appending, clearing and reading all depend on it.
 */
#include "app/log_window.h"

#include <QCloseEvent>
#include <QScrollBar>
#include <QTextBlock>

#include "app/text.h"

namespace kav {

frmLog::frmLog(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName("frmLog");
  setWindowTitle("Info Log");
  // An open log must not keep the program running once the other windows are closed.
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
  // The first line fills the block that is already there; later ones open a new block first.
  if (lineCount_++ > 0) end.insertBlock();
  end.insertText(DisplayText(text));
  txtLog_->setTextCursor(end);  // the box scrolls to the last line
  txtLog_->ensureCursorVisible();
}

void frmLog::ShowLog() {
  if (isVisible()) {
    raise();
    activateWindow();
  } else {
    show();
  }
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
