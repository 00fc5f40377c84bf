// libFuzzer target: any bytes as the alias file of the skin and of the shadow skin, read from
// the alias folder, applied to a small creature, then mirrored both ways with both matchers and
// checked as the asset check does.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "fuzz/small_creature.h"
#include "tools/skin_check.h"
#include "weights/alias.h"
#include "weights/mirror.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kav;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  static const std::string folder = [] {
    std::filesystem::create_directories(fuzz::ScratchFolder() + "/alias");
    return fuzz::ScratchFolder() + "/alias";
  }();
  fuzz::WriteScratchFile("alias/Raptor.alias", text);
  fuzz::WriteScratchFile("alias/$Raptor.ALIAS", text);

  fuzz::YesUi ui;
  fuzz::QuietReporter report;
  AliasTable table;
  LoadAlias(table, folder, ui, report);
  (void)AliasListing(table);

  Model model = fuzz::SmallCreature();
  AliasSettings settings;
  ApplyAliases(model, table);
  for (int32_t b = 1; b <= model.BoneCount(); ++b) (void)BoneDisplayName(model.Bones[b], settings);
  ToggleBoneAliasNames(settings, model, table);
  ToggleBoneAliasNames(settings, model, table);

  for (int32_t mesh :
       {static_cast<int32_t>(model.SkinMesh), static_cast<int32_t>(model.ShadowMesh)}) {
    for (MirrorDirection direction : {MirrorDirection::LeftToRight, MirrorDirection::RightToLeft})
      for (MirrorMatcher matcher : {MirrorMatcher::Grid, MirrorMatcher::Literal}) {
        Model mirrored = model;
        MirrorRequest request;
        request.Mesh = mesh;
        request.Options.Direction = direction;
        request.Options.KeepExisting = matcher == MirrorMatcher::Grid;
        request.Options.UnassignIfNoMatch = !request.Options.KeepExisting;
        request.Aliases = &table;
        request.Matcher = matcher;
        ModelEdit edit(mirrored, "Mirror Weights");
        MirrorWeights(edit, request, report, ui);
        (void)CheckSkin(mirrored, mesh, table, DefaultMirrorThreshold);
      }
    (void)CheckSkin(model, mesh, table, DefaultMirrorThreshold);
  }
  return 0;
}
