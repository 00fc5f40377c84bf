#pragma once
// An OpenGL context without any X server (Mesa's surfaceless EGL platform and a small pbuffer),
// and the window's texture loading into it, for the targets that load bitmaps and draw.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/textures.h"
#include "viewport/texture_table.h"

namespace kav::fuzz {

inline constexpr int32_t ContextWidth = 64, ContextHeight = 48;

// Makes the context current once per process; false when there is no EGL to be had.
inline bool MakeGLContext() {
  static const bool made = [] {
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return false;
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return false;
    eglBindAPI(EGL_OPENGL_API);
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
                                       EGL_DEPTH_SIZE,
                                       24,
                                       EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) return false;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, ContextWidth, EGL_HEIGHT, ContextHeight,
                                        EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        2,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        1,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                        EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    return surface != EGL_NO_SURFACE && context != EGL_NO_CONTEXT &&
           eglMakeCurrent(display, surface, surface, context);
  }();
  return made;
}

// Without a context the target would test nothing: say so and stop.
[[noreturn]] inline void NoGLContext() {
  std::fputs("no EGL context (Mesa's surfaceless platform is needed)\n", stderr);
  std::abort();
}

// The window's texture loader without the window: the bitmaps are read, checked, decoded and
// uploaded into the current context's table.
class GLTextures : public TextureLoader {
 public:
  GLTextures(Reporter& report, Ui& ui) : report_(report), ui_(ui) {}
  ~GLTextures() override { ClearTextures(); }
  int16_t LoadTexture(const std::string& colorMapFile, const std::string& opacityMapFile) override {
    return kav::LoadTexture(Table, colorMapFile, opacityMapFile, report_, ui_);
  }
  void ClearTextures() override { kav::ClearTextures(Table, true); }
  TextureTable Table;

 private:
  Reporter& report_;
  Ui& ui_;
};

}  // namespace kav::fuzz
