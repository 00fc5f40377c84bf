/*
 * Turns a model into the text lines of a chosen listing, and holds the one table that ties each
 * listing to its command-line name and menu entry. A caller picks an entry from that table,
 * directly or by name, and passes its listing on to get the lines. The helpers format numbers,
 * triples and headings, so the listings share one layout. The model is only read, and the text is
 * built afresh on each call.
 */
#include "model/stats.h"

#include "model/strings.h"

namespace kav {
namespace {

// The separator is swapped in after formatting, so digits and exponent stay as NumberText gives
// them: 15000000 with ',' becomes "1,5E+07".
std::string Float(float value, char separator) {
  std::string text = NumberText(value);
  if (separator != '.')
    for (char& c : text)
      if (c == '.') c = separator;
  return text;
}

// Components come in the order they are held, not the file's: a file position (1,2,3) is held as
// (1,3,-2) and listed as "1,3,-2".
std::string Triple(const Vec3& v, char sep) {
  return Float(v.x, sep) + "," + Float(v.y, sep) + "," + Float(v.z, sep);
}

std::string Count(std::string_view title, int32_t n) {
  return std::string(title) + " (" + std::to_string(n) + "):";
}

// Takes any list with Count() whose items have a Name; an empty list still gives its heading, such
// as "Bones (0):".
template <typename List>
void Names(std::vector<std::string>& out, std::string_view title, const List& list) {
  out.push_back(Count(title, list.Count()));
  for (const auto& item : list) out.push_back(item.Name);
}

}  // namespace

const std::vector<StatsListingName>& AllStatsListings() {
  // Built on the first call and kept until the program ends, so pointers to its entries stay
  // valid. Entries that omit the last value get no separator line in the menu.
  static const std::vector<StatsListingName> all = {
      {StatsListing::Meshes, "meshes", "mnuToolsStatsMeshes", "List Meshes"},
      {StatsListing::Materials, "materials", "mnuToolsStatsMaterials", "List Materials"},
      {StatsListing::Instances, "instances", "mnuToolsStatsInstances", "List Instances"},
      {StatsListing::Bones, "bones", "mnuToolsStatsBones", "List Bones"},
      {StatsListing::MeshNames, "mesh-names", "mnuToolsStatsMeshNames", "Mesh Names", true},
      {StatsListing::MaterialNames, "material-names", "mnuToolsStatsMaterialNames",
       "Material Names"},
      {StatsListing::InstanceNames, "instance-names", "mnuToolsStatsInstanceNames",
       "Instance Names"},
      {StatsListing::BoneNames, "bone-names", "mnuToolsStatsBoneNames", "Bone Names"},
      {StatsListing::TextureFilenames, "texture-filenames", "mnuToolsStatsTextureFilenames",
       "Texture Filenames"},
  };
  return all;
}

// The match is exact, case included: "mesh-names" is found, "Mesh-Names" is not.
const StatsListingName* StatsListingNamed(std::string_view cliName) {
  for (const StatsListingName& l : AllStatsListings())
    if (l.CliName == cliName) return &l;
  return nullptr;
}

std::vector<std::string> StatsLines(const Model& model, StatsListing listing, char sep) {
  std::vector<std::string> out{""};
  switch (listing) {
    case StatsListing::MeshNames:
      Names(out, "Meshes", model.Meshes);
      break;
    case StatsListing::MaterialNames:
      Names(out, "Materials", model.Materials);
      break;
    case StatsListing::InstanceNames:
      Names(out, "Instances", model.Instances);
      break;
    case StatsListing::BoneNames:
      Names(out, "Bones", model.Bones);
      break;
    case StatsListing::TextureFilenames:
      // No count here, since the number of paths can differ from the number of materials.
      out.push_back("Texture Filenames:");
      for (const Material& m : model.Materials)
        for (const std::string* path : {&m.ColorMap, &m.OpacityMap, &m.BumpMap})
          if (!path->empty()) out.push_back(*path);
      break;
    case StatsListing::Meshes:
      out.push_back(Count("Meshes", model.MeshCount()));
      for (const Mesh& m : model.Meshes) {
        out.push_back(m.Name + ":");
        out.push_back(" Vertices:            " + std::to_string(m.VertexCount()));
        out.push_back(" Texture coordinates: " + std::to_string(m.TexCoordCount()));
        out.push_back(" Vertex normals:      " + std::to_string(m.NormalCount()));
        out.push_back(" Faces/polygons:      " + std::to_string(m.FaceCount()));
        out.push_back(" Materials:           " + std::to_string(m.MaterialRefCount()));
        // An empty line closes each block, the last one too: two meshes give 2 + 2 * 7 = 16 lines.
        out.push_back("");
      }
      break;
    case StatsListing::Materials:
      out.push_back(Count("Materials", model.MaterialCount()));
      for (const Material& m : model.Materials) {
        out.push_back(m.Name + ":");
        // Maps that are not set leave no line, so a material's block runs from two to five lines.
        if (!m.ColorMap.empty()) out.push_back("  Color map: " + m.ColorMap);
        if (!m.OpacityMap.empty()) out.push_back("  Alpha map: " + m.OpacityMap);
        if (!m.BumpMap.empty()) out.push_back("  bumpmap:  " + m.BumpMap);
        out.push_back("");
      }
      break;
    case StatsListing::Instances:
      out.push_back(Count("Instances", model.InstanceCount()));
      for (const Instance& i : model.Instances) {
        out.push_back(i.Name + ":");
        out.push_back(" Position: " + Triple(i.Position, sep));
        out.push_back(" Rotation: " + Triple(i.Rotation, sep));
        out.push_back(" Scale:    " + Float(i.Scale, sep));
        out.push_back("");
      }
      break;
    case StatsListing::Bones:
      out.push_back(Count("Bones", model.BoneCount()));
      for (const Bone& b : model.Bones) {
        out.push_back(b.Name + ":");
        // Unlike the map lines of a material, these are written even when the values are zero.
        out.push_back(" Position: " + Triple(b.Position, sep));
        out.push_back(" Rotation: " + Triple(b.Rotation, sep));
        out.push_back(" Ratio:    " + Float(b.Ratio, sep));
        out.push_back("");
      }
      break;
  }
  return out;
}

}  // namespace kav
