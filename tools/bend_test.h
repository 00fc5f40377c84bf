#pragma once
// The bend test: a posed check that needs no eyes. Every bone of a skin's skeleton is bent in
// turn about each of the file's axes, and the faces that tear open are counted: a vertex left
// on the wrong bone stays behind while its neighbours move, and the faces around it stretch.
#include <cstdint>
#include <string>
#include <vector>

#include "model/model.h"
#include "weights/edit_state.h"

namespace kav {

inline constexpr double BendDegrees = 30;
// An edge tears when it grows to more than this many times its bind length, and a vertex is
// left far from every neighbour when all its edges tore and no vertex at its very place (a seam
// twin) moved with it; the faces around such a vertex are the torn faces. With one bone per
// vertex every face across a joint stretches (on the sample up to almost five times, at the
// jaw), so stretch alone cannot tell a stray from a joint; what tells them apart is that a
// vertex on the right bone always keeps a neighbour on its own bone, whose edge keeps its length
// exactly. Any factor above 1 passes such vertices; a quarter of an edge is a gap that shows at
// the start view, while a vertex left behind right at its joint, which moves less than that,
// sits where the joint's boundary could as well be drawn. On the sample, a thigh vertex left on
// the pelvis is found from about half the thigh's length below the hip.
inline constexpr double TearFactor = 1.25;

struct BoneBend {
  int16_t Bone = 0;
  // Faces with a corner at a vertex left far from every neighbour in any of the three bends,
  // each counted once.
  int32_t TornFaces = 0;
  // The vertices left far from every neighbour in one of the bends.
  std::vector<int32_t> StrayVertices;
};

struct BendTest {
  int32_t Mesh = 0;
  std::vector<BoneBend> Bones;  // the mesh's skeleton (skin or shadow bones), in index order
  bool Passed() const;
};

// Bends every bone of the mesh's skeleton: shadow bones for the shadow mesh, skin bones for any
// other. Bones are placed in the mesh and carry their children as the pose module does. An
// invalid or non-skin mesh gives no bones.
BendTest RunBendTest(const Model& model, const EditState& edit, int32_t mesh);

// "Faces torn by bending <bone>: N" per bone, each followed, where vertices were left behind, by
// one line naming them.
std::vector<std::string> BendTestLines(const Model& model, const BendTest& test);

// The bend test of the skin mesh and then of the shadow mesh (where there is one), each under a
// line that names the mesh; passed tells whether no face tore. What check --bend prints and the
// window's Tools > "Bend Test" writes into the Info Log.
std::vector<std::string> BendTestReport(const Model& model, const EditState& edit, bool& passed);

}  // namespace kav
