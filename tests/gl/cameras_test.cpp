/*
 * Tests the cameras, their label images and the strings read from GL. For the view matrices it
 * builds the expected result with its own double precision helpers and compares that with what
 * SetupView left in GL, so the helpers must keep GL's element order and sign conventions. Zoom,
 * Pan and Rotate are checked on a ViewState alone, without a context. Tests that call GL create a
 * GLHarness first and stop if it is not valid.
 */
#include "viewport/cameras.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "tests/gl/gl_harness.h"
#include "viewport/camera_labels.h"
#include "viewport/gl_info.h"

namespace kav {
namespace {

using Mat = std::array<double, 16>;  // column-major, as GL keeps it

Mat Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// Returns a x b for column vectors, so b acts first on a point. The element at a given row and
// column c sits at c * 4 + row, and r must start at zero because the products are summed into it.
Mat Mul(const Mat& a, const Mat& b) {
  Mat r{};
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row)
      for (int k = 0; k < 4; ++k) r[c * 4 + row] += a[k * 4 + row] * b[c * 4 + k];
  return r;
}

// The shift fills the fourth column, which is elements 12 to 14 in column-major order.
Mat Translation(double x, double y, double z) {
  Mat m = Identity();
  m[12] = x;
  m[13] = y;
  m[14] = z;
  return m;
}

// Written column by column, so the listing looks transposed: +s belongs to the second column and
// -s to the third. At 90 degrees +y turns to +z.
Mat RotationX(double degrees) {
  double a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
  return {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};
}

// The signs of s are opposite to those in RotationX, as a right-handed turn about Y requires: at
// 90 degrees +z turns to +x, and +x to -z.
Mat RotationY(double degrees) {
  double a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
  return {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
}

// fovy is the full vertical angle in degrees; dividing by 360 halves it and converts it to radians
// in one step. For 45 degrees t is 1 / tan(22.5 degrees), about 2.414. The -1 at element 11 makes
// w equal to -z, which gives the perspective divide.
Mat Perspective(double fovy, double aspect, double n, double f) {
  double t = 1 / std::tan(fovy * M_PI / 360);
  return {t / aspect,          0, 0, 0, 0, t, 0, 0, 0, 0, (f + n) / (n - f), -1, 0, 0,
          2 * f * n / (n - f), 0};
}

// The same matrix as glOrtho. A negative near plane is valid here, unlike in Perspective: with
// -200 and 200 the depth scale is -2 / 400 and the depth offset is 0.
Mat Orthographic(double l, double r, double b, double t, double n, double f) {
  return {2 / (r - l),
          0,
          0,
          0,
          0,
          2 / (t - b),
          0,
          0,
          0,
          0,
          -2 / (f - n),
          0,
          -(r + l) / (r - l),
          -(t + b) / (t - b),
          -(f + n) / (f - n),
          1};
}

Mat Read(GLenum which) {
  GLfloat m[16];
  glGetFloatv(which, m);
  Mat r;
  for (int i = 0; i < 16; ++i) r[i] = m[i];
  return r;
}

// GL hands back single precision values while the expected ones are doubles, so exact equality
// would fail on rounding alone.
void ExpectNear(const Mat& actual, const Mat& expected) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4) << "element " << i;
}

TEST(Cameras, DefaultsFollowTheCameraTable) {
  List1<Camera> c = DefaultCameras();
  ASSERT_EQ(c.Count(), 8);
  const float expected[8][6] = {
      // FieldOfView, NearClip, FarClip, AngleX, AngleY, Distance
      {45, 0.1f, 500, 10, -200, -2}, {0, -200, 200, 10, -200, 1}, {0, -200, 200, 0, 180, 1},
      {0, -100, 100, 0, 0, 1},       {0, -200, 200, 0, 90, 1},    {0, -200, 200, 0, -90, 1},
      {0, -200, 200, 90, 0, 1},      {0, -200, 200, -90, 0, 1},
  };
  for (int i = 1; i <= 8; ++i) {
    SCOPED_TRACE(i);
    // The camera list counts from 1 and the table from 0. The last column has two uses: a shift
    // along Z for camera 1, hence negative, and half the view height for the others.
    const float* e = expected[i - 1];
    EXPECT_EQ(c[i].FieldOfView, e[0]);
    EXPECT_EQ(c[i].NearClip, e[1]);
    EXPECT_EQ(c[i].FarClip, e[2]);
    EXPECT_EQ(c[i].AngleX, e[3]);
    EXPECT_EQ(c[i].AngleY, e[4]);
    EXPECT_EQ(c[i].Distance, e[5]);
    EXPECT_EQ(c[i].PanX, 0);
    EXPECT_EQ(c[i].PanY, 0);
    EXPECT_EQ(c[i].AngleZ, 0);
  }
}

// The model is turned about Y, then about X, then shifted; camera 1 alone looks through a
// perspective and is shifted along Z by its distance.
TEST(Cameras, SetupViewLoadsTheMatricesOfTheCurrentCamera) {
  test::GLHarness gl(64, 48);
  ASSERT_TRUE(gl.Valid());
  // Deliberately different from the harness's 64 / 48, so the projection has to use the aspect
  // passed in rather than the window's.
  const float aspect = 1.6f;
  for (int16_t camera = 1; camera <= CameraCount; ++camera) {
    for (bool moved : {false, true}) {
      SCOPED_TRACE(std::to_string(camera) + (moved ? " moved" : " at start"));
      ViewState view;
      view.Cameras = DefaultCameras();
      view.CurrentCamera = camera;
      Camera& c = view.Cameras[camera];
      // The defaults have no pan and often a zero angle, which would hide a missing shift or
      // swapped rotations. After these changes every camera has both pans and both angles nonzero.
      if (moved) {
        c.PanX = 0.25f;
        c.PanY = -0.75f;
        c.AngleX += 33;
        c.AngleY -= 12;
        c.Distance = camera == 1 ? -3.5f : 2.5f;
      }
      SetupView(view, aspect);
      GLint mode;
      glGetIntegerv(GL_MATRIX_MODE, &mode);
      // The modelview stack must be left selected, or transforms issued after SetupView would land
      // on the projection.
      EXPECT_EQ(mode, GL_MODELVIEW);
      double d = c.Distance;
      // An orthographic distance of 2.5 shows -2.5 to 2.5 vertically and, at aspect 1.6, -4 to 4
      // horizontally.
      Mat projection = camera == 1
                           ? Perspective(c.FieldOfView, aspect, c.NearClip, c.FarClip)
                           : Orthographic(-aspect * d, aspect * d, -d, d, c.NearClip, c.FarClip);
      ExpectNear(Read(GL_PROJECTION_MATRIX), projection);
      Mat modelview =
          Mul(Mul(Translation(c.PanX, c.PanY, camera == 1 ? d : 0), RotationX(c.AngleX)),
              RotationY(c.AngleY));
      ExpectNear(Read(GL_MODELVIEW_MATRIX), modelview);
    }
  }
}

TEST(Cameras, SetupViewWithoutACameraLeavesTheMatrices) {
  test::GLHarness gl(64, 48);
  ASSERT_TRUE(gl.Valid());
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // A recognisable matrix is loaded beforehand. CurrentCamera keeps its initial value, and the
  // shift survives only if SetupView returns without loading anything.
  glTranslatef(1, 2, 3);
  ViewState view;
  view.Cameras = DefaultCameras();
  SetupView(view, 1);
  ExpectNear(Read(GL_MODELVIEW_MATRIX), Translation(1, 2, 3));
}

TEST(Cameras, ZoomPanAndRotateMoveOnlyTheCurrentCamera) {
  struct Case {
    int16_t camera;
    const char* move;
    // Arguments of the move. Zoom subtracts a from camera 1's distance (-2 - 0.5 = -2.5) but adds
    // it to an orthographic one (1 + 4 = 5), where the result stops at 0.001 instead of reaching
    // zero or below. Pan flips the sign of b. Rotate adds a fifth of a to AngleX and a fifth of b
    // to AngleY: 10 + 10 / 5 = 12.
    float a, b;
    float panX, panY, distance, angleX, angleY;
  };
  // Starting values: perspective distance -2, orthographic 1 (set to 2 where noted).
  const Case cases[] = {
      {1, "zoom", 0.5f, 0, 0, 0, -2.5f, 10, -200},
      {1, "zoom", -3, 0, 0, 0, 1, 10, -200},  // through the eye, no limit
      {3, "zoom", -5, 0, 0, 0, 0.001f, 0, 180},
      {3, "zoom", 4, 0, 0, 0, 5, 0, 180},
      {2, "pan2", 500, 0, 2, 0, 2, 10, -200},  // distance 2: a 500 pixel drag adds 2
      {1, "pan", 100, 50, 0.1f, -0.05f, -2, 10, -200},
      {1, "rotate", 10, -25, 0, 0, -2, 12, -205},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.camera) + " " + c.move);
    ViewState view;
    view.Cameras = DefaultCameras();
    view.CurrentCamera = c.camera;
    std::string move = c.move;
    if (move == "zoom") Zoom(view, c.a);
    if (move == "pan2") {
      // Must be set before Pan, because the expected shift of 2 for 500 pixels holds at this
      // distance.
      view.Cameras[c.camera].Distance = 2;
      Pan(view, c.a, c.b);
    }
    if (move == "pan") Pan(view, c.a, c.b);
    if (move == "rotate") Rotate(view, c.a, c.b);
    const Camera& cam = view.Cameras[c.camera];
    EXPECT_FLOAT_EQ(cam.PanX, c.panX);
    EXPECT_FLOAT_EQ(cam.PanY, c.panY);
    EXPECT_FLOAT_EQ(cam.Distance, c.distance);
    EXPECT_FLOAT_EQ(cam.AngleX, c.angleX);
    EXPECT_FLOAT_EQ(cam.AngleY, c.angleY);
    for (int16_t other = 1; other <= CameraCount; ++other) {
      if (other != c.camera) {
        EXPECT_EQ(view.Cameras[other], DefaultCameras()[other]);
      }
    }
  }
}

TEST(Cameras, WheelDeltasBecomeWholeNotchesHalvesToEven) {
  // One notch is 120 units. The halves tell the rounding rules apart: 60 is 0.5 and gives 0, 180
  // is 1.5 and gives 2, 300 is 2.5 and gives 2, where rounding away from zero would give 1 and 3.
  const std::pair<int, int> cases[] = {{120, 1}, {-120, -1}, {240, 2}, {60, 0},
                                       {-60, 0}, {180, 2},   {300, 2}, {0, 0}};
  for (auto [delta, notches] : cases) EXPECT_EQ(WheelNotches(delta), notches) << delta;
}

TEST(CameraLabels, EightDistinctWordsEachInsideItsCell) {
  std::vector<uint8_t> labels = BuildCameraLabels();
  // Fatal on failure, since the loop below reads the buffer through raw pointers.
  ASSERT_EQ(labels.size(), 10240u);
  for (int k = 0; k < LabelCount; ++k) {
    SCOPED_TRACE(std::string(LabelWord(k)));
    const uint8_t* image = labels.data() + k * LabelBytes;
    int lit = 0, rightmost = -1, columns = 0;
    // Scans column by column, so that a column with several lit pixels counts once in columns
    // while lit counts each pixel.
    for (int x = 0; x < LabelWidth; ++x) {
      bool any = false;
      for (int y = 0; y < LabelHeight; ++y) {
        uint8_t v = image[y * LabelWidth + x];
        ASSERT_TRUE(v == 0 || v == 255);
        if (v) {
          any = true;
          ++lit;
        }
      }
      if (any) {
        rightmost = x;
        ++columns;
      }
    }
    EXPECT_GT(lit, 10 * static_cast<int>(LabelWord(k).size()));
    // Leaves at least the last two columns blank, so a word that fills or overruns its cell is
    // noticed.
    EXPECT_LT(rightmost, LabelWidth - 2);
    // Every letter has a glyph: each adds at least one lit column.
    EXPECT_GE(columns, static_cast<int>(LabelWord(k).size()));
    // Compares with the earlier labels only, which covers each pair once.
    for (int j = 0; j < k; ++j)
      EXPECT_FALSE(std::equal(image, image + LabelBytes, labels.data() + j * LabelBytes));
  }
  EXPECT_EQ(LabelWord(0), "Bottom");
  EXPECT_EQ(LabelWord(6), "Ortho");
  EXPECT_EQ(LabelWord(7), "Perspective");
}

TEST(GLInfoStrings, ExtensionsAreCutAtEveryBlankDroppingTheLastPiece) {
  using V = std::vector<std::string>;
  // A piece counts only when a blank closes it, so GL_c is kept here and lost in the next line.
  // Two blanks in a row close an empty piece, which stays in the list.
  EXPECT_EQ(SplitExtensions("GL_a GL_b GL_c "), (V{"GL_a", "GL_b", "GL_c"}));
  EXPECT_EQ(SplitExtensions("GL_a GL_b GL_c"), (V{"GL_a", "GL_b"}));
  EXPECT_EQ(SplitExtensions("GL_a  GL_b "), (V{"GL_a", "", "GL_b"}));
  EXPECT_EQ(SplitExtensions(""), V{});
}

TEST(GLInfoStrings, ReadFromTheCurrentContext) {
  test::GLHarness gl(16, 16);
  ASSERT_TRUE(gl.Valid());
  GLInfo info = ReadGLInfo();
  EXPECT_EQ(info.Vendor, reinterpret_cast<const char*>(glGetString(GL_VENDOR)));
  EXPECT_NE(info.Version.find("Compatibility"), std::string::npos) << info.Version;
  // Without this, an empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(info.Extensions.empty());
  for (const std::string& e : info.Extensions) EXPECT_EQ(e.rfind("GL_", 0), 0u) << e;
}

}  // namespace
}  // namespace kav
