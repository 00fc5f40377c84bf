#pragma once
// The geometry of one mesh as a Wavefront OBJ text, so that tinyobjloader can load the same
// positions, texture coordinates, normals and faces that our reader loads from the model file.
#include <string>

#include "model/model.h"

namespace kav::bench {

// Positions and normals in the model file's frame, every number as the model writer writes it
// (NumberText), faces as v/t/n triples; lines end with LF as OBJ files do.
std::string ObjText(const Mesh& mesh);

}  // namespace kav::bench
