#pragma once
// The window's texture loader: the texture pass of loading hands it each material's bitmaps,
// and it uploads them into the view's GL context, made current around every call.
#include <functional>

#include "model/textures.h"
#include "platform/reporter.h"
#include "platform/ui.h"
#include "viewport/texture_table.h"

namespace kav {

class GLTextureLoader : public TextureLoader {
 public:
  // beginGL makes the view's context current and says whether there is one; endGL releases it.
  GLTextureLoader(Reporter& report, Ui& ui, std::function<bool()> beginGL,
                  std::function<void()> endGL);

  int16_t LoadTexture(const std::string& colorMapFile, const std::string& opacityMapFile) override;
  void ClearTextures() override;

  const TextureTable& Table() const { return table_; }

 private:
  Reporter& report_;
  Ui& ui_;
  std::function<bool()> beginGL_;
  std::function<void()> endGL_;
  TextureTable table_;
};

}  // namespace kav
