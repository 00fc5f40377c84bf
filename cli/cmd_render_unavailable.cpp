// kavernis-cli render in a build without a window-less GL context (the Windows build): the
// command is there, so that scripts and --help find it, and says why it cannot draw.
#include "cli/cli.h"

namespace kav {
namespace {

int RenderUnavailable(CliSession& s, const CliArgs&) {
  std::fprintf(s.Err,
               "kavernis-cli: render is not available in this build: it draws with a window-less "
               "OpenGL context (EGL), which this system's build does not have\n");
  return ExitUsage;
}

const CliRegistration registration{
    {"render",
     {"IN.vhm", "OUT.png"},
     {},
     "not in this build: drawing without a window\nneeds an OpenGL context it does not have",
     RenderUnavailable}};

}  // namespace
}  // namespace kav
