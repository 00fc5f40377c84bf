#pragma once
// The sample creature's textures, drawn procedurally: every file is made here, none is copied.
// u runs around a body part (0 on its underside, 0.5 on top), v along it.
#include <string>

namespace kav::sample {

std::string BodyColorMap();     // 8-bit, 256 colours, 128 x 128: scales, dorsal stripes
std::string LimbColorMap();     // 24-bit, 64 x 64: small scales
std::string CrestColorMap();    // 8-bit, 16 colours, 64 x 64: feather barbs
std::string CrestOpacityMap();  // 8-bit grey, 256 entries, 64 x 64: feather tips cut out

}  // namespace kav::sample
