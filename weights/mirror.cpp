#include "weights/mirror.h"

#include <exception>
#include <string>
#include <vector>

namespace kav {

std::string MirrorReportText(const MirrorCounts& c) {
  return "Mirrored " + std::to_string(c.Mirrored) + " vertices; " +
         std::to_string(c.NoMirrorVertex) + " destination vertices have no mirror vertex; " +
         std::to_string(c.NoPartner) + " have a mirror vertex whose bone has no partner.";
}

bool MirrorUsesAliases(const Model& model, const MirrorRequest& request) {
  const Mesh* mesh = model.Meshes.At(request.Mesh);
  return mesh && request.BoneAliasNames && request.Aliases &&
         HasAliasFileFor(*request.Aliases, mesh->Name);
}

bool MirrorWeights(ModelEdit& edit, const MirrorRequest& request, Reporter& report, Ui& ui,
                   MirrorCounts* counts) {
  const Model& model = edit.Target();
  const Mesh* mesh = model.Meshes.At(request.Mesh);
  if (!mesh) return false;
  const List1<int16_t> before = mesh->VertexBones;
  // Per vertex: 1 when it has a mirror vertex, 2 when one of those has a bone without partner.
  std::vector<uint8_t> seen(static_cast<size_t>(mesh->VertexCount()) + 1, 0);
  try {
    const MirrorOptions& options = request.Options;
    const bool aliasMode = MirrorUsesAliases(model, request);
    List1<int16_t> partner;
    if (!aliasMode)
      partner = MatchMirrorBones(model, options.Direction, request.Thresholds.Bone,
                                 [&](int32_t b, int32_t c) {
                                   report.LogLine(std::to_string(b) + " : " + std::to_string(c));
                                 });

    // The partner of a source bone; 0 for none. A partner outside the bone list counts as
    // none, so no vertex is ever given a bone that does not exist. An alias file may leave the
    // mirror of a centre bone empty, or not name the bone at all; on the plane the bone is its
    // own mirror image all the same, as it is when bones pair by position.
    auto mirroredBone = [&](int16_t s) -> int16_t {
      if (!model.IsValidBone(s)) return 0;
      int16_t m = aliasMode ? model.Bones[s].Mirror : partner[s];
      if (model.IsValidBone(m)) return m;
      return aliasMode && OnMirrorPlane(model.Bones[s].Position, request.Thresholds.Bone) ? s : 0;
    };
    const int32_t meshIndex = request.Mesh;
    // Source bones stay as they are while mirroring, and what a match does depends only on
    // which of these its source's bone is; with Keep Existing Weights the first match that
    // gives a bone decides, otherwise the last match that changes anything, and the counts only
    // note which kinds were seen. So only the first and the last match of each kind need a visit.
    enum : MirrorKinds { GivesBone = 1, BoneWithoutPartner = 2, NoBone = 4 };
    auto kindOf = [&](int32_t w) -> MirrorKinds {
      const int16_t s = edit.VertexBone(meshIndex, w);
      if (!model.IsValidBone(s)) return NoBone;
      return mirroredBone(s) > 0 ? GivesBone : BoneWithoutPartner;
    };
    ForEachDecidingMirrorMatch(mesh->Vertices, options.Direction, request.Thresholds.Vertex,
                               request.Matcher, kindOf, [&](int32_t v, int32_t w) {
                                 const int16_t source = edit.VertexBone(meshIndex, w);
                                 const int16_t m = mirroredBone(source);
                                 seen[v] |= model.IsValidBone(source) && m == 0 ? 3 : 1;
                                 if (m > 0) {
                                   if (edit.VertexBone(meshIndex, v) < 1 || !options.KeepExisting)
                                     edit.SetVertexBone(meshIndex, v, m);
                                 } else if (options.UnassignIfNoMatch && !options.KeepExisting) {
                                   edit.SetVertexBone(meshIndex, v, 0);
                                 }
                               });
  } catch (const std::exception& e) {
    ReportRuntimeError(ui, "MirrorWeights", e.what());
    return false;
  }
  if (counts) {
    *counts = {};
    for (int32_t v = 1; v <= mesh->VertexCount(); ++v) {
      const int16_t* now = mesh->VertexBones.At(v);
      const int16_t* was = before.At(v);
      if (now && was && *now != *was) ++counts->Mirrored;
      if (!OnDestinationSide(mesh->Vertices[v].x, request.Options.Direction)) continue;
      if (seen[v] == 0) ++counts->NoMirrorVertex;
      if (seen[v] & 2) ++counts->NoPartner;
    }
  }
  return true;
}

}  // namespace kav
