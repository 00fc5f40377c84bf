/*
 * Finds the point of a mesh's surface nearest to a query point without testing each face. The
 * constructor copies the usable triangles and Build sorts them into a binary tree of bounding
 * boxes; Nearest then descends from node 0 through Search, which skips boxes farther away than the
 * best point so far and calls ClosestPointOnTriangle in the leaves. Nodes refer to ranges of
 * order_, which in turn indexes faces_, so these three must stay in step. The tree holds copies of
 * the corners, so it does not follow later changes to the mesh.
 */
#include "weights/triangle_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kav {
namespace {

constexpr int32_t LeafSize = 4;

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
void Sub(const double a[3], const double b[3], double out[3]) {
  for (int k = 0; k < 3; ++k) out[k] = a[k] - b[k];
}
double DistanceSq(const double a[3], const double b[3]) {
  double d[3];
  Sub(a, b, d);
  return Dot(d, d);
}

// The squared distance from q to the box; 0 inside it.
double BoxDistanceSq(const double lo[3], const double hi[3], const double q[3]) {
  double s = 0;
  for (int k = 0; k < 3; ++k) {
    const double d = q[k] < lo[k] ? lo[k] - q[k] : q[k] > hi[k] ? q[k] - hi[k] : 0.0;
    s += d * d;
  }
  return s;
}

}  // namespace

// The region test of Ericson, "Real-Time Collision Detection", 5.1.5: the closest point lies in
// a vertex, edge or face region of the triangle.
void ClosestPointOnTriangle(const double p[3], const double a[3], const double b[3],
                            const double c[3], double out[3]) {
  double ab[3], ac[3], ap[3], bp[3], cp[3];
  Sub(b, a, ab);
  Sub(c, a, ac);
  Sub(p, a, ap);
  auto set = [out](const double* base, double s, const double* dir, double t, const double* dir2) {
    for (int k = 0; k < 3; ++k) out[k] = base[k] + s * dir[k] + t * (dir2 ? dir2[k] : 0.0);
  };
  const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return set(a, 0, ab, 0, nullptr);
  Sub(p, b, bp);
  const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return set(b, 0, ab, 0, nullptr);
  const double vc = d1 * d4 - d3 * d2;
  // d1 - d3 is the squared length of ab, so the quotient is how far along ab the point projects.
  // With a = (0,0,0), b = (4,0,0), c = (0,4,0) and p = (1,-2,0) it is 4 / 16, giving (1,0,0).
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return set(a, d1 / (d1 - d3), ab, 0, nullptr);
  Sub(p, c, cp);
  const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return set(c, 0, ab, 0, nullptr);
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return set(a, 0, ab, d2 / (d2 - d6), ac);
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
    double bc[3];
    Sub(c, b, bc);
    return set(b, (d4 - d3) / ((d4 - d3) + (d5 - d6)), bc, 0, nullptr);
  }
  const double sum = va + vb + vc;
  if (!(sum > 0)) return set(a, 0, ab, 0, nullptr);  // a triangle without area: its first corner
  // The three products weigh the corners. For the same triangle and p = (1,1,5), va = 128 and vb =
  // vc = 64, so both factors are 0.25 and the result is (1,1,0).
  return set(a, vb / sum, ab, vc / sum, ac);
}

TriangleIndex::TriangleIndex(const Mesh& mesh) {
  const int32_t n = mesh.VertexCount();
  for (int32_t f = 1; f <= mesh.FaceCount(); ++f) {
    const Face& face = mesh.Faces[f];
    Triangle t{};
    t.face = f;
    bool usable = true;
    double* corners[3] = {t.a, t.b, t.c};
    for (int k = 0; k < 3 && usable; ++k) {
      const int32_t v = face.VertexIndex[static_cast<size_t>(k)];
      // Vertices count from 1. A face with an index out of range or a corner that is not finite is
      // left out whole, so t.face keeps the mesh's own number rather than the position in faces_.
      usable = v >= 1 && v <= n;
      if (!usable) break;
      const Vec3& p = mesh.Vertices[v];
      corners[k][0] = p.x, corners[k][1] = p.y, corners[k][2] = p.z;
      for (int j = 0; j < 3; ++j) usable = usable && std::isfinite(corners[k][j]);
    }
    if (usable) faces_.push_back(t);
  }
  std::vector<double> centres(faces_.size() * 3);
  for (size_t i = 0; i < faces_.size(); ++i)
    for (int k = 0; k < 3; ++k)
      centres[i * 3 + k] = (faces_[i].a[k] + faces_[i].b[k] + faces_[i].c[k]) / 3.0;
  // Build reorders only this list; faces_ and centres keep their places and stay matched by index.
  order_.resize(faces_.size());
  for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int32_t>(i);
  nodes_.reserve(faces_.size() / 2 + 2);
  if (!faces_.empty()) Build(0, static_cast<int32_t>(faces_.size()), centres);
}

int32_t TriangleIndex::Build(int32_t first, int32_t count, std::vector<double>& centres) {
  const int32_t id = static_cast<int32_t>(nodes_.size());
  // Takes the id before the children take theirs, which makes the root node 0. The node is filled
  // in a local and stored by id at the end, because the recursive calls may grow nodes_ and a
  // reference into it would dangle.
  nodes_.push_back({});
  Node node{};
  for (int k = 0; k < 3; ++k) node.lo[k] = std::numeric_limits<double>::infinity();
  for (int k = 0; k < 3; ++k) node.hi[k] = -std::numeric_limits<double>::infinity();
  double clo[3] = {node.lo[0], node.lo[1], node.lo[2]},
         chi[3] = {node.hi[0], node.hi[1], node.hi[2]};
  for (int32_t i = first; i < first + count; ++i) {
    const Triangle& t = faces_[static_cast<size_t>(order_[static_cast<size_t>(i)])];
    for (int k = 0; k < 3; ++k) {
      node.lo[k] = std::min({node.lo[k], t.a[k], t.b[k], t.c[k]});
      node.hi[k] = std::max({node.hi[k], t.a[k], t.b[k], t.c[k]});
      const double c = centres[static_cast<size_t>(order_[static_cast<size_t>(i)]) * 3 + k];
      clo[k] = std::min(clo[k], c);
      chi[k] = std::max(chi[k], c);
    }
  }
  if (count <= LeafSize) {
    node.first = first;
    node.count = count;
    nodes_[static_cast<size_t>(id)] = node;
    return id;
  }
  int axis = 0;
  // The split axis is the one along which the centres spread most; the triangles' own box could be
  // wide just because of one large triangle.
  for (int k = 1; k < 3; ++k)
    if (chi[k] - clo[k] > chi[axis] - clo[axis]) axis = k;
  // Splitting by count rather than by position leaves both halves filled even when all centres
  // coincide: 10 faces become 5 and 5, then each 5 becomes 2 and 3.
  const int32_t half = count / 2;
  auto begin = order_.begin() + first;
  std::nth_element(begin, begin + half, begin + count, [&](int32_t x, int32_t y) {
    return centres[static_cast<size_t>(x) * 3 + static_cast<size_t>(axis)] <
           centres[static_cast<size_t>(y) * 3 + static_cast<size_t>(axis)];
  });
  const int32_t left = Build(first, half, centres);
  const int32_t right = Build(first + half, count - half, centres);
  node.first = left;
  node.count = 0;
  node.right = right;
  nodes_[static_cast<size_t>(id)] = node;
  return id;
}

void TriangleIndex::Search(int32_t id, const double q[3], SurfacePoint& best,
                           double& bestSq) const {
  const Node& node = nodes_[static_cast<size_t>(id)];
  // A count above 0 marks a leaf, whose first is a position in order_; in an inner node count is 0
  // and first is the id of the left child.
  if (node.count > 0) {
    for (int32_t i = node.first; i < node.first + node.count; ++i) {
      const Triangle& t = faces_[static_cast<size_t>(order_[static_cast<size_t>(i)])];
      double p[3];
      ClosestPointOnTriangle(q, t.a, t.b, t.c, p);
      const double d = DistanceSq(q, p);
      // On an exact tie the lower face number wins, so the answer does not depend on the order in
      // which the leaves are visited.
      if (d < bestSq || (d == bestSq && t.face < best.Face)) {
        bestSq = d;
        best.Face = t.face;
        best.Point = {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
        const double da = DistanceSq(p, t.a), db = DistanceSq(p, t.b), dc = DistanceSq(p, t.c);
        // Measured from the point on the surface, not from the query; ties go to the earlier
        // corner.
        best.NearestCorner = da <= db && da <= dc ? 0 : db <= dc ? 1 : 2;
      }
    }
    return;
  }
  int32_t children[2] = {node.first, node.right};
  double d[2];
  for (int k = 0; k < 2; ++k) {
    const Node& c = nodes_[static_cast<size_t>(children[k])];
    d[k] = BoxDistanceSq(c.lo, c.hi, q);
  }
  // The nearer box goes first to shrink bestSq early, which often rules out the other one. The
  // order affects speed only.
  const int nearFirst = d[1] < d[0] ? 1 : 0;
  for (int j = 0; j < 2; ++j) {
    const int k = j == 0 ? nearFirst : 1 - nearFirst;
    // Equal distances may still hold a face of lower index.
    if (d[k] <= bestSq) Search(children[k], q, best, bestSq);
  }
}

SurfacePoint TriangleIndex::Nearest(const Vec3& query) const {
  SurfacePoint best{};
  if (nodes_.empty()) return best;
  const double q[3] = {query.x, query.y, query.z};
  // Starts at infinity so that the first finite distance is taken. Search works on squared
  // distances, and the root is drawn once at the end.
  double bestSq = std::numeric_limits<double>::infinity();
  Search(0, q, best, bestSq);
  best.Distance = std::sqrt(bestSq);
  return best;
}

}  // namespace kav
