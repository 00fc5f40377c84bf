/*
 * Serves the Help entries with free functions that keep nothing between calls. Both dialogs live
 * on the stack and run modally, so their functions return only after the dialog is closed.
 */
#include "app/help_menu.h"

#include <QDesktopServices>

#include "app/about_box.h"
#include "app/gl_info_dialog.h"
#include "app/text.h"
#include "platform/files.h"
#include "viewport/gl_info.h"

namespace kav {

void ShowReadme(Ui& ui, const std::string& programFolder, const OpenUrlFunction& openUrl) {
  std::string path = programFolder + "/readme.html";
  if (!FileExists(path)) {
    ui.MessageBox("Cannot find readme file.", MsgIcon::Exclamation, MsgButtons::Ok);
    return;
  }
  QUrl url = QUrl::fromLocalFile(PathText(path));
  // Calling an empty std::function would throw, hence the test.
  if (openUrl)
    openUrl(url);
  else
    QDesktopServices::openUrl(url);  // its result is of no use to the user here
}

void ShowAbout(QWidget* window, const OpenUrlFunction& openUrl) {
  frmAbout about(window, window->windowIcon(), openUrl);
  about.exec();
}

void ShowGLInfo(QWidget* window, QOpenGLWidget* view, bool glReady) {
  GLInfo info;
  // Reading needs the view's context current; it is released before the dialog opens.
  if (glReady) {
    view->makeCurrent();
    info = ReadGLInfo();
    view->doneCurrent();
  }
  frmGLInfo dialog(window, info);
  dialog.exec();
}

}  // namespace kav
