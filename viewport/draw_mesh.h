#pragma once
// The passes over one mesh: the mesh with its materials, the translucent wire overlay, and the
// normals. Each draws nothing for an index that is not a mesh of the model.
#include <cstdint>

#include "viewport/draw_scene.h"

namespace kav {

// How faces reach the library. Faces in a row with the same material share one material set-up
// and one begin/end pair; OnePairPerFace sets the material and opens a pair for every face.
// Both draw the same pixels; the second is kept to prove it.
enum class FaceBatching { SameMaterialRuns, OnePairPerFace };

// With normals the corners carry their normals too (the mesh pass); without, only texture
// coordinates and positions (the depth passes).
void DrawFacesWithMaterials(const DrawScene& scene, const Mesh& mesh, bool withNormals,
                            FaceBatching batching = FaceBatching::SameMaterialRuns);

void DrawMesh(const DrawScene& scene, int32_t mesh,
              FaceBatching batching = FaceBatching::SameMaterialRuns);
void DrawIsolines(const DrawScene& scene, int32_t mesh);
void DrawNormals(const DrawScene& scene, int32_t mesh);

}  // namespace kav
