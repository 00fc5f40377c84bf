#pragma once
// A small creature for the targets whose input is not a model: three bones (a left/right pair
// about x = 0), a skin with co-located and unassigned vertices, and its shadow skin.
#include <string_view>

#include "model/model.h"
#include "model/vhm_reader.h"

namespace kav::fuzz {

inline constexpr std::string_view SmallCreatureText = R"(fileinfo
{
 formatversion = 1.0.2
}

material "hide"
{
 colormap = "hide.bmp"
}

bone "Spine01"
{
 position = (0,0,1)
 rotation = (0,0,0)
}

bone "ArmL02"
{
 position = (-1,0,1)
 rotation = (0,0,0)
}

bone "ArmR03"
{
 position = (1,0,1)
 rotation = (0,0,0)
}

bone "$J$Spine01"
{
 position = (0,0,1)
 rotation = (0,0,0)
}

skin "Raptor"
{
 m = "hide"
 v = (-0.5,0,1),2
 v = (0.5,0,1),-1
 v = (-0.5,0,2),1
 v = (0.5,0,2),-1
 v = (0,0,3),1
 v = (0,0,3),1
 v = (-0.5,0,1),2
 t = (0,0)
 t = (1,0)
 t = (0,1)
 n = (0,0,1)
 f = (1,2,3),(1,2,3),(1,1,1),1
 f = (3,4,5),(1,2,3),(1,1,1),1
}

skin "$Raptor"
{
 v = (-0.5,0,1),1
 v = (0.5,0,1),-1
}

instance "Raptor"
{
 mesh = "Raptor"
 position = (0,0,0)
 rotation = (0,0,0)
 scale = 1
}

instance "$Raptor"
{
 mesh = "$Raptor"
 position = (0,0,0)
 rotation = (0,0,0)
 scale = 1
}
)";

// The creature read and resolved once; each input works on a copy.
inline const Model& SmallCreature() {
  static const Model model = [] {
    Model m;
    ReadVhmText(m, SmallCreatureText, nullptr);
    ResolveModel(m);
    return m;
  }();
  return model;
}

}  // namespace kav::fuzz
