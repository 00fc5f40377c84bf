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

struct ReadSummary;

struct LoadServices {
  Reporter& Report;
  Ui& Dialogs;
  TextureLoader& Textures;
  SkinSelector& Selector;
  // A file that holds no block or ends inside one is loaded as far as it goes and then
  // reported: a log line and a message box with IncompleteFileText. Where both would end up
  // on the same stream (the command-line tool) the box is left out. When Incomplete is given
  // it receives that text (empty for a whole file).
  bool BoxForIncomplete = true;
  std::string* Incomplete = nullptr;
  // When given, receives what the file held as a whole (after a successful load).
  ReadSummary* Summary = nullptr;
};

// Reads the file and resolves names, textures and assignments. On failure shows
// "Runtime error in LoadVHM" with the description and returns false; what was read stays.
bool LoadVHM(Model& model, const std::string& path, LoadServices services);

// What a text held as a whole: how many blocks of a known keyword began, and whether the text
// ended inside a block (then the header line of that block).
struct ReadSummary {
  int32_t Blocks = 0;
  bool EndsInsideBlock = false;
  std::string OpenKeyword, OpenName;
  int32_t OpenLine = 0;
};

// The message about a file that holds no block or is cut inside one; empty for a whole file.
std::string IncompleteFileText(const ReadSummary& summary);

// The reading step alone, over bytes already in memory: appends records, throws FormatError
// (with the line number) on the failures of the format. Exposed for tests and benchmarks.
ReadSummary ReadVhmText(Model& model, std::string_view text, Reporter* progress);

// The resolution passes that follow reading: shadow bones, material references, skin meshes
// and the bone of every skin vertex. Sets the status texts when report is given.
void ResolveModel(Model& model, Reporter* report = nullptr);

}  // namespace kav
