/*
 * Draws frames into a 200 x 150 offscreen framebuffer and checks the pixels that come back. A test
 * builds a Frame, asserts that its context is valid, changes the view or edit state, calls Render
 * and then reads pixels, which stay those of the last Render until the next one. The scenes pass
 * false for an open file, so what shows is background, grid, camera label or select rectangle,
 * never a model. The last test uses GLHarness directly, because it needs a viewport that InitGL
 * has not touched yet.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/gl/gl_harness.h"
#include "viewport/camera_labels.h"
#include "viewport/cameras.h"
#include "viewport/gl_frame.h"

namespace kav {
namespace {

using test::GLHarness;
using test::Rgb;

constexpr int kW = 200, kH = 150;

// The background is half intensity, 127.5 of 255, which may be stored as 127 or 128, hence the
// tolerance of 1.
bool IsGrey(Rgb p) {
  return std::abs(p.r - 128) <= 1 && std::abs(p.g - 128) <= 1 && std::abs(p.b - 128) <= 1;
}
bool IsWhite(Rgb p) { return p.r == 255 && p.g == 255 && p.b == 255; }

struct Frame {
  // Declared first so that the context is current before the viewport is set up and outlives the
  // other members on destruction.
  GLHarness gl{kW, kH};
  GLViewport viewport;
  ViewState view;
  Model model;
  EditState edit;

  Frame() {
    // A constructor cannot fail a test, so it stops before any GL call and each test asserts
    // gl.Valid() itself.
    if (!gl.Valid()) return;
    InitGL(viewport);
    ResizeViewport(viewport, kW, kH);
    view.Cameras = DefaultCameras();
  }
  void Render() {
    RenderFrame(viewport, view, FrameScene{model, edit, false});
    gl.ReadBack();
  }
  // The darkest red value in columns x0..x1 of one row.
  int DarkestInRow(int yFromTop, int x0, int x1) {
    int darkest = 255;
    // Scanning a few columns finds a thin line even if rasterisation puts it a pixel to either
    // side.
    for (int x = x0; x <= x1; ++x) darkest = std::min(darkest, gl.Pixel(x, yFromTop).r);
    return darkest;
  }
};

TEST(Frame, WithoutGridOrCameraTheWholeViewIsTheGreyBackground) {
  Frame f;
  ASSERT_TRUE(f.gl.Valid());
  f.view.ViewGrid = false;
  f.view.CurrentCamera = 0;
  f.Render();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_TRUE(IsGrey(f.gl.Pixel(x, y))) << x << "," << y;
}

// The label of every camera stands 5 pixels from the left, its bottom row 21 pixels below the
// top edge, white where its image is white; the rest of the view stays grey.
TEST(Frame, EveryCameraShowsItsOwnLabelInTheTopLeftCorner) {
  // One Frame serves all cameras, so a label left over from the previous camera would fail the
  // grey check.
  Frame f;
  ASSERT_TRUE(f.gl.Valid());
  f.view.ViewGrid = false;
  std::vector<uint8_t> labels = BuildCameraLabels();
  for (int16_t camera = 1; camera <= CameraCount; ++camera) {
    SCOPED_TRACE(camera);
    f.view.CurrentCamera = camera;
    f.Render();
    // The images are stored last camera first: camera 1 uses index LabelCount - 1.
    const uint8_t* image = labels.data() + (LabelCount - camera) * LabelBytes;
    int whites = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        Rgb p = f.gl.Pixel(x, y);
        bool inLabel = x >= 5 && x < 5 + LabelWidth && y >= 5 && y <= 20;
        // Image rows run from bottom to top: view row 20 reads image row 0 and view row 5 reads
        // image row 15.
        bool lit = inLabel && image[(20 - y) * LabelWidth + (x - 5)] == 255;
        ASSERT_TRUE(lit ? IsWhite(p) : IsGrey(p)) << x << "," << y;
        whites += lit;
      }
    }
    // Guards against an image without white pixels, for which the loop above would pass on a plain
    // grey view.
    EXPECT_GT(whites, 20);
  }
}

// Seen from the Top camera with a half-height of 5 units the grid lines stand 15 pixels apart
// around the centre of the 200 x 150 view.
TEST(Frame, GridCentreLinesAreOpaqueAndTheOthersTranslucentAtTheSkinScale) {
  struct Case {
    float skinScale;
    int linePixels;  // distance of the first line beside the centre line
  };
  for (Case c : {Case{1.0f, 15}, Case{2.0f, 30}}) {
    SCOPED_TRACE(c.skinScale);
    Frame f;
    ASSERT_TRUE(f.gl.Valid());
    f.view.OptionLineAA = false;
    f.view.CurrentCamera = CameraTop;
    f.view.Cameras[CameraTop].Distance = 5;
    f.edit.SkinScale = c.skinScale;
    f.Render();
    // Row 82 lies between the horizontal lines at 75 and 90, so only vertical lines can darken it.
    int row = 75 + 7;  // between two horizontal lines
    EXPECT_EQ(f.DarkestInRow(row, 98, 102), 0) << "centre line opaque black";
    int side = f.DarkestInRow(row, 98 + c.linePixels, 102 + c.linePixels);
    // Black at alpha 63 over grey 128 leaves 128 * 192 / 255, about 96.
    EXPECT_NEAR(side, 128 * (255 - 63) / 255, 2) << "other lines black at alpha 63";
    EXPECT_TRUE(IsGrey(f.gl.Pixel(100 + c.linePixels / 2, row))) << "between the lines";
    // The centre row is the other centre line.
    int darkestColumn = 255;
    // Column 107 lies between the vertical lines at 100 and 115, so black here comes from the
    // horizontal centre line.
    for (int y = 73; y <= 77; ++y) darkestColumn = std::min(darkestColumn, f.gl.Pixel(107, y).r);
    EXPECT_EQ(darkestColumn, 0);
  }
}

TEST(Frame, SmoothedCentreLinesStayDarkerThanTheOthers) {
  Frame f;
  ASSERT_TRUE(f.gl.Valid());
  f.view.CurrentCamera = CameraTop;
  f.view.Cameras[CameraTop].Distance = 5;
  f.Render();
  // Smoothing spreads a line over neighbouring pixels, so the test compares the two lines, with a
  // margin of 30, instead of expecting exact values.
  EXPECT_LT(f.DarkestInRow(82, 98, 102), f.DarkestInRow(82, 113, 117) - 30);
}

TEST(Frame, TheGridTurnsToFaceTheAxisCameras) {
  for (int16_t camera : {CameraFront, CameraBack, CameraLeft, CameraRight, CameraTop}) {
    SCOPED_TRACE(camera);
    Frame f;
    ASSERT_TRUE(f.gl.Valid());
    f.view.OptionLineAA = false;
    f.view.CurrentCamera = camera;
    f.view.Cameras[camera].Distance = 5;
    f.Render();
    // A grid lying flat would be seen edge-on from the front and leave row 82 grey; black here
    // shows that its centre line runs up the view.
    EXPECT_EQ(f.DarkestInRow(82, 98, 102), 0);
  }
}

TEST(Frame, SelectRectangleShowsOnlyForALeftSelectDragOfMoreThanFourPixels) {
  struct Case {
    const char* name;
    int32_t button;
    int16_t tool;
    float dx, dy;
    bool shown;
  };
  // Both sides must exceed 4 pixels in absolute value, so 5 x 5 shows while 100 x -4 does not.
  const Case cases[] = {
      {"5 x 5", 1, ToolSelect, 5, 5, true},
      {"100 x 70", 1, ToolSelect, 100, 70, true},
      {"4 wide", 1, ToolSelect, 4, 70, false},
      {"4 high", 1, ToolSelect, 100, -4, false},
      {"pan tool", 1, ToolPan, 100, 70, false},
      {"middle button", 4, ToolSelect, 100, 70, false},
      {"upwards left", 1, ToolSelect, -15, -20, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frame f;
    ASSERT_TRUE(f.gl.Valid());
    f.view.ViewGrid = false;
    // Camera 0 has no label, so every white pixel counted below belongs to the outline.
    f.view.CurrentCamera = 0;
    f.view.HeldButton = c.button;
    f.view.ToolMode = c.tool;
    f.view.PressX = 60;
    f.view.PressY = 60;
    f.view.MouseX = 60 + c.dx;
    f.view.MouseY = 60 + c.dy;
    f.Render();
    int whites = 0, insideWhites = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        if (!IsWhite(f.gl.Pixel(x, y))) continue;
        ++whites;
        float x0 = std::min(60.f, 60 + c.dx), x1 = std::max(60.f, 60 + c.dx);
        float y0 = std::min(60.f, 60 + c.dy), y1 = std::max(60.f, 60 + c.dy);
        // The margins leave out the outline itself: for 5 x 5 from 60 to 65 only pixel 62, 62
        // counts as inside.
        if (x > x0 + 1 && x < x1 - 2 && y > y0 + 1 && y < y1 - 2) ++insideWhites;
      }
    }
    if (!c.shown) {
      EXPECT_EQ(whites, 0);
      continue;
    }
    // A stippled outline: about every other pixel of the perimeter, nothing inside.
    float perimeter = 2 * (std::abs(c.dx) + std::abs(c.dy));
    // For 100 x 70 the perimeter is 340, so 120 to 254 white pixels pass.
    EXPECT_GT(whites, perimeter * 0.35);
    EXPECT_LT(whites, perimeter * 0.75);
    EXPECT_EQ(insideWhites, 0);
  }
}

TEST(Frame, NothingIsDrawnBeforeInitAndResizeKeepsAtLeastOnePixel) {
  GLHarness gl(kW, kH);
  ASSERT_TRUE(gl.Valid());
  // Red differs from the grey background and the white label, so a red pixel afterwards proves
  // that RenderFrame drew nothing.
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  GLViewport viewport;
  ViewState view;
  view.Cameras = DefaultCameras();
  view.CurrentCamera = 1;
  Model model;
  EditState edit;
  ResizeViewport(viewport, 50, 50);
  RenderFrame(viewport, view, FrameScene{model, edit, false});
  gl.ReadBack();
  EXPECT_EQ(gl.Pixel(100, 75).r, 255);
  EXPECT_EQ(gl.Pixel(100, 75).g, 0);
  // The resize to 50 x 50 came before InitGL and left the width at 1.
  EXPECT_EQ(viewport.ViewportWidth, 1);

  InitGL(viewport);
  // Raising a zero size to 1 x 1 also keeps the aspect ratio finite.
  ResizeViewport(viewport, 0, 0);
  EXPECT_EQ(viewport.ViewportWidth, 1);
  EXPECT_EQ(viewport.ViewportHeight, 1);
  EXPECT_EQ(viewport.AspectRatio, 1.0f);
  ShutdownGL(viewport);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  RenderFrame(viewport, view, FrameScene{model, edit, false});
  gl.ReadBack();
  EXPECT_EQ(gl.Pixel(100, 75).r, 255);
  EXPECT_EQ(gl.Pixel(100, 75).g, 0);
}

}  // namespace
}  // namespace kav
