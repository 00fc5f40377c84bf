#include <QApplication>
#include <QSurfaceFormat>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/command_line.h"
#include "app/main_window.h"

namespace {

// Qt cannot open a window without a display and ends in an abort whose text talks of
// reinstalling; say plainly what is missing instead.
bool DisplayMissing(int argc, char** argv) {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    if (const char* value = std::getenv(name); value && *value) return false;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "-display") == 0)
      return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (DisplayMissing(argc, argv)) {
    std::fputs(
        "kavernis opens a window and needs a display, but none is set (DISPLAY and "
        "WAYLAND_DISPLAY are empty).\n"
        "On a machine without a screen, run it inside a virtual X display:\n"
        "  xvfb-run -a -s \"-screen 0 1280x1024x24\" kavernis [FILE.vhm]\n"
        "The batch tool kavernis-cli needs no display.\n",
        stderr);
    return 1;
  }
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
