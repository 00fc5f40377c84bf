// libFuzzer target: a model file with a bitmap next to it (the input is the model's text, then
// a NUL byte and the bitmap's bytes, saved as "fuzz.bmp"), through every kavernis-cli command:
// render loads it with its textures as the window does, the others without, and the files they
// wrote are read again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "fuzz/fuzz_support.h"
#include "model/textures.h"
#include "model/vhm_reader.h"
#include "weights/skin_select.h"

namespace {

void RunCliQuietly(std::vector<std::string> args) {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  args.insert(args.begin(), "kavernis-cli");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  kav::RunCli(static_cast<int>(argv.size()), argv.data(), sink, sink);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kav;
  static const std::string folder = [] {
    std::filesystem::create_directories(fuzz::ScratchFolder() + "/cli");
    return fuzz::ScratchFolder() + "/cli/";
  }();
  static const std::string aliases = KAV_FUZZ_ALIAS_DIR;
  fuzz::ModelAndBitmap parts = fuzz::SplitModelAndBitmap(data, size);
  const std::string in = fuzz::WriteScratchFile("cli/creature.vhm", parts.Model);
  if (parts.Bitmap)
    fuzz::WriteScratchFile("cli/fuzz.bmp", *parts.Bitmap);
  else
    std::filesystem::remove(folder + "fuzz.bmp");
  const std::string out = folder + "out.vhm", wif = folder + "out.wif", png = folder + "out.png",
                    glb = folder + "out.glb", gltf = folder + "out.gltf";

  // The model's first mesh, for the commands that name one.
  std::string firstMesh = "Raptor";
  {
    fuzz::YesUi ui;
    fuzz::QuietReporter report;
    NoTextures textures;
    Model model;
    EditState edit;
    MeshSelection selection(model, edit, ui);
    if (LoadVHM(model, in, LoadServices{report, ui, textures, selection}) && model.MeshCount() > 0)
      firstMesh = model.Meshes[1].Name;
  }

  // Most inputs are cut short or hold no blocks, which the commands refuse without --partial:
  // stats and the first convert take the refusal, the others go on with what was read.
  //
  // render loads the model with its bitmaps into a window-less context, as the window does.
  // One frame only: a context costs more than all the other commands together, and the frames
  // of every view option are the draw_pick target's work.
  RunCliQuietly({"render", in, png, "--size", "32x24", "--partial"});
  RunCliQuietly({"stats", in});
  RunCliQuietly({"check", in, "--alias-dir", aliases});
  RunCliQuietly({"convert", in, out});
  RunCliQuietly({"convert", in, out, "--partial"});
  RunCliQuietly({"stats", out});
  RunCliQuietly({"mirror", in, out, "--alias-dir", aliases, "--partial"});
  RunCliQuietly({"mirror", in, out, "--right-to-left", "--no-keep", "--unassign", "--no-alias",
                 "--vertex-threshold", "0.5", "--bone-threshold", "1e-3", "--partial"});
  RunCliQuietly({"mirror", in, out, "--shadow", "--alias-dir", aliases, "--partial"});
  RunCliQuietly({"auto-assign", in, out, "--partial"});
  RunCliQuietly({"auto-assign", in, out, "--mesh", firstMesh, "--partial"});
  RunCliQuietly({"auto-assign", in, out, "--method", "skeleton", "--all", "--alias-dir", aliases,
                 "--partial"});
  RunCliQuietly({"normals", in, out, "--mesh", firstMesh, "--partial"});
  RunCliQuietly({"weights-save", in, wif, "--partial"});
  RunCliQuietly({"weights-load", in, wif, out, "--by", "index", "--yes", "--partial"});
  RunCliQuietly({"weights-save", in, wif, "--shadow", "--partial"});
  RunCliQuietly(
      {"weights-load", in, wif, out, "--by", "position", "--shadow", "--yes", "--partial"});
  RunCliQuietly({"export-gltf", in, glb, "--partial"});
  RunCliQuietly({"import-weights", in, glb, out, "--partial"});
  RunCliQuietly(
      {"import-weights", in, glb, out, "--by", "position", "--mesh", firstMesh, "--partial"});
  RunCliQuietly({"export-gltf", in, gltf, "--no-shadow", "--partial"});
  RunCliQuietly({"check", out, "--alias-dir", aliases});
  return 0;
}
