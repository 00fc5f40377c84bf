// Mirroring on the largest skin the format allows (32767 vertices): the literal double loop
// against the fast way, side by side on the same model, and the fast way on a skin whose
// vertices all stand on two spots. Prints the time ratio and the crowded time beside its target.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "bench/quiet_services.h"
#include "bench/times_reporter.h"
#include "platform/reporter.h"
#include "platform/ui.h"
#include "weights/auto_assign.h"
#include "weights/mirror.h"

namespace kav {
namespace {

// A symmetric body of 254 rings of 128 segments plus a seam column that repeats the first one,
// and a tip: 32767 vertices. Mirror images differ by the rounding of cos and sin, as in a
// modelled creature; rings lie 0.024 apart. The left half and the plane are assigned to the
// nearest of 40 bones in left and right pairs, the right half is unassigned.
Model LargestSkin() {
  Model model;
  for (int i = 0; i < 40; ++i) {
    Bone& b = model.Bones.Append();
    b.Name = "Bone" + std::to_string(i + 1);
    float y = -3.0f + 6.0f * static_cast<float>(i / 2) / 19.0f;
    b.Position = {i % 2 == 0 ? -0.15f : 0.15f, y, 0.0f};
  }
  Mesh& skin = model.Meshes.Append();
  skin.Name = "Creature";
  skin.IsSkin = true;
  const int rings = 254, segments = 128;
  for (int r = 0; r < rings; ++r) {
    const double t = -3.0 + 6.0 * r / (rings - 1);
    const double radius = 0.3 + 0.2 * std::cos(t);
    for (int s = 0; s <= segments; ++s) {
      const double angle = 2.0 * 3.14159265358979 * (s % segments) / segments;
      skin.Vertices.Append({static_cast<float>(radius * std::cos(angle)), static_cast<float>(t),
                            static_cast<float>(0.8 * radius * std::sin(angle))});
    }
  }
  skin.Vertices.Append({0.0f, 3.1f, 0.0f});
  model.SkinMesh = 1;
  EditState state;
  for (const Vec3& v : skin.Vertices)
    skin.VertexBones.Append(v.x > 0 ? 0 : NearestSkinBone(model, state, v));
  return model;
}

const Model& Skin() {
  static const Model model = LargestSkin();
  return model;
}

// 32767 vertices, every other one at (0.5, 0, 0) and the rest at (-0.5, 0, 0): each destination
// vertex matches every source vertex, 2.7e8 pairs. Sources carry the 40 bones in turn.
Model CrowdedSkin(int32_t count) {
  Model model = LargestSkin();
  Mesh& skin = model.Meshes[1];
  skin.Vertices.Clear();
  skin.VertexBones.Clear();
  for (int32_t i = 0; i < count; ++i) {
    const bool right = i % 2 == 1;
    skin.Vertices.Append({right ? 0.5f : -0.5f, 0.0f, 0.0f});
    skin.VertexBones.Append(right ? 0 : static_cast<int16_t>(1 + i % 40));
  }
  return model;
}

bool Mirror(Model& model, MirrorMatcher matcher) {
  MirrorRequest request;
  request.Mesh = 1;
  request.Options.KeepExisting = false;
  request.Matcher = matcher;
  bench::QuietReporter report;
  bench::QuietUi ui;
  ModelEdit edit(model, "Mirror");
  return MirrorWeights(edit, request, report, ui);
}

void BM_MirrorLiteral(benchmark::State& state) {
  for (auto _ : state) {
    Model model = Skin();
    benchmark::DoNotOptimize(Mirror(model, MirrorMatcher::Literal));
  }
}
BENCHMARK(BM_MirrorLiteral)->Unit(benchmark::kMillisecond);

void BM_MirrorGrid(benchmark::State& state) {
  for (auto _ : state) {
    Model model = Skin();
    benchmark::DoNotOptimize(Mirror(model, MirrorMatcher::Grid));
  }
}
BENCHMARK(BM_MirrorGrid)->Unit(benchmark::kMillisecond);

void BM_MirrorCoLocated(benchmark::State& state) {
  static const Model crowded = CrowdedSkin(32767);
  for (auto _ : state) {
    Model model = crowded;
    benchmark::DoNotOptimize(Mirror(model, MirrorMatcher::Grid));
  }
}
BENCHMARK(BM_MirrorCoLocated)->Unit(benchmark::kMillisecond);

bool SameBones(Model a, Model b) {
  Mirror(a, MirrorMatcher::Literal);
  Mirror(b, MirrorMatcher::Grid);
  return a.Meshes[1].VertexBones == b.Meshes[1].VertexBones;
}

}  // namespace
}  // namespace kav

int main(int argc, char** argv) {
  using namespace kav;
  // The literal loop on the full crowded skin takes half a minute; a smaller crowd shows that
  // both ways agree.
  if (!SameBones(Skin(), Skin()) || !SameBones(CrowdedSkin(3001), CrowdedSkin(3001))) {
    std::fprintf(stderr, "The fast way and the double loop gave different bones.\n");
    return 1;
  }
  Model byGrid = Skin();
  Mirror(byGrid, MirrorMatcher::Grid);
  int32_t assigned = 0;
  for (int16_t b : byGrid.Meshes[1].VertexBones) assigned += b != 0;
  std::printf("skin: %d vertices, %d assigned after mirroring\n", byGrid.Meshes[1].VertexCount(),
              assigned);

  benchmark::Initialize(&argc, argv);
  bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double literal = reporter.Times["BM_MirrorLiteral"], grid = reporter.Times["BM_MirrorGrid"];
  if (literal > 0 && grid > 0)
    std::printf("fast/literal time ratio: %.5f (the fast way is %.1f times faster)\n",
                grid / literal, literal / grid);
  const double crowded = reporter.Times["BM_MirrorCoLocated"];
  if (crowded > 0)
    std::printf("mirroring 32767 vertices on two spots: %.2f ms (target: at most 100 ms)\n",
                crowded);
  benchmark::Shutdown();
  return 0;
}
