// frmMain: the readme, the About box and the OpenGL information dialog.
#include <QDesktopServices>

#include "app/about_box.h"
#include "app/gl_info_dialog.h"
#include "app/gl_view.h"
#include "app/main_window.h"
#include "app/text.h"
#include "platform/files.h"
#include "viewport/gl_info.h"

namespace kav {

void frmMain::ReadmeCommand() {
  std::string path = state_.ProgramFolder + "/readme.html";
  if (!FileExists(path)) {
    ui_->MessageBox("Cannot find readme file.", MsgIcon::Exclamation, MsgButtons::Ok);
    return;
  }
  QUrl url = QUrl::fromLocalFile(PathText(path));
  if (openUrl_)
    openUrl_(url);
  else
    QDesktopServices::openUrl(url);  // its result is of no use to the user here
}

void frmMain::AboutCommand() {
  frmAbout about(this, windowIcon(), openUrl_);
  about.exec();
}

void frmMain::GLInfoCommand() {
  GLInfo info;
  if (state_.GLReady) {
    picMain_->makeCurrent();
    info = ReadGLInfo();
    picMain_->doneCurrent();
  }
  frmGLInfo dialog(this, info);
  dialog.exec();
}

}  // namespace kav
