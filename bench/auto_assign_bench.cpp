// Automatic assignment of the largest skin the format allows (32767 vertices) with 60 skin
// bones: along the skeleton beside the nearest bone point, on one core, and along the skeleton
// with bone heat. The target for the skeleton is at most 1 second.
#include <benchmark/benchmark.h>

#include "bench/quiet_services.h"
#include "samples/raptor.h"
#include "weights/auto_assign.h"
#include "weights/model_edit.h"
#include "weights/skeleton_assign.h"

namespace kav {
namespace {

// The sample's skeleton with 38 more skin bones on the links between its bones, so that the
// inferred tree has 60.
Model LargestSkinWith60Bones() {
  Model model = sample::BuildMaxModel();
  // As the loader marks them: the sample's shadow twins are no skin bones.
  for (Bone& b : model.Bones) b.IsShadow = b.Name.rfind("$J$", 0) == 0;
  const int32_t skin = sample::kSkinBones;
  int32_t added = 0;
  for (int32_t b = 1; b < skin && added < 38; ++b)
    for (float t : {1.0f / 3, 2.0f / 3}) {
      if (added == 38) break;
      const Vec3 p = model.Bones[b].Position, q = model.Bones[b + 1].Position;
      Bone extra;
      extra.Name = "Extra" + std::to_string(40 + added);
      extra.Position = {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.z + (q.z - p.z) * t};
      model.Bones.Append(extra);
      ++added;
    }
  for (int16_t& bone : model.Meshes[1].VertexBones) bone = 0;
  return model;
}

void AutoAssignLargest(benchmark::State& st, AutoAssignMethod method) {
  const Model blank = LargestSkinWith60Bones();
  int32_t skinBones = 0;
  for (const Bone& b : blank.Bones) skinBones += !b.IsShadow;
  EditState state;
  bench::QuietUi ui;
  int32_t assigned = 0;
  for (auto _ : st) {
    st.PauseTiming();
    Model model = blank;
    st.ResumeTiming();
    ModelEdit edit(model, "Auto-Assign Weights");
    AutoAssignOptions options;
    options.Method = method;
    AutoAssign(edit, state, ui, 1, options, &assigned);
    benchmark::DoNotOptimize(model.Meshes[1].VertexBones.Raw().data());
  }
  st.counters["vertices"] = blank.Meshes[1].VertexCount();
  st.counters["skin_bones"] = skinBones;
  st.counters["assigned"] = assigned;
  st.SetLabel(method == AutoAssignMethod::AlongSkeleton ? "along the skeleton (target <= 1 s)"
                                                        : "nearest bone point");
}

// Bone heat as a stage along the skeleton, pure and over the rule's result: one factorisation
// of the surface's 32767 points and a solve per bone.
void AlongSkeletonWithHeat(benchmark::State& st, SkeletonHeat heat) {
  const Model blank = LargestSkinWith60Bones();
  EditState state;
  SkeletonAssignSettings settings;
  settings.Heat = heat;
  for (auto _ : st) {
    const SkeletonAssignment result = AssignAlongSkeleton(blank, state, 1, settings);
    benchmark::DoNotOptimize(result.Bones.data());
  }
  st.counters["vertices"] = blank.Meshes[1].VertexCount();
  st.SetLabel("along the skeleton with bone heat (target <= 1 s)");
}

BENCHMARK_CAPTURE(AlongSkeletonWithHeat, Pure, SkeletonHeat::Pure)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AlongSkeletonWithHeat, OverTheResult, SkeletonHeat::OverTheResult)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AutoAssignLargest, AlongSkeleton, AutoAssignMethod::AlongSkeleton)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AutoAssignLargest, NearestBonePoint, AutoAssignMethod::NearestBonePoint)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kav

BENCHMARK_MAIN();
