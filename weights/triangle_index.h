#pragma once
// The nearest point of a mesh's surface to any point in space: a bounding-volume tree over the
// faces, so that a query looks at a few dozen triangles rather than all of them. Transferring
// weights onto a re-made mesh asks it once per vertex.
#include <cstdint>
#include <vector>

#include "model/model.h"

namespace kav {

struct SurfacePoint {
  int32_t Face = 0;       // 1-based; 0 when the mesh has no usable face
  double Distance = 0;    // from the query point to the surface point
  Vec3 Point;             // the nearest point on that face
  int32_t NearestCorner;  // 0, 1 or 2: the corner of Face closest to Point
};

class TriangleIndex {
 public:
  // Faces with a corner outside the vertex list or a coordinate that is not finite are left out.
  explicit TriangleIndex(const Mesh& mesh);

  // The nearest surface point; on equal distance the face of the lower index.
  SurfacePoint Nearest(const Vec3& query) const;
  int32_t FaceCount() const { return static_cast<int32_t>(faces_.size()); }

 private:
  struct Triangle {
    double a[3], b[3], c[3];
    int32_t face;
  };
  struct Node {
    double lo[3], hi[3];
    // A leaf: its triangles are order_[first, first + count). Inside: count 0, children first
    // and right.
    int32_t first, count, right;
  };
  int32_t Build(int32_t first, int32_t count, std::vector<double>& centres);
  void Search(int32_t node, const double q[3], SurfacePoint& best, double& bestSq) const;

  std::vector<Triangle> faces_;
  std::vector<int32_t> order_;
  std::vector<Node> nodes_;
};

// The point of triangle (a, b, c) closest to p, in double.
void ClosestPointOnTriangle(const double p[3], const double a[3], const double b[3],
                            const double c[3], double out[3]);

}  // namespace kav
