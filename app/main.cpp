#include <QApplication>
#include <QSurfaceFormat>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/command_line.h"
#include "app/main_window.h"
#include "platform/version.h"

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

// Only a lone "--help" or "--version" is an option: any other command line is one path, as a
// file manager passes it.
bool PrintsAndExits(int argc, char** argv) {
  if (argc != 2) return false;
  if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("kavernis %s\n", kav::ProgramVersionText().c_str());
    return true;
  }
  if (std::strcmp(argv[1], "--help") != 0) return false;
  std::fputs(
      "Usage: kavernis [FILE.vhm]\n"
      "Opens the Kavernis window, the bone assignment editor for Varnholt creature models,\n"
      "and the model FILE.vhm when one is named. The whole command line is one path: double\n"
      "quotes are removed, so a path with blanks works with or without them.\n"
      "\n"
      "      --help     show this help and exit\n"
      "      --version  show the version and exit\n"
      "\n"
      "The window needs a display; the batch tool kavernis-cli does not.\n",
      stdout);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (PrintsAndExits(argc, argv)) return 0;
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
