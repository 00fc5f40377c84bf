#pragma once
// Mirroring the bone assignments of one half of the edited mesh onto the other half.
#include <cstdint>
#include <string>

#include "platform/reporter.h"
#include "platform/ui.h"
#include "weights/alias.h"
#include "weights/mirror_match.h"
#include "weights/mirror_options.h"
#include "weights/model_edit.h"

namespace kav {

struct MirrorRequest {
  int32_t Mesh = 0;             // the edited mesh (EditState::EditedMesh)
  MirrorOptions Options;        // the dialog's choices
  MirrorThresholds Thresholds;  // the two settings of the Options menu
  // Mirror partners come from the bones' Mirror fields when the option is on and the table
  // holds a file named like the mesh; otherwise from bone positions.
  bool BoneAliasNames = true;
  const AliasTable* Aliases = nullptr;
  MirrorMatcher Matcher = MirrorMatcher::Grid;
};

// What one mirroring did, for the report the user sees.
struct MirrorCounts {
  int32_t Mirrored = 0;        // vertices whose bone changed
  int32_t NoMirrorVertex = 0;  // destination vertices without any mirror vertex
  int32_t NoPartner = 0;       // destination vertices whose mirror vertex's bone has no partner
};

// "Mirrored N vertices; M destination vertices have no mirror vertex; K have a mirror vertex
// whose bone has no partner."
std::string MirrorReportText(const MirrorCounts& counts);

// True when mirroring the mesh takes its partners from the alias Mirror fields.
bool MirrorUsesAliases(const Model& model, const MirrorRequest& request);

// Runs the mirroring through the edit. Each bone pair found by position is logged as
// "<destination> : <source>"; the log is not brought up. A failure shows
// "Runtime error in MirrorWeights" and returns false, keeping the changes made before it.
// Returns false without a message when the mesh index is not valid.
// When counts is given it receives what the mirroring did.
bool MirrorWeights(ModelEdit& edit, const MirrorRequest& request, Reporter& report, Ui& ui,
                   MirrorCounts* counts = nullptr);

}  // namespace kav
