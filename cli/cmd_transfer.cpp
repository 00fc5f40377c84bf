// kavernis-cli transfer SRC DST OUT [--mesh NAME] [--from-mesh NAME] [--max-distance D]: File >
// "Load Weights from Model..." as a batch step: the weights of a finished skin onto a re-made one.
#include "cli/cli.h"
#include "editor/commands.h"
#include "model/strings.h"

namespace kav {
namespace {

int Transfer(CliSession& s, const CliArgs& args) {
  TransferRequest request;
  if (auto text = args.Value("--max-distance")) {
    size_t length = 0;
    const double d = ReadNumber(*text, length);
    if (length != text->size() || !(d >= 0))
      return UsageError(s, "--max-distance takes a distance, not '" + *text + "'");
    request.MaxDistance = d;
  }
  // The source is read as the destination is, refused when cut short unless --partial.
  CliSession from(s.Out, s.Err);
  from.AcceptPartial = s.AcceptPartial;
  if (!from.Load(args.Positional[0])) return ExitFailed;
  Model& source = from.TheModel;
  request.SourceMesh = source.SkinMesh;
  if (auto name = args.Value("--from-mesh")) {
    request.SourceMesh = 0;
    for (int32_t m = 1; m <= source.MeshCount(); ++m)
      if (source.Meshes[m].Name == *name) request.SourceMesh = m;
    if (request.SourceMesh == 0) {
      s.Fail("the source has no mesh named \"" + *name + "\"");
      return ExitFailed;
    }
  }
  const Mesh* sourceMesh = source.Meshes.At(request.SourceMesh);
  if (!sourceMesh || !sourceMesh->IsSkin) {
    s.Fail(sourceMesh ? "the source mesh \"" + sourceMesh->Name + "\" is no skin"
                      : "the source has no skin mesh");
    return ExitFailed;
  }
  if (!s.Load(args.Positional[1])) return ExitFailed;
  request.Mesh = s.AssignedMesh(args);
  if (request.Mesh == 0) return ExitFailed;
  request.Source = &source;
  if (!TransferWeightsFrom(s.Commands, request)) {
    s.Fail("the source mesh has no face to take weights from");
    return ExitFailed;
  }
  return s.Write(args.Positional[2]) ? ExitOk : ExitFailed;
}

const CliRegistration registration{
    {"transfer",
     {"SRC.vhm", "DST.vhm", "OUT.vhm"},
     {{"--mesh", "NAME", "the mesh of DST (default: its skin)"},
      {"--from-mesh", "NAME", "the mesh of SRC (default: its skin)"},
      {"--max-distance", "D", "vertices farther from the source\nsurface stay unassigned"},
      PartialOption()},
     "give each vertex of DST the bone of the\nnearest point of SRC's surface (bones by name)",
     Transfer}};

}  // namespace
}  // namespace kav
