#pragma once
// The texture pass of loading: finds each material's bitmaps and hands them to a TextureLoader.
#include <cstdint>
#include <string>
#include <vector>

#include "model/model.h"
#include "platform/reporter.h"

namespace kav {

// Turns a colour map (and an optional opacity map) into a texture id of the texture table.
// The window uploads bitmaps to OpenGL; a loader without a display returns 0 for every map.
class TextureLoader {
 public:
  virtual ~TextureLoader() = default;
  // Returns the new id, or 0 when the bitmap could not be used (the loader reports why).
  virtual int16_t LoadTexture(const std::string& colorMapFile,
                              const std::string& opacityMapFile) = 0;
  virtual void ClearTextures() = 0;
};

class NoTextures : public TextureLoader {
 public:
  int16_t LoadTexture(const std::string&, const std::string&) override { return 0; }
  void ClearTextures() override {}
};

// Where a model file in `folder` finds a map: the path as written, else the map's file title in
// the folder; empty when neither exists.
std::string LocateMapFile(const std::string& mapPath, const std::string& folder);

// Where a model file in `folder` finds a map whatever folder the program runs in: a relative
// path as written from `folder`, an absolute one as written, else the file title in `folder`.
std::string LocateMapFileFrom(const std::string& mapPath, const std::string& folder);

// The colour, opacity and bump map paths of the model (each once, in material order) that a
// model file in `folder` does not find (as LocateMapFileFrom looks).
std::vector<std::string> UnreachedMapFiles(const Model& model, const std::string& folder);

// Resolves a map path as written, else in `folder` by its file title; logs and returns empty
// when neither exists.
std::string FindMapFile(const std::string& mapPath, const std::string& folder, Reporter& report);

// Runs the texture pass over all materials; bitmaps not found as written are looked for in the
// folder of modelPath.
void LoadTextures(Model& model, const std::string& modelPath, Reporter& report,
                  TextureLoader& textures);

}  // namespace kav
