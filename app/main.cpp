#include <QApplication>
#include <QSurfaceFormat>

#include "app/command_line.h"
#include "app/main_window.h"

int main(int argc, char** argv) {
  QSurfaceFormat format;
  format.setVersion(2, 1);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setDepthBufferSize(24);
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  QSurfaceFormat::setDefaultFormat(format);
  QApplication app(argc, argv);  // takes out the options meant for Qt
  QApplication::setApplicationName("Kavernis");
  kav::frmMain window;
  window.Start(kav::CommandLinePath(argc, argv));
  return app.exec();
}
