#pragma once
// Whether the straight line between two points crosses a mesh's surface: a bounding volume
// hierarchy over the mesh's triangles, asked "does anything lie between here and there?".
// Automatic assignment asks it whether a vertex sees a bone from inside the body.
#include <array>
#include <cstdint>
#include <vector>

#include "model/model.h"
#include "weights/point3.h"

namespace kav {

class SegmentOcclusion {
 public:
  // Faces whose corners name no vertex of the mesh, or hold a coordinate that is not a
  // number, are left out.
  explicit SegmentOcclusion(const Mesh& mesh);

  // True when a triangle crosses the open segment from a to b, leaving out the triangles that
  // have a corner at exactly the position of vertex `from` (1-based, 0 for none), so that a
  // segment leaving a vertex does not hit the faces around it.
  bool Blocked(const Point3& a, const Point3& b, int32_t from) const;

  // A corner (1-based vertex) of every triangle the open segment from a to b crosses, once per
  // crossing; {-1} when the walk could not be finished.
  std::vector<int32_t> CrossedCorners(const Point3& a, const Point3& b) const;

 private:
  // Calls hit(corner) for each triangle crossed (corner -1: the walk gave up) while hit says
  // to go on.
  template <typename Hit>
  void Walk(const Point3& a, const Point3& b, int32_t from, Hit&& hit) const;

  struct Triangle {
    Point3 p0, e1, e2;  // a corner and the two edges from it
    std::array<int32_t, 3> corners;
  };
  struct Node {
    float lo[3], hi[3];
    int32_t first, count;  // a leaf: triangles [first, first + count); an inner node: count 0,
                           // children first and first + 1
  };
  std::vector<Triangle> triangles_;
  std::vector<Node> nodes_;
  std::vector<Vec3> positions_;  // the mesh's vertices, 0-based
};

}  // namespace kav
