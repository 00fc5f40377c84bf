#include "weights/position_match.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace kav {
namespace {

bool IsFinite(const Vec3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

float Axis(const Vec3& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

bool Before(const Vec3& a, const Vec3& b) {
  if (a.x != b.x) return a.x < b.x;
  if (a.y != b.y) return a.y < b.y;
  return a.z < b.z;
}

bool Same(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The signed difference on one axis exactly as WithinMatchDistance computes it. For a fixed
// record it never decreases as the vertex coordinate grows (rounding is monotone), so the
// values at the two ends of a box bound it for every point inside.
double Gap(float vertex, float record) {
  return static_cast<double>(vertex) - static_cast<double>(record);
}

// The distinct places of the vertices in a k-d tree that counts, per node, the places no record
// has taken yet. Records are handed to it from the last to the first; each takes the places
// within its reach that are still free, which is then the last record those places match. A
// place is taken once, and a node with no free place or outside the reach is not entered, so
// many vertices on one spot, or near it, cost no more than one.
class FreePlaces {
 public:
  FreePlaces(const List1<Vec3>& vertices, std::vector<int32_t>& last) : last_(last) {
    std::vector<int32_t> rows;
    rows.reserve(static_cast<size_t>(vertices.Count()));
    // Places that are not finite match nothing, so they stay out of the tree.
    for (int32_t v = 1; v <= vertices.Count(); ++v)
      if (IsFinite(vertices[v])) rows.push_back(v);
    std::sort(rows.begin(), rows.end(),
              [&](int32_t a, int32_t b) { return Before(vertices[a], vertices[b]); });
    for (size_t i = 0; i < rows.size(); ++i) {
      if (i == 0 || !Same(vertices[rows[i]], places_.back())) {
        places_.push_back(vertices[rows[i]]);
        firstRow_.push_back(static_cast<int32_t>(i));
      }
    }
    firstRow_.push_back(static_cast<int32_t>(rows.size()));
    rows_ = std::move(rows);
    order_.resize(places_.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int32_t>(i);
    free_.assign(places_.size(), 1);
    if (!places_.empty()) Build(0, static_cast<int32_t>(places_.size()));
  }

  bool AnyFree() const { return !nodes_.empty() && nodes_[0].Free > 0; }

  void Take(const Vec3& record, int32_t recordNumber) {
    record_ = record;
    number_ = recordNumber;
    if (!nodes_.empty()) Take(0, false);
  }

 private:
  struct Node {
    std::array<float, 3> Low, High;  // the box around the node's places
    int32_t Begin, End;              // its places in order_
    int32_t Left = -1, Right = -1;   // none for a leaf
    int32_t Free;
  };
  static constexpr int32_t LeafSize = 8;

  int32_t Build(int32_t begin, int32_t end) {
    Node node;
    node.Begin = begin;
    node.End = end;
    node.Free = end - begin;
    for (int a = 0; a < 3; ++a) {
      node.Low[a] = node.High[a] = Axis(places_[order_[begin]], a);
      for (int32_t k = begin + 1; k < end; ++k) {
        const float c = Axis(places_[order_[k]], a);
        node.Low[a] = std::min(node.Low[a], c);
        node.High[a] = std::max(node.High[a], c);
      }
    }
    const int32_t index = static_cast<int32_t>(nodes_.size());
    nodes_.push_back(node);
    if (end - begin <= LeafSize) return index;
    int axis = 0;
    double widest = -1;
    for (int a = 0; a < 3; ++a) {
      const double width = static_cast<double>(node.High[a]) - node.Low[a];
      if (width > widest) {
        widest = width;
        axis = a;
      }
    }
    const int32_t middle = begin + (end - begin) / 2;
    std::nth_element(
        order_.begin() + begin, order_.begin() + middle, order_.begin() + end,
        [&](int32_t a, int32_t b) { return Axis(places_[a], axis) < Axis(places_[b], axis); });
    const int32_t left = Build(begin, middle);
    const int32_t right = Build(middle, end);
    nodes_[index].Left = left;
    nodes_[index].Right = right;
    return index;
  }

  // Takes the free places of the node within the record's reach; returns how many.
  int32_t Take(int32_t index, bool inside) {
    Node& node = nodes_[index];
    if (node.Free == 0) return 0;
    if (!inside) {
      inside = true;
      for (int a = 0; a < 3; ++a) {
        const double low = Gap(node.Low[a], Axis(record_, a));
        const double high = Gap(node.High[a], Axis(record_, a));
        if (high <= -WeightsMatchDistance || low >= WeightsMatchDistance) return 0;
        if (!(low > -WeightsMatchDistance && high < WeightsMatchDistance)) inside = false;
      }
    }
    int32_t taken = 0;
    if (node.Left < 0) {
      for (int32_t k = node.Begin; k < node.End; ++k) {
        const int32_t place = order_[k];
        if (!free_[place] || !(inside || WithinMatchDistance(places_[place], record_))) continue;
        free_[place] = 0;
        ++taken;
        for (int32_t i = firstRow_[place]; i < firstRow_[place + 1]; ++i)
          last_[static_cast<size_t>(rows_[i] - 1)] = number_;
      }
    } else {
      taken = Take(node.Left, inside);
      taken += Take(node.Right, inside);
    }
    nodes_[index].Free -= taken;
    return taken;
  }

  std::vector<int32_t>& last_;
  std::vector<Vec3> places_;       // distinct vertex places, in position order
  std::vector<int32_t> firstRow_;  // the vertices at place p: rows_[firstRow_[p] ..]
  std::vector<int32_t> rows_;
  std::vector<int32_t> order_;  // places in tree order
  std::vector<char> free_;
  std::vector<Node> nodes_;
  Vec3 record_;
  int32_t number_ = 0;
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
  FreePlaces places(vertices, last);
  // Of the records on one spot only the last can be a vertex's last match.
  std::vector<int32_t> order;
  order.reserve(records.size());
  for (size_t r = 0; r < records.size(); ++r)
    if (IsFinite(records[r])) order.push_back(static_cast<int32_t>(r));
  std::stable_sort(order.begin(), order.end(),
                   [&](int32_t a, int32_t b) { return Before(records[a], records[b]); });
  std::vector<int32_t> spots;
  for (size_t i = 0; i < order.size(); ++i)
    if (i + 1 == order.size() || !Same(records[order[i]], records[order[i + 1]]))
      spots.push_back(order[i]);
  std::sort(spots.begin(), spots.end(), std::greater<int32_t>());
  for (int32_t r : spots) {
    if (!places.AnyFree()) break;
    places.Take(records[static_cast<size_t>(r)], r + 1);
  }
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
