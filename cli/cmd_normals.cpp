// kavernis-cli normals IN OUT --mesh NAME: recompute one mesh's vertex normals.
#include "cli/cli.h"
#include "editor/commands.h"

namespace kav {
namespace {

// The mesh is looked up only after the load, because its name belongs to the model read. Each
// failure returns before Write, so OUT is not touched unless the recomputing was reached.
int Normals(CliSession& s, const CliArgs& args) {
  if (!s.Load(args.Positional[0])) return ExitFailed;
  // The value is dereferenced without a test, so the option has to be present by the time this
  // runs. 0 means no such mesh.
  int32_t mesh = s.MeshNamed(*args.Value("--mesh"));
  if (mesh == 0) return ExitFailed;
  RegenerateMeshNormals(s.Commands, mesh);
  return s.Write(args.Positional[1]) ? ExitOk : ExitFailed;
}

const CliRegistration registration{{"normals",
                                    {"IN.vhm", "OUT.vhm"},
                                    {{"--mesh", "NAME", "", {}, true}, PartialOption()},
                                    "recompute the vertex normals of a mesh",
                                    Normals}};

}  // namespace
}  // namespace kav
