#pragma once
// How the vertices of one mesh hang together: which share a face edge, and which sit on the
// same spot (texture seams split one surface point into several vertices). Automatic
// assignment, fill, grow and shrink, clean-up and the bend test all walk the surface with it,
// so it is built once per mesh and never by each tool on its own.
#include <cstdint>
#include <vector>

#include "model/model.h"

namespace kav {

class MeshTopology {
 public:
  MeshTopology() = default;
  // Faces whose corners name no vertex of the mesh are skipped; vertices with NaN
  // coordinates are twins of nothing.
  explicit MeshTopology(const Mesh& mesh);

  int32_t VertexCount() const { return vertexCount_; }

  // The vertices that share a face edge with v (1-based), each once, in index order.
  struct Range {
    const int32_t* first;
    const int32_t* last;
    const int32_t* begin() const { return first; }
    const int32_t* end() const { return last; }
    size_t size() const { return static_cast<size_t>(last - first); }
  };
  Range EdgeNeighbours(int32_t v) const;
  // The same, with the edge neighbours of v's seam twins and the twins themselves added: the
  // neighbours of the surface point v lies on.
  Range SurfaceNeighbours(int32_t v) const;

  // The vertices at exactly v's position (v included), in index order; a vertex with no twin
  // is a group of its own. Group ids count from 0 to GroupCount() - 1.
  int32_t TwinGroup(int32_t v) const { return group_[static_cast<size_t>(v - 1)]; }
  int32_t GroupCount() const { return static_cast<int32_t>(groupStart_.size()) - 1; }
  Range GroupMembers(int32_t group) const;
  Range Twins(int32_t v) const { return GroupMembers(TwinGroup(v)); }

  // The pieces of the surface (connected through edges and seam twins): a piece id per
  // vertex, from 0, in order of each piece's lowest vertex.
  const std::vector<int32_t>& Pieces() const { return piece_; }
  int32_t PieceCount() const { return pieceCount_; }

 private:
  int32_t vertexCount_ = 0;
  std::vector<int32_t> edgeStart_, edges_;
  std::vector<int32_t> surfaceStart_, surface_;
  std::vector<int32_t> group_, groupStart_, groupMembers_;
  std::vector<int32_t> piece_;
  int32_t pieceCount_ = 0;
};

// Every vertex reachable from start through SurfaceNeighbours on which keep(v) holds (start
// included when it holds there), in the order a breadth-first walk meets them.
template <typename Keep>
std::vector<int32_t> FloodFill(const MeshTopology& topology, int32_t start, Keep keep) {
  std::vector<int32_t> found;
  if (start < 1 || start > topology.VertexCount() || !keep(start)) return found;
  std::vector<char> seen(static_cast<size_t>(topology.VertexCount()) + 1, 0);
  seen[static_cast<size_t>(start)] = 1;
  found.push_back(start);
  for (size_t i = 0; i < found.size(); ++i) {
    for (int32_t n : topology.SurfaceNeighbours(found[i])) {
      if (seen[static_cast<size_t>(n)] || !keep(n)) continue;
      seen[static_cast<size_t>(n)] = 1;
      found.push_back(n);
    }
  }
  return found;
}

}  // namespace kav
