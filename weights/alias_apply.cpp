/*
 * Carries the entries of alias files over to the model's bones and takes them off again.
 * ToggleBoneAliasNames flips the option and then runs either ApplyAliases, which picks files by
 * mesh name, or ClearAliases. Files and entries are applied in table order, so where two name the
 * same bone the later alias wins.
 */
#include <unordered_map>

#include "weights/alias.h"

namespace kav {
namespace {

void ApplyFilesNamed(Model& model, const AliasTable& table, int32_t mesh) {
  const Mesh* m = model.Meshes.At(mesh);
  // An index without a mesh applies nothing. Otherwise all files of the mesh's name are applied,
  // not just the first.
  if (!m) return;
  const std::string name = m->Name;  // a copy: applying never renames, but stays safe if it did
  for (const AliasFile& file : table.Files)
    if (file.Name == name) ApplyAliasFile(model, file);
}

}  // namespace

bool HasAliasFileFor(const AliasTable& table, std::string_view meshName) {
  for (const AliasFile& file : table.Files)
    if (file.Name == meshName) return true;
  return false;
}

void ApplyAliasFile(Model& model, const AliasFile& file) {
  // Bone names are looked up once instead of for every entry and bone: an entry names every
  // bone of its name, while a parent or mirror name means the last bone carrying it.
  std::unordered_map<std::string_view, std::vector<int32_t>> bonesNamed;
  // The keys are views into the bones' own names. They stay valid because the loop below writes
  // only AliasName, Parent and Mirror. Bones are added in rising order, so the last of each list
  // has the highest number.
  for (int32_t b = 1; b <= model.BoneCount(); ++b) bonesNamed[model.Bones[b].Name].push_back(b);
  auto lastNamed = [&](const std::string& name) -> int16_t {
    if (name.empty()) return 0;
    auto it = bonesNamed.find(name);
    // If bones 3 and 7 share a name, an entry for that name changes both, while a parent of that
    // name means 7.
    return it == bonesNamed.end() ? 0 : static_cast<int16_t>(it->second.back());
  };
  for (const AliasEntry& entry : file.Entries) {
    auto it = bonesNamed.find(entry.BoneName);
    if (it == bonesNamed.end()) continue;
    const int16_t parent = lastNamed(entry.ParentName);
    const int16_t mirror = lastNamed(entry.MirrorName);
    for (int32_t b : it->second) {
      Bone& bone = model.Bones[b];
      bone.AliasName = entry.Alias;
      // 0 means the name was empty or matches no bone; the value the bone already has is then
      // kept.
      if (parent != 0) bone.Parent = parent;
      if (mirror != 0) bone.Mirror = mirror;
    }
  }
}

void ApplyAliases(Model& model, const AliasTable& table) {
  ApplyFilesNamed(model, table, model.SkinMesh);
  // Runs second, so a shadow mesh's alias replaces the one the skin's files gave the same bone.
  ApplyFilesNamed(model, table, model.ShadowMesh);
}

void ClearAliases(Model& model) {
  for (Bone& bone : model.Bones) {
    bone.AliasName.clear();
    bone.Parent = 0;
    bone.Mirror = 0;
  }
}

void ToggleBoneAliasNames(AliasSettings& settings, Model& model, const AliasTable& table) {
  settings.BoneAliasNames = !settings.BoneAliasNames;
  if (settings.BoneAliasNames)
    ApplyAliases(model, table);
  else
    ClearAliases(model);
}

const std::string& BoneDisplayName(const Bone& bone, const AliasSettings& settings) {
  // The result refers to a string inside the bone, so it must not be kept beyond the bone or a
  // change of its names.
  return settings.BoneAliasNames && !bone.AliasName.empty() ? bone.AliasName : bone.Name;
}

std::vector<std::string> AliasListing(const AliasTable& table) {
  std::vector<std::string> lines;
  lines.push_back("alias_num " + std::to_string(table.FileCount()));
  for (const AliasFile& file : table.Files) {
    // Each file gives a rule of dashes, its path, its name and one indented line per entry.
    lines.push_back(std::string(32, '-'));
    lines.push_back(file.Path);
    lines.push_back(file.Name);
    for (const AliasEntry& entry : file.Entries) lines.push_back(" " + entry.BoneName);
  }
  return lines;
}

}  // namespace kav
