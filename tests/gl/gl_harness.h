#pragma once
// A compatibility-profile context drawing into an offscreen framebuffer of a given size.
#include <GL/gl.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <memory>
#include <vector>

namespace kav::test {

struct Rgb {
  int r, g, b;
};

class GLHarness {
 public:
  GLHarness(int width, int height);
  bool Valid() const { return valid_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The pixel at column x, row y counted from the top, as the window shows it.
  Rgb Pixel(int x, int yFromTop);
  void ReadBack();

 private:
  int width_, height_;
  bool valid_ = false;
  QOffscreenSurface surface_;
  QOpenGLContext context_;
  std::unique_ptr<QOpenGLFramebufferObject> fbo_;
  std::vector<unsigned char> pixels_;
};

}  // namespace kav::test
