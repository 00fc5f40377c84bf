#pragma once
// What every test creature is built from: its bones as a rigger lists them, the alias file that
// names them, and the model they go into.
#include <cstdint>
#include <string>
#include <vector>

#include "model/model.h"
#include "samples/loft.h"

namespace kav::creatures {

struct BoneDef {
  const char* Name;
  int16_t Parent;
  int16_t Mirror;       // itself on the centre line
  sample::P3 Position;  // file frame: x to the right, y forward, z up
};

inline sample::P3 MirrorX(sample::P3 p) { return {-p.x, p.y, p.z}; }

// names;alias;parent;mirror;value, one line a bone.
std::string AliasText(const std::vector<BoneDef>& bones);

// The bones, and one instance of the skin mesh named meshName (mesh 1, scale 1).
void AddBonesAndInstance(Model& model, const std::vector<BoneDef>& bones,
                         const std::string& meshName);

}  // namespace kav::creatures
