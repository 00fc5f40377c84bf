#include "model/textures.h"

#include "model/strings.h"
#include "platform/files.h"

namespace kav {

std::string FindMapFile(const std::string& mapPath, const std::string& folder, Reporter& report) {
  if (mapPath.empty()) return {};
  std::string found = LocateFile(mapPath);
  if (found.empty()) found = LocateFile(folder + FileTitle(mapPath));
  if (found.empty()) report.LogLine("Texture \"" + mapPath + "\" not found.");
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
    material.TextureId = colorFile.empty() ? 0 : textures.LoadTexture(colorFile, opacityFile);
    report.SetProgress(i);
  }
  report.EndProgress();
  report.SetStatus("toolhelp", "Ready...");
}

}  // namespace kav
