#pragma once
// Carrying a finished skin's assignments onto a re-made mesh (new topology, moved vertices):
// each destination vertex takes the bone of the nearest point of the source surface, the corner
// of the closest triangle nearest to that point. Bones are matched by name, since the two
// models number their skeletons independently.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "model/model.h"
#include "weights/model_edit.h"

namespace kav {

struct TransferRequest {
  const Model* Source = nullptr;
  int32_t SourceMesh = 0;
  int32_t Mesh = 0;  // of the edited model
  // A destination vertex farther than this from the source surface stays unassigned.
  double MaxDistance = std::numeric_limits<double>::infinity();
};

struct TransferCounts {
  int32_t Assigned = 0;     // vertices that took a bone
  int32_t Unassigned = 0;   // vertices whose source corner is unassigned
  int32_t TooFar = 0;       // farther than MaxDistance: left unassigned
  int32_t MissingBone = 0;  // the source bone has no bone of its name here: left unassigned
  // The names of the source bones the destination model lacks, in source bone order.
  std::vector<std::string> MissingBones;
};

// Every vertex of the destination mesh gets its bone (or 0); the mesh becomes a skin if it was
// not. False, with nothing changed, when either mesh is not valid or the source mesh is no skin
// or has no usable face.
bool TransferWeights(ModelEdit& edit, const TransferRequest& request, TransferCounts& counts);

// The report line: "Transferred weights: A vertices assigned, U unassigned in the source, F
// farther than the limit, M on bones this model lacks."
std::string TransferReportText(const TransferCounts& counts);

}  // namespace kav
