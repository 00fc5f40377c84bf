#include "app/gl_texture_loader.h"

namespace kav {

GLTextureLoader::GLTextureLoader(Reporter& report, Ui& ui, std::function<bool()> beginGL,
                                 std::function<void()> endGL)
    : report_(report), ui_(ui), beginGL_(std::move(beginGL)), endGL_(std::move(endGL)) {}

int16_t GLTextureLoader::LoadTexture(const std::string& colorMapFile,
                                     const std::string& opacityMapFile) {
  // Without a context there is nowhere to upload to: the material draws untextured.
  if (!beginGL_()) return 0;
  int16_t id = kav::LoadTexture(table_, colorMapFile, opacityMapFile, report_, ui_);
  endGL_();
  return id;
}

void GLTextureLoader::ClearTextures() {
  // The texture objects go with the table when their context is still there.
  const bool current = beginGL_();
  kav::ClearTextures(table_, current);
  if (current) endGL_();
}

}  // namespace kav
