#pragma once
// The skeleton as a rigger draws it: one tree over the skin bones (or over the shadow bones),
// with every bone's parent and children and its mirror partner. Parents come from the alias
// files (Bone::Parent, as export and the bone drawing use them); a bone without one is hung on
// the tree by its joint number and the shortest link to the bones already on it, which is how
// a rigger joins a chain to its nearest neighbour toward the root. Automatic assignment, the bend
// test and the pose all walk it, so it is built here once and for any of them.
#include <cstdint>
#include <vector>

#include "model/model.h"

namespace kav {

struct SkeletonTree {
  // The bones of the tree (skin or shadow), in index order.
  std::vector<int16_t> Bones;
  // Indexed by bone (0..BoneCount, 0 unused): the parent on the tree (0 for the root and for
  // bones that are not on it), whether that parent came from the alias files, the children in
  // index order, and the mirror partner (the bone itself for one on the centre line, 0 when
  // none is known).
  std::vector<int16_t> Parent;
  std::vector<char> ParentFromAlias;
  std::vector<std::vector<int16_t>> Children;
  std::vector<int16_t> Mirror;
  std::vector<char> InTree;
  int16_t Root = 0;

  bool Contains(int32_t bone) const {
    return bone >= 1 && static_cast<size_t>(bone) < InTree.size() && InTree[bone];
  }
};

struct SkeletonTreeOptions {
  bool Shadow = false;  // the shadow bones ("$j$" in the name) instead of the skin bones
  // Bones within this of each other's mirror image across x = 0 (on every axis) are partners
  // when the alias files name none; a bone within it of the plane is its own partner.
  float MirrorThreshold = 0.01f;
};

// The tree over the model's bones of the chosen kind.
//
// Alias parents are kept when they name a bone of the same kind; one that would close a loop
// is dropped.
//
// Without any alias parent, when every bone's name ends in a joint number and one bone has the
// lowest, the numbers are followed, since the game numbers joints from the root outward: the
// lowest is the root, and in number order each bone hangs on the nearest bone numbered below
// it whose mirror partner is also numbered below its own partner (so both sides mirror).
//
// Otherwise the pieces that are left are joined as a minimum spanning tree grows: starting
// from the largest piece of alias parents (or, with none, from the root chosen below), the
// piece whose top bone lies nearest to a bone already joined is hung on that bone, until all
// are joined.
//
// Either way, as a rigger draws a chain: a bone that lies back toward the root from a
// candidate parent (against the direction the parent's own bone came in) counts as up to
// twice as far from it, so a shoulder beside the neck hangs on the chest it rises from and a
// jaw just below the head still hangs on the head. A link never crosses the centre line (a
// bone farther than the mirror threshold left of x = 0 is not hung on one as far right), and a
// bone on the centre line hangs on a bone on it, unless nothing else is left. Equal distances
// prefer a parent on the centre line, then the lower index, so a mirror-symmetric skeleton
// gets a mirror-symmetric tree.
//
// When the spanning tree grows without alias parents, the root is the bone at the tree's
// centre: among the bones whose longest path along the tree to an end is within 15% of the
// shortest such, the lowest joint number, then the one nearest the centre line, then the
// lower index.
//
// Mirror partners are the bones' Mirror fields when the alias files give them, else found by
// position with the threshold.
SkeletonTree BuildSkeletonTree(const Model& model, const SkeletonTreeOptions& options);

}  // namespace kav
