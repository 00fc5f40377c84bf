/*
 * Sets up an OpenGL 2.1 compatibility context with an offscreen framebuffer and copies its pixels
 * to memory for tests to inspect.
 */
#include "tests/gl/gl_harness.h"

#include <QSurfaceFormat>

namespace kav::test {

GLHarness::GLHarness(int width, int height) : width_(width), height_(height) {
  QSurfaceFormat format;
  format.setVersion(2, 1);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setDepthBufferSize(24);
  context_.setFormat(format);
  surface_.setFormat(format);
  surface_.create();
  // The framebuffer object needs a current context; on failure valid_ stays false.
  if (!context_.create() || !context_.makeCurrent(&surface_)) return;
  fbo_ = std::make_unique<QOpenGLFramebufferObject>(width, height,
                                                    QOpenGLFramebufferObject::CombinedDepthStencil);
  // The framebuffer stays bound, so later drawing and ReadBack both use it.
  valid_ = fbo_->isValid() && fbo_->bind();
}

void GLHarness::ReadBack() {
  pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
}

Rgb GLHarness::Pixel(int x, int yFromTop) {
  // GL stores the bottom row first: at height 150, yFromTop 0 reads row 149.
  size_t i = (static_cast<size_t>(height_ - 1 - yFromTop) * width_ + x) * 4;
  return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
}

}  // namespace kav::test
