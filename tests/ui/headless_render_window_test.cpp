#include <QImage>
#include <QOpenGLWidget>
#include <QTabWidget>
#include <cstdlib>
#include <filesystem>

#include "tests/support/run_cli.h"
#include "tests/ui/window_fixture.h"

namespace kav::test {
namespace {

// With the sample's alias files, so that the bones have the parents the Editing tab joins
// them to with lines.
class HeadlessRender : public WindowTest {
 protected:
  void SetUpFolder() override {
    for (const char* name : {"Raptor.alias", "$Raptor.alias"})
      std::filesystem::copy_file(std::string(KAV_RESOURCES "/alias/") + name,
                                 programFolder / ("alias/" + std::string(name)));
  }
};

// kavernis-cli render, started with no display at all, draws the very pixels the window shows:
// at the view's start size by default, and after the same changes of tab, camera and flags.
TEST_F(HeadlessRender, DrawsWhatTheWindowShows) {
  const std::string sample = std::string(KAV_SAMPLES) + "/raptor.vhm";
  struct Case {
    std::vector<std::string> Flags;
    std::vector<const char*> Menus;
    bool Editing;
  };
  const std::vector<Case> cases = {
      {{}, {}, false},
      {{"--edit"}, {}, true},
      {{"--edit", "--camera", "3", "--wireframe"}, {"mnuViewCameraFront", "mnuViewWire"}, true},
  };
  Start(sample);
  Settle();
  ASSERT_TRUE(window->State().Doc.FileOpen);
  auto* view = window->findChild<QOpenGLWidget*>("picMain");
  const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Editing ? "editing" : "start");
    for (const char* menu : c.Menus) Trigger(menu);
    if (c.Editing) window->findChild<QTabWidget*>("tabMain")->setCurrentIndex(1);
    Settle();
    const QImage shown = view->grabFramebuffer().convertToFormat(QImage::Format_RGB32);

    const std::string png = programFolder / "render.png";
    std::vector<std::string> args{"render", sample, png, "--alias-dir", programFolder / "alias"};
    args.insert(args.end(), c.Flags.begin(), c.Flags.end());
    unsetenv("DISPLAY");
    const CliResult r = RunCli(args);
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    ASSERT_EQ(r.Status, 0) << r.Err;
    const QImage drawn = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(drawn.size(), shown.size());
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) differing += shown.pixel(x, y) != drawn.pixel(x, y);
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
}  // namespace kav::test
