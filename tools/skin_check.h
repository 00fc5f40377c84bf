#pragma once
// The asset check a pipeline runs before it ships a creature: how many vertices each bone
// moves, which are unassigned, which co-located vertices (as at texture seams) would tear
// apart because they follow different bones, and which left/right bone pairs move different
// numbers of vertices, and which bones share a joint number, so that the file cannot keep
// their vertices apart.
#include <cstdint>
#include <vector>

#include "model/model.h"
#include "weights/alias.h"

namespace kav {

struct BoneVertexCount {
  int16_t Bone;
  int32_t Vertices;
};

struct ColocatedVertices {
  Vec3 Position;
  std::vector<int32_t> Vertices;  // in index order
  std::vector<int16_t> Bones;     // the bone of each, 0 for unassigned
};

struct PairMismatch {
  int16_t First, Second;  // First is the bone with the lower index
  int32_t FirstCount, SecondCount;
};

// Bones of one skeleton whose names give the same joint number: the file writes their vertices
// with that number, and reading it back gives them all to one of the bones. Number -1 is also
// what the file writes for an unassigned vertex, which then comes back with the bone.
struct JointClash {
  int16_t Joint;
  std::vector<int16_t> Bones;  // in index order; one bone alone when the number is -1
};

struct SkinCheck {
  int32_t Mesh = 0;
  bool IsShadowMesh = false;
  int32_t VertexCount = 0;
  // The bones of the mesh's skeleton (skin or shadow), and any other bone that moves one of its
  // vertices, in index order.
  std::vector<BoneVertexCount> Bones;
  // Vertices whose entry is not a bone of the model (0, or outside the bone list).
  int32_t Unassigned = 0;
  std::vector<ColocatedVertices> Disagreements;
  bool PairsFromAliases = false;
  std::vector<PairMismatch> Mismatches;
  std::vector<JointClash> JointClashes;  // in order of their first bone

  // A clash fails even while its bones move no vertex: the next assignment to one of them
  // would be lost on saving.
  bool Passed() const { return Unassigned == 0 && Disagreements.empty() && JointClashes.empty(); }
};

// Checks one skin mesh. Left/right pairs are the bones' Mirror fields when an alias file is
// named like the mesh (aliases already applied), else the bone pairs mirroring finds by
// position with boneThreshold.
SkinCheck CheckSkin(const Model& model, int32_t mesh, const AliasTable& aliases,
                    float boneThreshold);

}  // namespace kav
