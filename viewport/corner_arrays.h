#pragma once
// The corners of a mesh's drawable faces laid out for vertex arrays, in face order, so that a
// pass hands the library one draw call per run of faces instead of three calls per corner.
#include <cstdint>
#include <vector>

#include "model/model.h"

namespace kav {

struct CornerArrays {
  std::vector<float> Positions;  // 3 per corner
  std::vector<float> Normals;    // 3 per corner, when asked for
  std::vector<float> TexCoords;  // 2 per corner, when asked for
  struct Run {
    int32_t Material;  // the model's material index the faces name; 0 none
    int32_t First, Count;
  };
  std::vector<Run> Runs;  // faces in a row with the same material
  int32_t CornerCount() const { return static_cast<int32_t>(Positions.size() / 3); }
};

void BuildCornerArrays(const Mesh& mesh, bool withNormals, bool withTexCoords, CornerArrays& out);

// The arrays BuildCornerArrays gives for the mesh as it is now, kept (per thread, for the last
// few meshes and kinds asked for) and built again only when the mesh's content differs: a frame
// that redraws an unchanged mesh from another camera builds nothing. The reference holds until
// the next call.
const CornerArrays& CachedCornerArrays(const Mesh& mesh, bool withNormals, bool withTexCoords);

// The drawable faces' corners as 0-based indices into the mesh's vertices, for passes whose
// corners carry nothing but the vertex's own position and data.
void BuildCornerIndices(const Mesh& mesh, std::vector<uint32_t>& out);

// Binds the arrays that were built (positions always); UnbindCornerArrays undoes it.
void BindCornerArrays(const CornerArrays& arrays);
void UnbindCornerArrays();

}  // namespace kav
