#include "app/qt_ui.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

#include "app/file_filter.h"
#include "app/text.h"
#include "model/strings.h"

namespace kav {
namespace {

QMessageBox::Icon BoxIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Critical:
      return QMessageBox::Critical;
    case MsgIcon::Exclamation:
      return QMessageBox::Warning;
    case MsgIcon::Question:
      return QMessageBox::Question;
    case MsgIcon::Information:
      return QMessageBox::Information;
    case MsgIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons BoxButtons(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::Ok:
      break;
  }
  return QMessageBox::Ok;
}

// The folder a dialog opens in: the path itself when it is a folder, else the folder of the file.
QString StartFolder(std::string_view path) {
  QString p = PathText(path);
  QFileInfo info(p);
  if (p.isEmpty() || info.isDir()) return p;
  return info.absolutePath();
}

std::optional<std::string> Chosen(const QString& path) {
  RepaintPending();
  if (path.isEmpty()) return std::nullopt;
  return PathBytes(path);
}

}  // namespace

void RepaintPending() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

MsgAnswer QtUi::MessageBox(std::string_view text, MsgIcon icon, MsgButtons buttons,
                           std::string_view title) {
  QMessageBox box(BoxIcon(icon), DisplayText(title.empty() ? ProgramTitle : title),
                  DisplayText(text), BoxButtons(buttons), parent_);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return MsgAnswer::Yes;
    case QMessageBox::No:
      return MsgAnswer::No;
    case QMessageBox::Cancel:
      return MsgAnswer::Cancel;
    default:
      break;
  }
  // Closing a question with the window's close box counts as Cancel.
  return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
}

std::optional<std::string> QtUi::InputBox(std::string_view prompt, std::string_view title,
                                          std::string_view defaultText) {
  bool ok = false;
  QString answer = QInputDialog::getText(parent_, Latin1(title), Latin1(prompt), QLineEdit::Normal,
                                         Latin1(defaultText), &ok);
  if (!ok) return std::nullopt;
  return ToLatin1(answer);
}

std::optional<std::string> QtUi::OpenFileDialog(std::string_view title, std::string_view filter,
                                                std::string_view initialPath) {
  return Chosen(QFileDialog::getOpenFileName(parent_, Latin1(title), StartFolder(initialPath),
                                             Latin1(QtFilterText(filter))));
}

std::optional<std::string> QtUi::SaveFileDialog(std::string_view title, std::string_view filter,
                                                std::string_view initialPath,
                                                std::string_view fileName) {
  QString start = StartFolder(initialPath);
  std::string name = FileTitle(fileName);
  if (!name.empty()) start = start.isEmpty() ? PathText(name) : start + "/" + PathText(name);
  return Chosen(
      QFileDialog::getSaveFileName(parent_, Latin1(title), start, Latin1(QtFilterText(filter))));
}

}  // namespace kav
