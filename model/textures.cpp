/*
 * Resolves the bitmap paths stored in materials to files on disk and sets each material's
 * TextureId. LoadTextures derives the folder from the model path, sends colour and opacity paths
 * through FindMapFile, which logs misses, and hands the results to the TextureLoader.
 * UnreachedMapFiles changes nothing and looks up relative paths from the folder instead, so the
 * two can disagree.
 */
#include "model/textures.h"

#include <algorithm>

#include "model/strings.h"
#include "platform/files.h"

namespace kav {

std::string LocateMapFile(const std::string& mapPath, const std::string& folder) {
  if (mapPath.empty()) return {};
  std::string found = LocateFile(mapPath);
  // No separator is added here, so folder must end in one, as FolderOf leaves it: "art/skin.bmp"
  // with "models/" is tried as "models/skin.bmp".
  if (found.empty()) found = LocateFile(folder + FileTitle(mapPath));
  return found;
}

std::string LocateMapFileFrom(const std::string& mapPath, const std::string& folder) {
  if (mapPath.empty()) return {};
  const bool absolute = mapPath[0] == '/' || mapPath[0] == '\\';
  std::string found = LocateFile(absolute ? mapPath : folder + mapPath);
  if (found.empty()) found = LocateFile(folder + FileTitle(mapPath));
  return found;
}

std::vector<std::string> UnreachedMapFiles(const Model& model, const std::string& folder) {
  std::vector<std::string> unreached;
  for (int32_t i = 1; i <= model.MaterialCount(); ++i) {
    const Material& m = model.Materials[i];
    for (const std::string* map : {&m.ColorMap, &m.OpacityMap, &m.BumpMap}) {
      // Only misses are remembered, so a found map shared by several materials is looked up again
      // for each.
      if (map->empty() || std::find(unreached.begin(), unreached.end(), *map) != unreached.end())
        continue;
      if (LocateMapFileFrom(*map, folder).empty()) unreached.push_back(*map);
    }
  }
  return unreached;
}

std::string FindMapFile(const std::string& mapPath, const std::string& folder, Reporter& report) {
  if (mapPath.empty()) return {};
  std::string found = LocateMapFile(mapPath, folder);
  if (found.empty())
    report.LogLine("Texture " + QuoteForMessage(mapPath, QuotedPathLimit) + " not found.");
  return found;
}

void LoadTextures(Model& model, const std::string& modelPath, Reporter& report,
                  TextureLoader& textures) {
  report.SetStatus("toolhelp", "Loading textures...");
  report.StartProgress(model.MaterialCount());
  const std::string folder = FolderOf(modelPath);
  for (int32_t i = 1; i <= model.MaterialCount(); ++i) {
    Material& material = model.Materials[i];
    std::string colorFile = FindMapFile(material.ColorMap, folder, report);
    std::string opacityFile = FindMapFile(material.OpacityMap, folder, report);
    // Without a colour file the id is 0 and the opacity map goes unused; a missing opacity file is
    // passed on as an empty path.
    material.TextureId = colorFile.empty() ? 0 : textures.LoadTexture(colorFile, opacityFile);
    report.SetProgress(i);
  }
  report.EndProgress();
  report.SetStatus("toolhelp", "Ready...");
}

}  // namespace kav
