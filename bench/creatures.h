#pragma once
// Test creatures for automatic assignment, built unlike the sample and rigged the way riggers
// do: the biped and the quadruped cut between joint planes, the bird and the spider by other
// hands. All are mirror-symmetric to the last bit and made from fixed numbers only.
#include <string>

#include "model/model.h"

namespace kav::creatures {

struct Creature {
  std::string Title;
  Model TheModel;     // one skin mesh (mesh 1) with its authored bones, one instance
  std::string Alias;  // the alias file of the skin: names, parents and mirror partners
};

// A biped standing in a relaxed A pose: one closed, welded surface (no seams, no separate
// pieces) traced from a smooth union of capsules by marching tetrahedra, about 12000 vertices,
// 17 bones.
Creature BuildBiped();

// A four-legged animal of few, coarse tubes that run into each other (every leg, the neck and
// the tail a piece of its own, with texture seams), about 1500 vertices, 19 bones. Kept back
// as the hold-out.
Creature BuildQuadruped();

// Further hold-outs, made and rigged unlike the two above (see winged_and_legged.cpp):
// a bird of welded lofts, thin slab wings and separate feather plates, its bones painted with
// envelopes, about 4000 vertices, 22 bones;
Creature BuildBird();
// and a spider of icospheres (with texture seams) and seamed five-sided leg tubes, its pieces
// picked whole and its legs lassoed in the top view, about 3000 vertices, 28 bones.
Creature BuildSpider();

// The final hold-outs (final_holdouts.cpp), measured only at the end and rigged by yet other
// hands: a humanoid warden of a subdivided box cage with a coat skirt, belt, helmet, fingers,
// swords and a braid, its bones selected as edge loops, about 5000 vertices, 35 bones;
Creature BuildWarden();
// and a long, low salamander of one zippered, seamed tube with a separate jaw and legs, its
// bones painted and cleaned into one region a bone per piece, about 3000 vertices, 26 bones.
Creature BuildSalamander();

}  // namespace kav::creatures
