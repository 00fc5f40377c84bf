#pragma once
// Building blocks of the generated creatures: tubes swept along stations, mirrored copies, and
// the assembly of parts into one mesh of the model (normals, seams, the axis exchange).
// Geometry is worked out in the model file's frame: x to the creature's right, y forward, z up.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/model.h"

namespace kav::sample {

struct P3 {
  double x = 0, y = 0, z = 0;
};
inline P3 operator+(P3 a, P3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline P3 operator-(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline P3 operator*(P3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double Dot(P3 a, P3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline P3 Cross(P3 a, P3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
P3 Normalized(P3 a);
inline P3 Lerp(P3 a, P3 b, double t) { return a + (b - a) * t; }

// One cross-section of a tube: an ellipse with half extents ra (along the ring axis A) and rb
// (along B), its texture coordinate v, and the bone that its ring follows.
struct Station {
  P3 center;
  double ra = 0, rb = 0;
  double v = 0;
  int16_t bone = 0;
};

struct PartVertex {
  P3 pos;
  double u = 0, v = 0;
  int16_t bone = 0;
};

// A closed surface: triangles run counter-clockwise seen from outside.
struct Part {
  std::vector<PartVertex> vertices;
  std::vector<std::array<int32_t, 3>> triangles;
  int16_t materialRef = 0;
};

// Sweeps rings of `around` points along the stations and closes both ends with a point.
// Point k of a ring lies at the angle 2 pi k / around from the axis A towards B = T x A, where
// T is the direction in which the stations run and A is `reference` made perpendicular to T.
// Each ring ends with one more vertex at exactly the position of its first, with u = 1: the
// texture seam lies along A. When T and the reference have no x part, the sine of the angles
// k and around - k is taken with exactly opposite signs, so that the tube is mirrored across
// x = 0 to the last bit.
Part Tube(const std::vector<Station>& stations, int around, P3 reference, int16_t materialRef);

// The part mirrored across x = 0, triangles turned so that they still face outwards, bones
// replaced by their mirror partners.
Part MirroredX(const Part& part, const std::function<int16_t(int16_t)>& mirrorBone);

// Collects parts into one skin mesh.
class MeshAssembly {
 public:
  // With grid > 0 every position, normal and texture coordinate is rounded to a multiple of
  // 1 / grid, so that the 7 significant digits of the file hold the values exactly and mirror
  // images stay exact; 0 keeps full precision.
  explicit MeshAssembly(double grid) : grid_(grid) {}
  void Add(const Part& part);
  void AddAll(const std::vector<Part>& parts) {
    for (const Part& p : parts) Add(p);
  }
  int32_t VertexCount() const { return static_cast<int32_t>(vertices_.size()); }
  int32_t FaceCount() const { return static_cast<int32_t>(triangles_.size()); }

  // The mesh as the model holds it: one normal and one texture coordinate per vertex, each
  // face using the same index for all three; normals averaged over every vertex at the same
  // position (so seams shade smoothly) and mirrored exactly where the positions are.
  Mesh Finish(const std::string& name, const std::vector<std::string>& materialNames) const;

 private:
  double grid_;
  std::vector<PartVertex> vertices_;
  struct Tri {
    std::array<int32_t, 3> v;
    int16_t materialRef;
  };
  std::vector<Tri> triangles_;
};

// A file-frame point as the model holds it: (x, y, z) becomes (x, z, -y).
Vec3 Held(P3 p);

// v rounded to the nearest multiple of 1 / grid (halves to even), never -0; v itself when
// grid is 0.
double RoundTo(double v, double grid);

}  // namespace kav::sample
