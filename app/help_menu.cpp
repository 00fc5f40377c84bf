/*
 * Carries out the Help menu's entries: opening the readme, the About box and the OpenGL
 * information. An OpenUrlFunction passed in replaces the desktop's viewer for the readme, and with
 * it the check whether a viewer exists.
 */
#include "app/help_menu.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

#include "app/about_box.h"
#include "app/gl_info_dialog.h"
#include "app/text.h"
#include "platform/files.h"
#include "viewport/gl_info.h"

namespace kav {
namespace {

bool Runs(const char* program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

// The desktop's opener starts whether or not anything can show a page, and fails later where
// nobody sees it. Without a desktop session, a browser or a program named for HTML files,
// nothing would come.
bool HtmlViewerKnown() {
  // An unset variable counts as empty, so either one with a value settles the question without
  // starting a process.
  if (!qEnvironmentVariableIsEmpty("XDG_CURRENT_DESKTOP") ||
      !qEnvironmentVariableIsEmpty("BROWSER"))
    return true;
  for (const char* browser : {"x-www-browser", "www-browser", "firefox", "firefox-esr", "chromium"})
    if (Runs(browser)) return true;
  if (!Runs("xdg-mime")) return false;
  QProcess query;
  query.start("xdg-mime", {"query", "default", "text/html"});
  // Waits at most three seconds. A failed start, a timeout or blank output all mean no viewer:
  // "firefox.desktop" and a line end count as an answer, a lone line end does not.
  return query.waitForFinished(3000) && !query.readAllStandardOutput().trimmed().isEmpty();
}

bool OpenInDesktopViewer(const QUrl& url) {
  // The check comes first, so the opener is not started when no viewer is known.
  return HtmlViewerKnown() && QDesktopServices::openUrl(url);
}

}  // namespace

void ShowReadme(Ui& ui, const std::string& programFolder, const OpenUrlFunction& openUrl) {
  std::string path = programFolder + "/readme.html";
  if (!FileExists(path)) {
    ui.MessageBox("Cannot find readme file.", MsgIcon::Exclamation, MsgButtons::Ok);
    return;
  }
  // fromLocalFile keeps characters such as '#' as part of the path, where parsing the text as a
  // URL would begin a fragment.
  QUrl url = QUrl::fromLocalFile(PathText(path));
  const bool shown = openUrl ? openUrl(url) : OpenInDesktopViewer(url);
  if (!shown)
    ui.MessageBox(
        "No viewer for the readme was found on this system.\nThe readme is the file\n" + path,
        MsgIcon::Information, MsgButtons::Ok);
}

void ShowAbout(QWidget* window, const OpenUrlFunction& openUrl) {
  frmAbout about(window, window->windowIcon(), openUrl);
  about.exec();
}

void ShowGLInfo(QWidget* window, QOpenGLWidget* view, bool glReady) {
  GLInfo info;
  if (glReady) {
    // The GL strings can be read only while the view's context is current. It is released again
    // before exec() starts the dialog's event loop.
    view->makeCurrent();
    info = ReadGLInfo();
    view->doneCurrent();
  }
  frmGLInfo dialog(window, info);
  dialog.exec();
}

}  // namespace kav
