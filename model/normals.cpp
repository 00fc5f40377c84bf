#include "model/normals.h"

#include <vector>

#include "model/vecmath.h"

namespace kav {
namespace {

struct FaceWeight {
  Vec3 Normal;
  float Area = 0;
  bool Usable = false;  // every corner names a vertex of the mesh
};

std::vector<FaceWeight> FaceWeights(const Mesh& mesh) {
  std::vector<FaceWeight> weights(static_cast<size_t>(mesh.FaceCount()));
  for (int32_t f = 1; f <= mesh.FaceCount(); ++f) {
    const Face& face = mesh.Faces[f];
    const Vec3* a = mesh.Vertices.At(face.VertexIndex[0]);
    const Vec3* b = mesh.Vertices.At(face.VertexIndex[1]);
    const Vec3* c = mesh.Vertices.At(face.VertexIndex[2]);
    if (!a || !b || !c) continue;
    FaceWeight& w = weights[static_cast<size_t>(f - 1)];
    w.Normal = FaceNormal(*c, *b, *a);
    w.Area = TriangleArea(*c, *b, *a);
    w.Usable = true;
  }
  return weights;
}

// The corner of the face that counts for the vertex: the last one naming it; -1 when none.
int CornerOf(const Face& face, int32_t vertex) {
  int corner = -1;
  for (int k = 0; k < 3; ++k)
    if (face.VertexIndex[k] == vertex) corner = k;
  return corner;
}

// Adds the face's share to the vertex at the given corner. Both ways of building the normals
// go through here, so their float arithmetic is the same step for step.
void AddCorner(const Mesh& mesh, const Face& face, const FaceWeight& w, int corner, Vec3& sum) {
  int q = corner == 0 ? 1 : 0;
  int r = corner == 2 ? 1 : 2;
  const Vec3& p = mesh.Vertices[face.VertexIndex[corner]];
  float theta = VecAngle(VecSub(p, mesh.Vertices[face.VertexIndex[q]]),
                         VecSub(p, mesh.Vertices[face.VertexIndex[r]]));
  sum.x += w.Normal.x * w.Area * theta;
  sum.y += w.Normal.y * w.Area * theta;
  sum.z += w.Normal.z * w.Area * theta;
}

}  // namespace

List1<Vec3> VertexNormals(const Mesh& mesh) {
  const std::vector<FaceWeight> weights = FaceWeights(mesh);
  const int32_t vertexCount = mesh.VertexCount();

  // Counting sort of (face, corner) pairs by vertex keeps each vertex's faces in face order,
  // which is the order in which the sums must be taken.
  std::vector<int32_t> start(static_cast<size_t>(vertexCount) + 2, 0);
  auto eachCorner = [&](auto&& visit) {
    for (int32_t f = 1; f <= mesh.FaceCount(); ++f) {
      if (!weights[static_cast<size_t>(f - 1)].Usable) continue;
      const Face& face = mesh.Faces[f];
      for (int k = 0; k < 3; ++k)
        if (CornerOf(face, face.VertexIndex[k]) == k) visit(f, k, face.VertexIndex[k]);
    }
  };
  eachCorner([&](int32_t, int, int32_t v) { ++start[static_cast<size_t>(v) + 1]; });
  for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
  std::vector<int32_t> fill(start.begin(), start.end() - 1);
  std::vector<std::pair<int32_t, int>> corners(static_cast<size_t>(start.back()));
  eachCorner([&](int32_t f, int k, int32_t v) {
    corners[static_cast<size_t>(fill[static_cast<size_t>(v)]++)] = {f, k};
  });

  List1<Vec3> normals;
  normals.Resize(vertexCount);
  for (int32_t v = 1; v <= vertexCount; ++v) {
    Vec3 sum;
    for (int32_t i = start[static_cast<size_t>(v)]; i < start[static_cast<size_t>(v) + 1]; ++i) {
      auto [f, k] = corners[static_cast<size_t>(i)];
      AddCorner(mesh, mesh.Faces[f], weights[static_cast<size_t>(f - 1)], k, sum);
    }
    normals[v] = VecNormalize(sum);
  }
  return normals;
}

List1<Vec3> VertexNormalsLiteral(const Mesh& mesh) {
  const std::vector<FaceWeight> weights = FaceWeights(mesh);
  List1<Vec3> normals;
  normals.Resize(mesh.VertexCount());
  for (int32_t v = 1; v <= mesh.VertexCount(); ++v) {
    Vec3 sum;
    for (int32_t f = 1; f <= mesh.FaceCount(); ++f) {
      const FaceWeight& w = weights[static_cast<size_t>(f - 1)];
      int corner = CornerOf(mesh.Faces[f], v);
      if (corner < 0 || !w.Usable) continue;
      AddCorner(mesh, mesh.Faces[f], w, corner, sum);
    }
    normals[v] = VecNormalize(sum);
  }
  return normals;
}

}  // namespace kav
