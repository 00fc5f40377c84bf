/*
 * Builds a tree of boxes over a mesh's triangles once, then finds which triangles a segment
 * crosses. The constructor keeps the usable faces, splits them into nodes and reorders them so
 * that each leaf is one run of triangles. Blocked and CrossedCorners both go through Walk and
 * differ in their callback: the first stops at the first crossing, the second collects them all.
 */
#include "weights/segment_occlusion.h"

#include <algorithm>
#include <cmath>

namespace kav {
namespace {

constexpr int32_t kLeafSize = 4;

Point3 Sub(const Point3& a, const Point3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point3 CrossP(const Point3& a, const Point3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double DotP(const Point3& a, const Point3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Point3 ToPoint(const Vec3& v) { return {v.x, v.y, v.z}; }

}  // namespace

SegmentOcclusion::SegmentOcclusion(const Mesh& mesh) {
  positions_.assign(mesh.Vertices.begin(), mesh.Vertices.end());
  struct Box {
    float lo[3], hi[3], mid[3];
  };
  std::vector<Box> boxes;
  for (const Face& f : mesh.Faces) {
    Triangle t;
    bool ok = true;
    Point3 p[3];
    for (int k = 0; k < 3; ++k) {
      const Vec3* v = mesh.Vertices.At(f.VertexIndex[k]);
      if (!v || !std::isfinite(v->x) || !std::isfinite(v->y) || !std::isfinite(v->z)) {
        ok = false;
        break;
      }
      p[k] = ToPoint(*v);
      t.corners[k] = f.VertexIndex[k];
    }
    if (!ok) continue;
    t.p0 = p[0];
    t.e1 = Sub(p[1], p[0]);
    t.e2 = Sub(p[2], p[0]);
    Box b;
    const double c[3][3] = {
        {p[0].x, p[0].y, p[0].z}, {p[1].x, p[1].y, p[1].z}, {p[2].x, p[2].y, p[2].z}};
    for (int a = 0; a < 3; ++a) {
      b.lo[a] = static_cast<float>(std::min({c[0][a], c[1][a], c[2][a]}));
      b.hi[a] = static_cast<float>(std::max({c[0][a], c[1][a], c[2][a]}));
      b.mid[a] = 0.5f * (b.lo[a] + b.hi[a]);
    }
    triangles_.push_back(t);
    boxes.push_back(b);
  }
  // With no usable face nodes_ stays empty, which Walk takes as nothing to hit.
  if (triangles_.empty()) return;

  // Built top-down, splitting each node at the median of its longest side.
  std::vector<int32_t> order(triangles_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
  struct Work {
    int32_t node, first, count;
  };
  nodes_.push_back({});
  std::vector<Work> stack{{0, 0, static_cast<int32_t>(order.size())}};
  while (!stack.empty()) {
    const Work w = stack.back();
    stack.pop_back();
    Node& node = nodes_[static_cast<size_t>(w.node)];
    for (int a = 0; a < 3; ++a) {
      node.lo[a] = boxes[static_cast<size_t>(order[w.first])].lo[a];
      node.hi[a] = boxes[static_cast<size_t>(order[w.first])].hi[a];
    }
    for (int32_t i = w.first; i < w.first + w.count; ++i)
      for (int a = 0; a < 3; ++a) {
        node.lo[a] = std::min(node.lo[a], boxes[static_cast<size_t>(order[i])].lo[a]);
        node.hi[a] = std::max(node.hi[a], boxes[static_cast<size_t>(order[i])].hi[a]);
      }
    if (w.count <= kLeafSize) {
      node.first = w.first;
      node.count = w.count;
      continue;
    }
    int axis = 0;
    for (int a = 1; a < 3; ++a)
      if (node.hi[a] - node.lo[a] > node.hi[axis] - node.lo[axis]) axis = a;
    // Splitting by count halves even boxes with equal middles, so the depth stays near log2 of the
    // triangle count. Five triangles give 2 and 3; neither half is ever empty, which leaves count
    // 0 free to mark an inner node.
    const int32_t half = w.count / 2;
    std::nth_element(order.begin() + w.first, order.begin() + w.first + half,
                     order.begin() + w.first + w.count, [&](int32_t a, int32_t b) {
                       return boxes[static_cast<size_t>(a)].mid[axis] <
                              boxes[static_cast<size_t>(b)].mid[axis];
                     });
    const int32_t child = static_cast<int32_t>(nodes_.size());
    // node refers into nodes_, so it must be written before the push_back calls below, which may
    // move the storage.
    node.first = child;
    node.count = 0;
    nodes_.push_back({});
    nodes_.push_back({});
    stack.push_back({child, w.first, half});
    stack.push_back({child + 1, w.first + half, w.count - half});
  }
  // Leaves refer to triangles in tree order.
  std::vector<Triangle> sorted;
  sorted.reserve(order.size());
  for (int32_t i : order) sorted.push_back(triangles_[static_cast<size_t>(i)]);
  triangles_ = std::move(sorted);
}

template <typename Hit>
void SegmentOcclusion::Walk(const Point3& a, const Point3& b, int32_t from, Hit&& hit) const {
  if (nodes_.empty()) return;
  const Point3 d = Sub(b, a);
  const Vec3* origin = from >= 1 && static_cast<size_t>(from) <= positions_.size()
                           ? &positions_[static_cast<size_t>(from - 1)]
                           : nullptr;
  // Along an axis where the segment does not move this is infinite: a start between the slab's
  // faces gives -inf and +inf, which limits nothing, and a start outside gives two infinities of
  // one sign, a miss.
  const double inv[3] = {1.0 / d.x, 1.0 / d.y, 1.0 / d.z};
  const double o[3] = {a.x, a.y, a.z};
  // Hits this close to either end are the ends themselves touching a surface.
  constexpr double kEnds = 1e-6;
  int32_t stack[64];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& node = nodes_[static_cast<size_t>(stack[--top])];
    double t0 = 0, t1 = 1;
    bool miss = false;
    for (int k = 0; k < 3 && !miss; ++k) {
      double ta = (node.lo[k] - o[k]) * inv[k], tb = (node.hi[k] - o[k]) * inv[k];
      if (std::isnan(ta) || std::isnan(tb)) {  // parallel to the slab, on its face
        continue;
      }
      // A segment running down the axis meets the high face first. From x = 10 to x = 0, a box
      // from 2 to 4 gives 0.8 and 0.6, swapped here; if y allows only 0 to 0.5, t0 = 0.6 exceeds
      // t1 = 0.5 and the box is missed.
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
      miss = t0 > t1;
    }
    if (miss) continue;
    if (node.count == 0) {
      if (top + 2 > 64) {  // deeper than any tree this builds
        // Blocked counts this as a crossing, so an unfinished walk reads as blocked.
        hit(-1);
        return;
      }
      stack[top++] = node.first;
      stack[top++] = node.first + 1;
      continue;
    }
    for (int32_t i = node.first; i < node.first + node.count; ++i) {
      const Triangle& t = triangles_[static_cast<size_t>(i)];
      if (origin) {
        bool touches = false;
        // Compared by position, not index, so faces around other vertices on the same spot are
        // skipped too.
        for (int32_t c : t.corners)
          touches = touches || positions_[static_cast<size_t>(c - 1)] == *origin;
        if (touches) continue;
      }
      // Moeller and Trumbore.
      const Point3 p = CrossP(d, t.e2);
      const double det = DotP(t.e1, p);
      // The segment is parallel to the triangle, the triangle has no area, or a equals b.
      if (std::abs(det) < 1e-300) continue;
      const double invDet = 1.0 / det;
      const Point3 s = Sub(a, t.p0);
      const double u = DotP(s, p) * invDet;
      if (u < 0 || u > 1) continue;
      const Point3 q = CrossP(s, t.e1);
      const double v = DotP(d, q) * invDet;
      if (v < 0 || u + v > 1) continue;
      const double h = DotP(t.e2, q) * invDet;
      // d keeps its length, so h is a fraction of the segment: on one 10 long, crossings within
      // 0.00001 of either end are dropped.
      if (h > kEnds && h < 1 - kEnds && !hit(t.corners[0])) return;
    }
  }
}

bool SegmentOcclusion::Blocked(const Point3& a, const Point3& b, int32_t from) const {
  bool blocked = false;
  Walk(a, b, from, [&](int32_t) {
    blocked = true;
    return false;
  });
  return blocked;
}

std::vector<int32_t> SegmentOcclusion::CrossedCorners(const Point3& a, const Point3& b) const {
  std::vector<int32_t> corners;
  bool whole = true;
  Walk(a, b, 0, [&](int32_t corner) {
    if (corner < 0) whole = false;
    corners.push_back(corner);
    return true;
  });
  // The walk may give up after real hits, leaving -1 last; replacing the list puts it in front,
  // where the caller looks, and drops the partial result.
  if (!whole) corners.assign(1, -1);
  return corners;
}

}  // namespace kav
