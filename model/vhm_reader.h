#pragma once
// Reading a model text file into the model. Loading appends to what the model already holds.
#include <string>

#include "model/model.h"
#include "model/strings.h"
#include "model/textures.h"
#include "platform/reporter.h"
#include "platform/ui.h"

namespace kav {

// What the loader calls when it has found the skin and the shadow skin; the editing layer
// implements it (it may show a message, and it redraws the view).
class SkinSelector {
 public:
  virtual ~SkinSelector() = default;
  virtual void SelectSkinMesh(int16_t mesh) = 0;
  virtual void SelectShadowMesh(int16_t mesh) = 0;
};

struct LoadServices {
  Reporter& Report;
  Ui& Dialogs;
  TextureLoader& Textures;
  SkinSelector& Selector;
};

// Reads the file and resolves names, textures and assignments. On failure shows
// "Runtime error in LoadVHM" with the description and returns false; what was read stays.
bool LoadVHM(Model& model, const std::string& path, LoadServices services);

// The reading step alone, over bytes already in memory: appends records, throws FormatError
// (with the line number) on the failures of the format. Exposed for tests and benchmarks.
void ReadVhmText(Model& model, std::string_view text, Reporter* progress);

// The resolution passes that follow reading: shadow bones, material references, skin meshes
// and the bone of every skin vertex. Sets the status texts when report is given.
void ResolveModel(Model& model, Reporter* report = nullptr);

}  // namespace kav
