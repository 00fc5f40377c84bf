#pragma once
// Automatic assignment along the skeleton: every vertex of a skin mesh goes to the bone whose
// stretch of the skeleton it lies beside and can see from inside the body, the way a rigger
// cuts a creature at its joints.
//
// How a vertex is decided:
// - Bones are segments on the skeleton tree (SkeletonTree): a bone owns the stretch from its
//   point to each of its children. An end bone, and a bone on a chain that none of its children
//   continues (a head whose jaw hangs down from it: no child within 90 degrees of the chain's
//   way and none farther off than half the parent's link, or every child at home in another
//   piece, such as a jaw of its own; a knee bent past a right angle still carries its leg on),
//   also owns a stretch of its own: from its
//   point toward where the vertices nearest to it beyond its joint reach (their mean offset,
//   each weighted by its length), as far as they reach (at least a tenth and at most the whole
//   of the parent's length), settled over a few rounds; in each round the vertices are
//   measured against the stretch at its longest, so that it can grow into its body. Where the
//   bone's point sits in a tube of edge rings that runs on for more than three rings within 60
//   degrees of the way from the parent (a jaw, a snout, a tail), the stretch follows the tube
//   to its last ring instead. A lone bone is a point.
// - Joints cut as a rigger cuts: a bone owns nothing on its parent's side of its joint plane
//   (square to the bone where it branches off, halving the bend where it continues a chain),
//   and a bone that one child continues owns nothing beyond that child's plane. A branch (an
//   arm off the chest) does not cut its parent, whose body goes on around it. A vertex near a
//   stretch but past one of its joints is handed to the bone across that joint.
// - A vertex takes the nearest bone segment that it can see: the straight line from the
//   vertex to the nearest point of the segment crosses no face of the mesh (as in bone heat
//   and visibility weighting). Up to eight bones are tried, nearest first, none more than
//   twice as far as the nearest. Where the mesh is not closed (holes, several pieces, open
//   seams) a line can leave the body through a gap, so visibility is only ever a reason to
//   skip a bone: when none of them is visible the vertex takes the nearest segment, and it
//   counts as undecided.
// - A separate closed piece of the surface that holds bones of its own (most of a bone's
//   stretches lie inside it, counting a point for the smallest piece that holds it where pieces
//   overlap) gives its vertices only those bones and the bones up the chain from them: a leg's
//   tube pushed into the hips takes leg bones and, where the hip joint cuts it, the hips, never
//   a bone of the other leg; the body takes none of the leg's. Pieces that hold no bone (an
//   eye, a crest, an open sheet) take any.
// - Vertices at one spot (seam twins) are decided once, together.
// - The result is smoothed over the surface: a vertex whose neighbours mostly follow another
//   bone joins them, and in each piece of the surface every bone keeps only its largest
//   connected region; the smaller islands join the bone around them. Boundaries so end up near
//   the joints and every bone's vertices hang together.
// - Edge rings (weights/edge_rings.h) move as one: a ring that mostly follows one bone follows
//   it wholly, and the ring lying on a joint goes to the bone beyond it (a modeller's ring at a
//   knee belongs to the shin), unless its centre lies before the joint's cut.
// - Separate pieces that touch (a limb pushed into the body, a jaw under the head) hold one
//   bone wherever their points lie within the mirroring vertex threshold of each other: the
//   one nearer the skeleton's root, so the body keeps what rests on it and mirroring finds one
//   bone at every spot.
// - A mirror-symmetric mesh gets a mirror-symmetric result: where a vertex and its mirror image
//   (across x = 0) both exist, the right one (x > 0) gets the mirror partner of the left one's
//   bone, and a vertex on the centre line takes only bones that are their own partners
//   whenever one of those is among its candidates, so no tie leans to one side.
#include <cstdint>
#include <vector>

#include "model/model.h"
#include "weights/edit_state.h"
#include "weights/skeleton_tree.h"

namespace kav {

// Bone heat (weights/bone_heat.h) as a stage of the rule. Measured against creatures rigged by
// joint planes it loses points (heat draws its boundaries where heat from both sides is equal,
// not at the joints), so the rule does without it unless asked.
enum class SkeletonHeat {
  None,
  // Baran and Popovic's own: every vertex that sees a bone is bound to the nearest it sees,
  // and takes the bone whose heat is strongest; smoothing and regions follow.
  Pure,
  // Over the rule's result: every vertex is bound to the bone the rule gave it, follows the
  // strongest heat, and the joints cut again; smoothing and regions follow once more.
  OverTheResult,
};

struct SkeletonAssignSettings {
  // Pairs bones by position when the alias files name no mirror partners.
  float MirrorThreshold = 0.01f;
  // Points of separate surface pieces within this of each other (on every axis) take one bone.
  float MirrorVertexThreshold = 0.01f;
  SkeletonHeat Heat = SkeletonHeat::None;
};

struct SkeletonAssignment {
  // Per vertex (row v - 1) the bone; 0 when the skeleton has no bone or the position is not a
  // number.
  std::vector<int16_t> Bones;
  // Vertices that saw none of their candidate bones and took the nearest segment instead.
  int32_t Undecided = 0;
  // The skeleton used: the shadow bones for a mesh of the shadow model (its name holds "$")
  // when the model has shadow bones, else the skin bones.
  bool ShadowSkeleton = false;
};

// Bones are placed into the mesh's space with SkinOffset and SkinScale, as the nearest-point
// rule places them. An invalid mesh gives an empty result.
SkeletonAssignment AssignAlongSkeleton(const Model& model, const EditState& state, int32_t mesh,
                                       const SkeletonAssignSettings& settings = {});

// The skeleton a mesh is assigned to by AssignAlongSkeleton (see ShadowSkeleton).
bool UsesShadowSkeleton(const Model& model, int32_t mesh);

}  // namespace kav
