// kavernis-cli check IN.vhm [--alias-dir DIR] [--bend]: the asset check before a creature ships.
// Exit status 1 when the file is cut inside a block or holds no model, when a vertex of the skin
// or shadow mesh is unassigned or co-located vertices follow different bones, or (with --bend)
// when bending a bone tears a face; unequal left/right pairs are reported but do not fail the
// check.
#include "cli/cli_options.h"
#include "model/strings.h"
#include "tools/bend_test.h"
#include "tools/skin_check.h"
#include "weights/mirror_options.h"

namespace kav {
namespace {

std::string BoneText(const Model& model, int16_t bone) {
  if (!model.IsValidBone(bone)) return "none";
  return "bone " + std::to_string(bone) + " \"" + model.Bones[bone].Name + "\"";
}

// Positions as the model file writes them, so that they can be found in it.
std::string FilePosition(const Vec3& p) {
  return "(" + NumberText(p.x) + "," + NumberText(-p.z) + "," + NumberText(p.y) + ")";
}

void PrintCheck(std::FILE* out, const Model& model, const SkinCheck& c) {
  const Mesh& mesh = model.Meshes[c.Mesh];
  std::fprintf(out, "%s mesh %d \"%s\": %d vertices\n", c.IsShadowMesh ? "shadow" : "skin", c.Mesh,
               mesh.Name.c_str(), c.VertexCount);
  for (const BoneVertexCount& b : c.Bones)
    std::fprintf(out, "  %s: %d\n", BoneText(model, b.Bone).c_str(), b.Vertices);
  std::fprintf(out, "  unassigned: %d\n", c.Unassigned);
  std::fprintf(out, "  co-located vertices with different bones: %zu\n", c.Disagreements.size());
  for (const ColocatedVertices& g : c.Disagreements) {
    std::string line = "    at " + FilePosition(g.Position) + ":";
    for (size_t i = 0; i < g.Vertices.size(); ++i)
      line += (i ? ", vertex " : " vertex ") + std::to_string(g.Vertices[i]) + " " +
              BoneText(model, g.Bones[i]);
    std::fprintf(out, "%s\n", line.c_str());
  }
  std::fprintf(out, "  left/right pairs (from %s) with different counts: %zu\n",
               c.PairsFromAliases ? "the alias file" : "bone positions", c.Mismatches.size());
  for (const PairMismatch& m : c.Mismatches)
    std::fprintf(out, "    %s: %d, %s: %d\n", BoneText(model, m.First).c_str(), m.FirstCount,
                 BoneText(model, m.Second).c_str(), m.SecondCount);
}

int Check(CliSession& s, const CliArgs& args) {
  if (!s.Load(args.Positional[0])) return ExitFailed;
  LoadAndApplyAliases(s, args);
  const AliasTable& aliases = s.Aliases;
  const Model& model = s.TheModel;
  // A file cut short or holding no model cannot pass, whatever the part that was read holds.
  bool passed = s.Incomplete.empty();
  if (!passed) std::fprintf(s.Out, "%s\n", s.Incomplete.c_str());
  if (!model.IsValidMesh(model.SkinMesh)) {
    std::fprintf(s.Out, "no skin mesh\nresult: FAILED\n");
    return ExitFailed;
  }
  std::vector<int32_t> meshes{model.SkinMesh};
  if (model.IsValidMesh(model.ShadowMesh) && model.ShadowMesh != model.SkinMesh)
    meshes.push_back(model.ShadowMesh);
  for (int32_t mesh : meshes) {
    SkinCheck c = CheckSkin(model, mesh, aliases, DefaultMirrorThreshold);
    PrintCheck(s.Out, model, c);
    passed = passed && c.Passed();
  }
  if (args.Has("--bend")) {
    bool bent = true;
    for (const std::string& line : BendTestReport(model, s.Edit, bent))
      std::fprintf(s.Out, "%s\n", line.c_str());
    passed = passed && bent;
  }
  std::fprintf(s.Out, "result: %s\n", passed ? "passed" : "FAILED");
  return passed ? ExitOk : ExitFailed;
}

const CliRegistration registration{
    {"check",
     {"IN.vhm"},
     {AliasDirOption(),
      {"--bend", "",
       "bend every bone 30 degrees about each axis\n(children following, parents from the "
       "alias\nfiles) and count the faces torn; exit 1\nwhen any tears"}},
     "per bone of the skin and shadow mesh the vertices\nassigned, unassigned vertices, "
     "co-located vertices\nwith different bones, unequal left/right pairs;\nexit 1 on "
     "unassigned or disagreeing vertices,\na file cut short or, with --bend, a torn face",
     Check}};

}  // namespace
}  // namespace kav
