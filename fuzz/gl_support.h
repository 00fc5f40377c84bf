#pragma once
// An OpenGL context without any X server (Mesa's surfaceless EGL platform), and the window's
// texture loading into it, for the targets that load bitmaps and draw.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "model/textures.h"
#include "offscreen/offscreen_context.h"
#include "viewport/texture_table.h"

namespace kav::fuzz {

inline constexpr int32_t ContextWidth = 64, ContextHeight = 48;

// Makes the context current once per process (the same kind of context render draws into);
// false when there is no EGL to be had.
inline bool MakeGLContext() {
  static const std::unique_ptr<OffscreenContext> context = [] {
    std::string error;
    return OffscreenContext::Create(ContextWidth, ContextHeight, error);
  }();
  return context != nullptr;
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
