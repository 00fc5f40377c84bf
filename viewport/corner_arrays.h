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
  // Welded arrays hold each distinct corner once (the same vertex with the same normal and
  // texture coordinate), and the faces name them here, three to a face; the library then
  // transforms and lights every distinct corner once instead of once per face.
  std::vector<uint32_t> Indices;
  struct Run {
    int32_t Material;      // the model's material index the faces name; 0 none
    int32_t First, Count;  // corners of the faces; into Indices when welded
  };
  std::vector<Run> Runs;  // faces in a row with the same material
  int32_t CornerCount() const { return static_cast<int32_t>(Positions.size() / 3); }
};

// Every corner of every drawable face in turn, three to a face (weld: false), or each distinct
// corner once with the faces as indices (weld: true). Both draw the same pixels.
void BuildCornerArrays(const Mesh& mesh, bool withNormals, bool withTexCoords, CornerArrays& out,
                       bool weld = false);

// Draws one run of faces, or all of them, from bound arrays, welded or not.
void DrawCornerRun(const CornerArrays& arrays, const CornerArrays::Run& run);
void DrawAllCorners(const CornerArrays& arrays);

// The welded arrays BuildCornerArrays gives for the mesh as it is now, kept (per thread, for the
// last few meshes and kinds asked for) and built again only when the mesh's content differs: a
// frame that redraws an unchanged mesh from another camera builds nothing. The reference holds
// until the next call.
const CornerArrays& CachedCornerArrays(const Mesh& mesh, bool withNormals, bool withTexCoords);

// Binds the arrays that were built (positions always); UnbindCornerArrays undoes it.
void BindCornerArrays(const CornerArrays& arrays);
void UnbindCornerArrays();

}  // namespace kav
