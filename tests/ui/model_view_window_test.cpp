#include <QImage>
#include <QOpenGLWidget>
#include <cstdlib>

#include "tests/ui/window_fixture.h"

namespace kav::test {
namespace {

using ModelViewWindow = WindowTest;

// Pixels of the view that are neither the grey background nor the grey grid; with edgesOnly,
// those of the outermost rows and columns.
int Coloured(const QImage& frame, bool edgesOnly = false) {
  int n = 0;
  const int w = frame.width(), h = frame.height();
  for (int y = 30; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (edgesOnly && x != 0 && x != w - 1 && y != 30 && y != h - 1) continue;
      QColor c = frame.pixelColor(x, y);
      n += !(c.red() == c.green() && c.green() == c.blue());
    }
  return n;
}

// The sample creature opens in the window with its textures uploaded through the view's own
// context, and fills part of the view; after closing and opening again its ids start over.
TEST_F(ModelViewWindow, TheSampleCreatureShowsTexturedInTheView) {
  const std::string sample = std::string(KAV_SAMPLES) + "/raptor.vhm";
  Start(sample);
  Settle();
  ASSERT_TRUE(window->State().Doc.FileOpen);
  std::vector<int16_t> ids;
  for (const Material& m : window->State().TheModel.Materials) ids.push_back(m.TextureId);
  EXPECT_EQ(ids, (std::vector<int16_t>{1, 2, 3}));
  EXPECT_TRUE(ui.Messages.empty());

  auto* view = window->findChild<QOpenGLWidget*>("picMain");
  QImage frame = view->grabFramebuffer();
  if (const char* shot = std::getenv("KAV_SHOT")) frame.save(QString(shot) + "_window.png");
  EXPECT_GT(Coloured(frame), frame.width() * frame.height() / 50);
  // The whole creature is in the view the window opens with: no part of it reaches an edge.
  EXPECT_EQ(Coloured(frame, true), 0);

  ui.Answers.push_back(MsgAnswer::Yes);  // "Any changes to open files will be lost."
  ASSERT_TRUE(window->Doc().CloseFile());
  window->OpenFile(sample);
  Settle();
  ids.clear();
  for (const Material& m : window->State().TheModel.Materials) ids.push_back(m.TextureId);
  EXPECT_EQ(ids, (std::vector<int16_t>{1, 2, 3}));
}

}  // namespace
}  // namespace kav::test
