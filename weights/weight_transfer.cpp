/*
 * Copies bone assignments between meshes in one pass over the destination's vertices. A table of
 * bones by name and a triangle index over the source are built first. Every vertex then goes from
 * nearest face to nearest corner to that corner's bone and through the table, and ends in exactly
 * one of the four counts. The refusals all come before the first edit.
 */
#include "weights/weight_transfer.h"

#include <unordered_map>

#include "weights/triangle_index.h"

namespace kav {
namespace {

// The destination's bone for each source bone by name, of the same kind (skin or shadow) when
// the destination has one, else of any kind; 0 where it has none.
List1<int16_t> MatchBonesByName(const Model& source, const Model& target) {
  std::unordered_map<std::string, int16_t> same[2], any;
  // Counting down lets the lowest index win when names repeat: with bones 2 and 5 both named
  // "Arm", 5 is stored first and 2 replaces it.
  for (int32_t b = target.BoneCount(); b >= 1; --b) {
    const Bone& bone = target.Bones[b];
    same[bone.IsShadow ? 1 : 0][bone.Name] = static_cast<int16_t>(b);
    any[bone.Name] = static_cast<int16_t>(b);
  }
  List1<int16_t> match;
  match.Resize(source.BoneCount(), 0);
  for (int32_t b = 1; b <= source.BoneCount(); ++b) {
    const Bone& bone = source.Bones[b];
    const auto& kind = same[bone.IsShadow ? 1 : 0];
    if (auto it = kind.find(bone.Name); it != kind.end())
      match[b] = it->second;
    else if (auto other = any.find(bone.Name); other != any.end())
      match[b] = other->second;
  }
  return match;
}

}  // namespace

bool TransferWeights(ModelEdit& edit, const TransferRequest& request, TransferCounts& counts) {
  counts = {};
  if (!request.Source) return false;
  const Model& source = *request.Source;
  const Mesh* from = source.Meshes.At(request.SourceMesh);
  Model& target = edit.Target();
  if (!from || !from->IsSkin || !target.IsValidMesh(request.Mesh)) return false;
  const TriangleIndex index(*from);
  // With no usable face, Nearest could only answer face 0, which is no entry of the 1-based face
  // list.
  if (index.FaceCount() == 0) return false;
  if (!target.Meshes[request.Mesh].IsSkin) {
    edit.ChangeMesh(request.Mesh);
    MakeSkin(target, request.Mesh);
  }
  const List1<int16_t> match = MatchBonesByName(source, target);
  List1<char> told;
  told.Resize(source.BoneCount(), 0);
  const Mesh& to = target.Meshes[request.Mesh];
  for (int32_t v = 1; v <= to.VertexCount(); ++v) {
    const SurfacePoint near = index.Nearest(to.Vertices[v]);
    // Stays 0 in the three failing branches, and that 0 is still written below, so a vertex that
    // finds no bone loses any assignment it had.
    int16_t bone = 0;
    // NaN distances (a vertex that is no point) fail this test as well.
    if (!(near.Distance <= request.MaxDistance)) {
      ++counts.TooFar;
    } else {
      const Face& face = from->Faces[near.Face];
      const int16_t sourceBone = from->VertexBones[face.VertexIndex[near.NearestCorner]];
      if (!source.IsValidBone(sourceBone)) {
        ++counts.Unassigned;
      } else if (match[sourceBone] == 0) {
        ++counts.MissingBone;
        // One flag per source bone keeps names from being listed per vertex: 300 vertices on one
        // lacking bone add 300 to MissingBone but a single name.
        if (!told[sourceBone]) told[sourceBone] = 1;
      } else {
        bone = match[sourceBone];
        ++counts.Assigned;
      }
    }
    edit.SetVertexBone(request.Mesh, v, bone);
  }
  for (int32_t b = 1; b <= source.BoneCount(); ++b)
    if (told[b]) counts.MissingBones.push_back(source.Bones[b].Name);
  return true;
}

std::string TransferReportText(const TransferCounts& c) {
  return "Transferred weights: " + std::to_string(c.Assigned) + " vertices assigned, " +
         std::to_string(c.Unassigned) + " unassigned in the source, " + std::to_string(c.TooFar) +
         " farther than the limit, " + std::to_string(c.MissingBone) +
         " on bones this model lacks.";
}

}  // namespace kav
