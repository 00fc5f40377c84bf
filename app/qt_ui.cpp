#include "app/qt_ui.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QSettings>
#include <QTreeView>

#include "app/dialog_frame.h"
#include "app/file_filter.h"
#include "app/raw_paths.h"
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
    case MsgButtons::YesNoDefaultNo:
      return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
    case MsgButtons::YesNoCancelDefaultNo:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::Ok:
      break;
  }
  return QMessageBox::Ok;
}

// Qt's file dialog keeps its history, last folder and view in the user's configuration
// ("QtProject"); this program stores nothing between runs, so that configuration is pointed at a
// place where nothing can be written, and read, before every dialog.
void KeepNothingFromDialogs() {
  for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
}

bool IsShownFolder(const std::string& folder) { return QFileInfo(PathText(folder)).isDir(); }

// The nearest folder at or above `folder` that Qt can show: the dialog cannot enter a folder
// whose name is not UTF-8 and would fall back to the working folder.
std::string ShownFolder(std::string folder) {
  while (folder.size() > 1 && !IsShownFolder(folder)) {
    if (folder.back() == '/') folder.pop_back();
    size_t slash = folder.rfind('/');
    if (slash == std::string::npos) return {};
    folder.erase(slash == 0 ? 1 : slash);
  }
  return folder;
}

// The columns of the file list show their values whole (a size such as "697.5 KiB", the type,
// the date); the name takes the rest of the width.
void SizeFileColumns(QFileDialog& dialog) {
  dialog.resize(std::max(dialog.width(), 760), std::max(dialog.height(), 460));
  auto* files = dialog.findChild<QTreeView*>();
  if (!files) return;
  QHeaderView* header = files->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int column = 1; column < header->count(); ++column)
    header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

// A box only as wide as its text cuts its caption in the frame ("K... s"): it is made as wide as
// the caption needs, with the close box and the frame's margins beside it.
void FitCaption(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  QFont titleFont = box.font();
  titleFont.setBold(true);
  const int needed = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) * 5 / 4 + 96;
  grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                grid->rowCount(), 0, 1, grid->columnCount());
}

// Qt's own dialog, not the desktop's: the desktop's keeps a list of recent files.
std::optional<std::string> RunFileDialog(QWidget* parent, QFileDialog::AcceptMode mode,
                                         std::string_view title, std::string_view filter,
                                         const std::string& start) {
  // A start whose folder Qt cannot show: the dialog opens in the nearest folder it can, and the
  // name it offers, accepted as offered in that folder, still means the start itself.
  std::string hiddenStart, offered;
  if (!start.empty() && !IsShownFolder(start) && ::access(start.c_str(), F_OK) == 0 &&
      !IsShownFolder(FolderOf(start))) {
    const std::string shown = ShownFolder(FolderOf(start));
    if (!shown.empty()) {
      hiddenStart = start;
      offered = (shown.back() == '/' ? shown : shown + "/") + FileTitle(start);
    }
  }
  for (;;) {
    KeepNothingFromDialogs();
    QFileDialog dialog(parent, Latin1(title));
    dialog.setWindowFlags(DialogFrame(false));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    // Any name is accepted, also when opening: the dialog cannot see a file whose name is not
    // UTF-8, and the commands answer a name that does not exist themselves ("File does not
    // exist." and the dialog again).
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(Latin1(QtFilterText(filter)));
    QString shown = PathText(hiddenStart.empty() ? start : offered);
    QFileInfo info(shown);
    if (info.isDir() || shown.isEmpty()) {
      dialog.setDirectory(shown);
    } else {
      dialog.setDirectory(info.absolutePath());
      dialog.selectFile(info.fileName());
    }
    SizeFileColumns(dialog);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    RepaintPending();
    if (!accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString chosen = dialog.selectedFiles().first();
    std::string path = RawChosenPath(chosen, start);
    if (!hiddenStart.empty() && QFileInfo(chosen) == QFileInfo(PathText(offered)))
      path = hiddenStart;
    // The dialog asks before replacing a file only when it can see it; a name it could not
    // read is asked about here.
    if (mode == QFileDialog::AcceptSave && path != PathBytes(chosen) &&
        ::access(path.c_str(), F_OK) == 0) {
      QMessageBox ask(QMessageBox::Warning, Latin1(title),
                      DisplayText(FileTitle(path)) +
                          QStringLiteral(" already exists.\nDo you want to replace it?"),
                      QMessageBox::Yes | QMessageBox::No, parent, DialogFrame());
      ask.setDefaultButton(QMessageBox::No);
      FitCaption(ask);
      if (ask.exec() != QMessageBox::Yes) continue;
    }
    return path;
  }
}

}  // namespace

void RepaintPending() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

MsgAnswer QtUi::MessageBox(std::string_view text, MsgIcon icon, MsgButtons buttons,
                           std::string_view title) {
  QMessageBox box(BoxIcon(icon), DisplayText(title.empty() ? ProgramTitle : title),
                  DisplayText(text), BoxButtons(buttons), parent_, DialogFrame());
  if (buttons == MsgButtons::YesNoDefaultNo || buttons == MsgButtons::YesNoCancelDefaultNo)
    box.setDefaultButton(QMessageBox::No);
  FitCaption(box);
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
                                         Latin1(defaultText), &ok, DialogFrame());
  if (!ok) return std::nullopt;
  return ToLatin1(answer);
}

std::optional<std::string> QtUi::OpenFileDialog(std::string_view title, std::string_view filter,
                                                std::string_view initialPath) {
  std::string start(initialPath);
  if (!start.empty() && !QFileInfo(PathText(start)).isDir()) start = FolderOf(start);
  return RunFileDialog(parent_, QFileDialog::AcceptOpen, title, filter, start);
}

std::optional<std::string> QtUi::SaveFileDialog(std::string_view title, std::string_view filter,
                                                std::string_view initialPath,
                                                std::string_view fileName) {
  std::string start(initialPath);
  if (!start.empty() && !QFileInfo(PathText(start)).isDir()) start = FolderOf(start);
  std::string name = FileTitle(fileName);
  if (!name.empty())
    start = start.empty() ? name : (start.back() == '/' ? start : start + "/") + name;
  return RunFileDialog(parent_, QFileDialog::AcceptSave, title, filter, start);
}

}  // namespace kav
