#pragma once
// What the Help menu opens: the readme in the desktop's viewer, the About box and the OpenGL
// information of the view.
#include <QOpenGLWidget>
#include <QUrl>
#include <functional>
#include <string>

#include "platform/ui.h"

namespace kav {

// Hands the address to a viewer; false when none could take it. Empty: the desktop's default
// viewer.
using OpenUrlFunction = std::function<bool(const QUrl&)>;

// The readme.html of the program folder, or "Cannot find readme file." without it. Where no
// viewer can show it, a box says where the file is.
void ShowReadme(Ui& ui, const std::string& programFolder, const OpenUrlFunction& openUrl);
void ShowAbout(QWidget* window, const OpenUrlFunction& openUrl);
// Without a working context the dialog shows an empty information.
void ShowGLInfo(QWidget* window, QOpenGLWidget* view, bool glReady);

}  // namespace kav
