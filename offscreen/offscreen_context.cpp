#include "offscreen/offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstdio>

namespace kav {
namespace {

std::string EglFailure(const char* step) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
  return std::string(step) + " failed (EGL error " + code + ")";
}

EGLDisplay SurfacelessDisplay() {
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) return EGL_NO_DISPLAY;
  return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int32_t width, int32_t height,
                                                           std::string& error) {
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
  c->display_ = display;
  if (!eglBindAPI(EGL_OPENGL_API)) {
    error = EglFailure("eglBindAPI");
    return nullptr;
  }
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
  if (!eglChooseConfig(display, configAttributes, &config, 1, &found) || found < 1) {
    error =
        found < 1 ? "No EGL configuration with RGBA 8 and depth 24" : EglFailure("eglChooseConfig");
    return nullptr;
  }
  const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  c->surface_ = eglCreatePbufferSurface(display, config, surfaceAttributes);
  if (c->surface_ == EGL_NO_SURFACE) {
    error = EglFailure("eglCreatePbufferSurface");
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
  if (!eglMakeCurrent(display, c->surface_, c->surface_, c->context_)) {
    error = EglFailure("eglMakeCurrent");
    return nullptr;
  }
  return c;
}

OffscreenContext::~OffscreenContext() {
  if (!display_) return;
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_) eglDestroyContext(display_, context_);
  if (surface_) eglDestroySurface(display_, surface_);
  eglTerminate(display_);
}

std::vector<uint8_t> OffscreenContext::ReadPixels() const {
  std::vector<uint8_t> rgba(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  glFinish();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // The frame's alpha is whatever blending left (the clear colour has none); the window shows
  // the picture opaque, and so does the file.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return rgba;
}

}  // namespace kav
