#include "weights/position_match.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kav {
namespace {

bool IsFinite(const Vec3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

float Axis(const Vec3& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// The record coordinates within the match distance of a vertex coordinate, as the closed range
// of floats [Low, High]. WithinMatchDistance takes the difference in double; for a fixed vertex
// that difference never increases as the record coordinate grows (rounding is monotone), so
// the coordinates it accepts are one unbroken run of floats, found here by stepping from an
// estimate to where the test itself changes its answer.
struct Reach {
  float Low, High;
};

double Gap(float vertex, float record) {
  return static_cast<double>(vertex) - static_cast<double>(record);
}

Reach ReachOf(float vertex) {
  constexpr float Up = std::numeric_limits<float>::infinity();
  float low = static_cast<float>(static_cast<double>(vertex) - WeightsMatchDistance);
  while (Gap(vertex, low) < WeightsMatchDistance) low = std::nextafter(low, -Up);
  while (!(Gap(vertex, low) < WeightsMatchDistance)) low = std::nextafter(low, Up);
  float high = static_cast<float>(static_cast<double>(vertex) + WeightsMatchDistance);
  while (Gap(vertex, high) > -WeightsMatchDistance) high = std::nextafter(high, Up);
  while (!(Gap(vertex, high) > -WeightsMatchDistance)) high = std::nextafter(high, -Up);
  return Reach{low, high};
}

// The records in a k-d tree whose every node knows the last record below it. A vertex's last
// match is found by looking first where the later records are and leaving every node that
// lies outside the vertex's reach or holds no record later than the best found so far; a node
// that lies wholly within the reach gives its last record without being entered. So records
// and vertices crowded on one spot, or within one match distance, cost next to nothing.
class RecordTree {
 public:
  explicit RecordTree(const std::vector<Vec3>& records) {
    // Records that are not finite match nothing, so they stay out of the tree.
    for (size_t r = 0; r < records.size(); ++r)
      if (IsFinite(records[r]))
        points_.push_back(
            {{records[r].x, records[r].y, records[r].z}, static_cast<int32_t>(r + 1)});
    if (!points_.empty()) Build(0, static_cast<int32_t>(points_.size()));
  }

  // The number of the last record within the match distance of the vertex; 0 for none.
  int32_t LastMatch(const Vec3& vertex) {
    if (nodes_.empty() || !IsFinite(vertex)) return 0;
    for (int a = 0; a < 3; ++a) reach_[a] = ReachOf(Axis(vertex, a));
    best_ = 0;
    Visit(0);
    return best_;
  }

 private:
  struct Point {
    std::array<float, 3> At;
    int32_t Number;
  };
  struct Node {
    std::array<float, 3> Low, High;  // the box around the node's records
    int32_t Begin, End;              // its records in points_
    int32_t Left = -1, Right = -1;   // none for a leaf
    int32_t Last;                    // the largest record number below it
  };
  static constexpr int32_t LeafSize = 8;

  // Builds the node over points_[begin, end) and those below it; returns its index.
  int32_t Build(int32_t begin, int32_t end) {
    const int32_t index = static_cast<int32_t>(nodes_.size());
    nodes_.emplace_back();
    Node node;
    node.Begin = begin;
    node.End = end;
    node.Last = 0;
    node.Low = node.High = points_[begin].At;
    for (int32_t k = begin; k < end; ++k) {
      node.Last = std::max(node.Last, points_[k].Number);
      for (int a = 0; a < 3; ++a) {
        node.Low[a] = std::min(node.Low[a], points_[k].At[a]);
        node.High[a] = std::max(node.High[a], points_[k].At[a]);
      }
    }
    int axis = 0;
    double widest = -1;
    for (int a = 0; a < 3; ++a) {
      const double width = static_cast<double>(node.High[a]) - node.Low[a];
      if (width > widest) {
        widest = width;
        axis = a;
      }
    }
    // All on one spot, a node is within every reach that touches it and is never entered.
    if (end - begin > LeafSize && widest > 0) {
      const int32_t middle = begin + (end - begin) / 2;
      std::nth_element(points_.begin() + begin, points_.begin() + middle, points_.begin() + end,
                       [axis](const Point& a, const Point& b) { return a.At[axis] < b.At[axis]; });
      node.Left = Build(begin, middle);
      node.Right = Build(middle, end);
    }
    nodes_[index] = node;
    return index;
  }

  bool Reaches(const std::array<float, 3>& p) const {
    return p[0] >= reach_[0].Low && p[0] <= reach_[0].High && p[1] >= reach_[1].Low &&
           p[1] <= reach_[1].High && p[2] >= reach_[2].Low && p[2] <= reach_[2].High;
  }

  void Visit(int32_t index) {
    const Node& node = nodes_[index];
    if (node.Last <= best_) return;
    bool inside = true;
    for (int a = 0; a < 3; ++a) {
      if (node.High[a] < reach_[a].Low || node.Low[a] > reach_[a].High) return;
      if (node.Low[a] < reach_[a].Low || node.High[a] > reach_[a].High) inside = false;
    }
    if (inside) {
      best_ = node.Last;
    } else if (node.Left < 0) {
      for (int32_t k = node.Begin; k < node.End; ++k)
        if (points_[k].Number > best_ && Reaches(points_[k].At)) best_ = points_[k].Number;
    } else if (nodes_[node.Left].Last >= nodes_[node.Right].Last) {
      Visit(node.Left);
      Visit(node.Right);
    } else {
      Visit(node.Right);
      Visit(node.Left);
    }
  }

  std::vector<Point> points_;
  std::vector<Node> nodes_;
  std::array<Reach, 3> reach_;
  int32_t best_ = 0;
};

}  // namespace

bool WithinMatchDistance(const Vec3& vertex, const Vec3& record) {
  return std::fabs(static_cast<double>(vertex.x) - record.x) < WeightsMatchDistance &&
         std::fabs(static_cast<double>(vertex.y) - record.y) < WeightsMatchDistance &&
         std::fabs(static_cast<double>(vertex.z) - record.z) < WeightsMatchDistance;
}

std::vector<int32_t> LastMatchingRecords(const List1<Vec3>& vertices,
                                         const std::vector<Vec3>& records) {
  std::vector<int32_t> last(static_cast<size_t>(vertices.Count()), 0);
  RecordTree tree(records);
  for (int32_t v = 1; v <= vertices.Count(); ++v)
    last[static_cast<size_t>(v - 1)] = tree.LastMatch(vertices[v]);
  return last;
}

std::vector<int32_t> LastMatchingRecordsLiteral(const List1<Vec3>& vertices,
                                                const std::vector<Vec3>& records) {
  std::vector<int32_t> last(static_cast<size_t>(vertices.Count()), 0);
  for (size_t r = 0; r < records.size(); ++r)
    for (int32_t v = 1; v <= vertices.Count(); ++v)
      if (WithinMatchDistance(vertices[v], records[r]))
        last[static_cast<size_t>(v - 1)] = static_cast<int32_t>(r + 1);
  return last;
}

}  // namespace kav
