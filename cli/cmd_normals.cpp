// kavernis-cli normals IN OUT --mesh NAME: recompute one mesh's vertex normals.
#include "cli/cli.h"
#include "weights/model_edit.h"
#include "weights/model_tools.h"

namespace kav {
namespace {

int Normals(CliSession& s, CliArgs& args) {
  std::vector<std::string> files;
  std::string meshName;
  bool haveMesh = false;
  for (size_t i = 0; i < args.Words.size(); ++i) {
    const std::string& w = args.Words[i];
    if (w == "--mesh") {
      if (i + 1 >= args.Words.size()) return UsageError(s, "--mesh needs a mesh name");
      meshName = args.Words[++i];
      haveMesh = true;
    } else if (w.size() > 1 && w[0] == '-') {
      return UsageError(s, "unknown option '" + w + "'");
    } else {
      files.push_back(w);
    }
  }
  if (files.size() != 2 || !haveMesh) return UsageError(s, "normals takes IN OUT --mesh NAME");
  if (!s.Load(files[0])) return ExitFailed;
  int32_t mesh = 0;
  for (int32_t i = 1; i <= s.TheModel.MeshCount() && mesh == 0; ++i)
    if (s.TheModel.Meshes[i].Name == meshName) mesh = i;
  if (mesh == 0) {
    std::fprintf(s.Err, "kavernis-cli: no mesh named \"%s\"\n", meshName.c_str());
    return ExitFailed;
  }
  ModelEdit edit(s.TheModel, "Re-generate Normals");
  RegenerateNormals(edit, mesh);
  return s.Write(files[1]) ? ExitOk : ExitFailed;
}

const CliRegistration registration{
    {"normals", "normals IN OUT --mesh NAME          recompute the vertex normals of a mesh",
     Normals}};

}  // namespace
}  // namespace kav
