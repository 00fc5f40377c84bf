/*
 * Turns stations into closed tubes and joins such parts into one mesh. Tube lays down the rings,
 * then the triangles between them, then the two end points; MirroredX derives the other side from
 * a finished part. MeshAssembly::Add rounds and renumbers each part as it arrives, and Finish
 * computes the normals and converts to the model's axes and its indices from 1. Seams and mirror
 * images are matched by comparing coordinates for equality, so positions that belong together have
 * to be equal to the last bit.
 */
#include "samples/loft.h"

#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>
#include <tuple>

namespace kav::sample {

// A zero vector comes back unchanged instead of being divided by zero.
P3 Normalized(P3 a) {
  double len = std::sqrt(Dot(a, a));
  return len > 0 ? a * (1.0 / len) : a;
}

Vec3 Held(P3 p) {
  return Vec3{static_cast<float>(p.x), static_cast<float>(p.z), -static_cast<float>(p.y)};
}

Part Tube(const std::vector<Station>& stations, int around, P3 reference, int16_t materialRef) {
  const size_t n = stations.size();
  if (n < 2 || around < 3) throw std::invalid_argument("a tube needs 2 stations and 3 sides");

  // Angles of one ring; the lower half is the upper half with the sine negated, so mirror
  // images come out exactly opposite.
  std::vector<double> cosines(around + 1), sines(around + 1);
  // Each step fills k and its opposite: with 5 sides, k = 0, 1, 2 sets the pairs 0/5, 1/4 and 2/3.
  for (int k = 0; 2 * k <= around; ++k) {
    const double angle = 2 * std::numbers::pi * k / around;
    cosines[k] = cosines[around - k] = std::cos(angle);
    sines[k] = std::sin(angle);
    sines[around - k] = -sines[k];
  }
  // The loop leaves -0 at the seam and, for an even count, a tiny nonzero sine at half a turn,
  // because pi is not exact in a double. Both are set to their exact values.
  sines[0] = sines[around] = 0;
  if (around % 2 == 0) {
    cosines[around / 2] = -1;
    sines[around / 2] = 0;
  }

  Part part;
  part.materialRef = materialRef;
  // The direction runs from the previous station to the next; at the two ends the station itself
  // stands in for the neighbour it lacks.
  auto tangent = [&](size_t i) {
    const P3 a = stations[i == 0 ? 0 : i - 1].center;
    const P3 b = stations[i + 1 == n ? n - 1 : i + 1].center;
    return Normalized(b - a);
  };
  const int ring = around + 1;
  for (size_t i = 0; i < n; ++i) {
    const Station& st = stations[i];
    const P3 t = tangent(i);
    // Removes the part of reference that lies along t. The two must not be parallel, or a and b
    // become zero and the ring collapses to its centre.
    const P3 a = Normalized(reference - t * Dot(reference, t));
    const P3 b = Cross(t, a);
    for (int k = 0; k < ring; ++k) {
      PartVertex pv;
      pv.pos = st.center + a * (cosines[k] * st.ra) + b * (sines[k] * st.rb);
      pv.u = static_cast<double>(k) / around;
      pv.v = st.v;
      pv.bone = st.bone;
      part.vertices.push_back(pv);
    }
    part.vertices.back().pos = part.vertices[part.vertices.size() - ring].pos;  // the seam
  }
  auto at = [&](size_t i, int k) { return static_cast<int32_t>(i * ring + k); };
  for (size_t i = 0; i + 1 < n; ++i)
    for (int k = 0; k < around; ++k) {
      part.triangles.push_back({at(i, k), at(i, k + 1), at(i + 1, k + 1)});
      part.triangles.push_back({at(i, k), at(i + 1, k + 1), at(i + 1, k)});
    }

  // Close both ends with a point a little beyond the last ring.
  auto apex = [&](size_t i, double direction) {
    const Station& st = stations[i];
    PartVertex pv;
    pv.pos = st.center + tangent(i) * (direction * 0.5 * std::min(st.ra, st.rb));
    pv.u = 0.5;
    pv.v = st.v;
    pv.bone = st.bone;
    part.vertices.push_back(pv);
    return static_cast<int32_t>(part.vertices.size() - 1);
  };
  const int32_t first = apex(0, -1), last = apex(n - 1, 1);
  for (int k = 0; k < around; ++k) {
    // The two fans run in opposite directions around their rings, so that both face outwards.
    part.triangles.push_back({first, at(0, k + 1), at(0, k)});
    part.triangles.push_back({at(n - 1, k), at(n - 1, k + 1), last});
  }
  return part;
}

Part MirroredX(const Part& part, const std::function<int16_t(int16_t)>& mirrorBone) {
  Part out = part;
  for (PartVertex& v : out.vertices) {
    v.pos.x = -v.pos.x;
    v.bone = mirrorBone(v.bone);
  }
  // A reflection reverses the turning direction of a triangle; swapping two corners restores it.
  for (auto& t : out.triangles) std::swap(t[1], t[2]);
  return out;
}

double RoundTo(double v, double grid) {
  if (grid <= 0) return v;
  double r = std::nearbyint(v * grid) / grid;
  return r == 0 ? 0.0 : r;  // no negative zero
}

void MeshAssembly::Add(const Part& part) {
  // Taken before the part's vertices are appended: if 100 are already held, the part's index 0
  // becomes 100.
  const int32_t base = VertexCount();
  for (PartVertex v : part.vertices) {
    v.pos = {RoundTo(v.pos.x, grid_), RoundTo(v.pos.y, grid_), RoundTo(v.pos.z, grid_)};
    v.u = RoundTo(v.u, grid_);
    v.v = RoundTo(v.v, grid_);
    vertices_.push_back(v);
  }
  for (const auto& t : part.triangles)
    triangles_.push_back({{base + t[0], base + t[1], base + t[2]}, part.materialRef});
}

Mesh MeshAssembly::Finish(const std::string& name,
                          const std::vector<std::string>& materialNames) const {
  if (VertexCount() > MaxListEntries || FaceCount() > MaxListEntries)
    throw std::length_error("mesh " + name + " is larger than the format allows");

  // Normals: area-weighted face normals summed per position, so that the two vertices of a
  // seam get the same one.
  using Key = std::tuple<double, double, double>;
  std::map<Key, P3> sums;
  auto key = [](P3 p) { return Key{p.x, p.y, p.z}; };
  for (const Tri& t : triangles_) {
    const P3 a = vertices_[t.v[0]].pos, b = vertices_[t.v[1]].pos, c = vertices_[t.v[2]].pos;
    // Left unnormalized on purpose: its length is twice the triangle's area, which gives the
    // weighting, and a triangle without area adds nothing.
    const P3 n = Cross(b - a, c - a);
    for (int32_t i : t.v) {
      P3& s = sums[key(vertices_[i].pos)];
      s = s + n;
    }
  }
  // Where the mesh has a mirror image of a position, its normal is the mirror image too, to
  // the last bit: the left half takes the right half's sums, the plane x = 0 gets no x part.
  for (auto& [k, s] : sums) {
    const double x = std::get<0>(k);
    if (x == 0) s.x = 0;
    // Only sums at x < 0 are overwritten and only those at x > 0 are read, so the order of the
    // loop does not matter.
    if (x < 0) {
      auto mirror = sums.find(Key{-x, std::get<1>(k), std::get<2>(k)});
      if (mirror != sums.end()) s = P3{-mirror->second.x, mirror->second.y, mirror->second.z};
    }
  }

  Mesh mesh;
  mesh.Name = name;
  mesh.IsSkin = true;
  for (const std::string& m : materialNames) mesh.MaterialRefs.Append().Name = m;
  for (const PartVertex& v : vertices_) {
    // A vertex that no triangle uses gets a zero sum here, and so a zero normal.
    const P3 n = Normalized(sums[key(v.pos)]);
    mesh.Vertices.Append(Held(v.pos));
    mesh.Normals.Append(Held({RoundTo(n.x, grid_), RoundTo(n.y, grid_), RoundTo(n.z, grid_)}));
    mesh.TexCoords.Append(TexCoord{static_cast<float>(v.u), static_cast<float>(v.v)});
    mesh.VertexBones.Append(v.bone);
  }
  for (const Tri& t : triangles_) {
    Face f;
    for (int c = 0; c < 3; ++c)
      f.VertexIndex[c] = f.NormalIndex[c] = f.TexCoordIndex[c] = static_cast<int16_t>(t.v[c] + 1);
    f.MaterialRefIndex = t.materialRef;
    mesh.Faces.Append(f);
  }
  return mesh;
}

}  // namespace kav::sample
