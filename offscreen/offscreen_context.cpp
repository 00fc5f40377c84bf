/*
 * Sets up an OpenGL context without any window and reads back what was drawn in it. Create goes
 * through the EGL steps in their required order, makes the context current and then has
 * MakeFramebuffer build and bind the drawing target. Drawing by the caller follows, and ReadPixels
 * fetches the result from that same bound target. Each handle is stored in the object as soon as
 * it is valid, so the destructor can undo a setup that stopped halfway.
 */
#include "offscreen/offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>

namespace kav {
namespace {

// eglGetError reports on the most recent EGL call and resets the code, so this must run directly
// after the failed step, before any other EGL call.
std::string EglFailure(const char* step) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
  return std::string(step) + " failed (EGL error " + code + ")";
}

// The function belongs to an EGL extension and is looked up at run time; when the lookup gives
// null, the caller sees the same result as for a missing display.
EGLDisplay SurfacelessDisplay() {
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) return EGL_NO_DISPLAY;
  return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int32_t width, int32_t height,
                                                           std::string& error) {
  // The constructor is private, which rules out make_unique. Owning the object from the start
  // means each early return below runs the destructor on whatever exists by then.
  std::unique_ptr<OffscreenContext> c(new OffscreenContext());
  c->width_ = width;
  c->height_ = height;
  EGLDisplay display = SurfacelessDisplay();
  if (display == EGL_NO_DISPLAY) {
    error = "No surfaceless EGL display (Mesa's EGL is needed)";
    return nullptr;
  }
  if (!eglInitialize(display, nullptr, nullptr)) {
    error = EglFailure("eglInitialize");
    return nullptr;
  }
  // Stored only after initialisation succeeded, because the destructor takes a non-null display as
  // one it has to terminate.
  c->display_ = display;
  if (!eglBindAPI(EGL_OPENGL_API)) {
    error = EglFailure("eglBindAPI");
    return nullptr;
  }
  // Pairs of name and value, ended by EGL_NONE. No pbuffer is ever created; naming that bit
  // replaces EGL's default demand for window support, which a platform without windows cannot be
  // expected to meet. The sizes are minimums.
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT,
                                     EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_BIT,
                                     EGL_RED_SIZE,
                                     8,
                                     EGL_GREEN_SIZE,
                                     8,
                                     EGL_BLUE_SIZE,
                                     8,
                                     EGL_ALPHA_SIZE,
                                     8,
                                     EGL_DEPTH_SIZE,
                                     24,
                                     EGL_NONE};
  EGLConfig config;
  EGLint found = 0;
  // EGL may report success with zero matches, so the count is tested as well.
  if (!eglChooseConfig(display, configAttributes, &config, 1, &found) || found < 1) {
    error =
        found < 1 ? "No EGL configuration with RGBA 8 and depth 24" : EglFailure("eglChooseConfig");
    return nullptr;
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                      2,
                                      EGL_CONTEXT_MINOR_VERSION,
                                      1,
                                      EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                      EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                      EGL_NONE};
  c->context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (c->context_ == EGL_NO_CONTEXT) {
    error = EglFailure("eglCreateContext");
    return nullptr;
  }
  // The context is bound with no surface, so it has no default framebuffer to draw into until
  // MakeFramebuffer supplies one.
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, c->context_)) {
    error = EglFailure("eglMakeCurrent");
    return nullptr;
  }
  // Has to follow eglMakeCurrent, since the GL calls inside act on the current context.
  if (!c->MakeFramebuffer(error)) return nullptr;
  return c;
}

// The picture goes into a framebuffer object, as the window's view draws into one: the
// rasteriser breaks ties at pixel edges one way for framebuffer objects and the other way for
// window-system surfaces, so only an object gives the window's very pixels.
bool OffscreenContext::MakeFramebuffer(std::string& error) {
  auto genFramebuffers =
      reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(eglGetProcAddress("glGenFramebuffers"));
  auto bindFramebuffer =
      reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(eglGetProcAddress("glBindFramebuffer"));
  auto genRenderbuffers =
      reinterpret_cast<PFNGLGENRENDERBUFFERSPROC>(eglGetProcAddress("glGenRenderbuffers"));
  auto bindRenderbuffer =
      reinterpret_cast<PFNGLBINDRENDERBUFFERPROC>(eglGetProcAddress("glBindRenderbuffer"));
  auto renderbufferStorage =
      reinterpret_cast<PFNGLRENDERBUFFERSTORAGEPROC>(eglGetProcAddress("glRenderbufferStorage"));
  auto framebufferRenderbuffer = reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFERPROC>(
      eglGetProcAddress("glFramebufferRenderbuffer"));
  auto checkFramebufferStatus = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(
      eglGetProcAddress("glCheckFramebufferStatus"));
  // All seven entry points are tested before the first is called, so a missing one gives an error
  // text instead of a call through null.
  if (!genFramebuffers || !bindFramebuffer || !genRenderbuffers || !bindRenderbuffer ||
      !renderbufferStorage || !framebufferRenderbuffer || !checkFramebufferStatus) {
    error = "The GL context offers no framebuffer objects";
    return false;
  }
  GLuint framebuffer = 0, renderbuffers[2] = {0, 0};
  genFramebuffers(1, &framebuffer);
  // The binding is left in place on return: later drawing lands in this object, and ReadPixels
  // reads from it.
  bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  genRenderbuffers(2, renderbuffers);
  bindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
  renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
  bindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
  // Depth and stencil share one renderbuffer, 24 and 8 bits, attached at the combined attachment
  // point.
  renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
  framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                          renderbuffers[1]);
  // Completeness can be judged only after both attachments are made; a size the driver cannot
  // provide also ends up here.
  if (checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "The framebuffer object of " + std::to_string(width_) + " x " +
            std::to_string(height_) + " pixels is not complete";
    return false;
  }
  return true;
}

OffscreenContext::~OffscreenContext() {
  // A null display means initialisation never succeeded, and then no context can exist either.
  if (!display_) return;
  // The framebuffer object and its storage go with the context.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  // The context was released above first, because EGL puts off destroying one that is still
  // current. It is null when setup stopped before or at its creation.
  if (context_) eglDestroyContext(display_, context_);
  eglTerminate(display_);
}

std::vector<uint8_t> OffscreenContext::ReadPixels() const {
  // Four bytes per pixel, so 640 x 480 needs 1228800. Widening to size_t before multiplying keeps
  // large pictures from overflowing 32 bits.
  std::vector<uint8_t> rgba(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  glFinish();
  // Rows are packed without padding whatever alignment was set earlier, which the buffer size
  // above relies on. This context must be current and its framebuffer bound.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // The frame's alpha is whatever blending left (the clear colour has none); the window shows
  // the picture opaque, and so does the file.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return rgba;
}

}  // namespace kav
