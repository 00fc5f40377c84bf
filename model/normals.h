#pragma once
// Vertex normals from a mesh's triangles: each face adds its unit normal weighted by its area
// and by its angle at the vertex. Faces that name a vertex outside the mesh add nothing.
#include "model/model.h"

namespace kav {

// One normal per vertex, built from one pass that lists the faces of each vertex: time linear
// in vertices plus faces.
List1<Vec3> VertexNormals(const Mesh& mesh);

// The same normals by scanning every face for every vertex. Kept as the reference that the
// fast way must equal exactly; far too slow for a large skin.
List1<Vec3> VertexNormalsLiteral(const Mesh& mesh);

}  // namespace kav
