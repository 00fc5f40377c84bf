// Vertex normals and assign-by-position on the largest skin the format allows (32767
// vertices), each beside the literal procedure it must equal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

#include "bench/quiet_services.h"
#include "model/normals.h"
#include "weights/model_edit.h"
#include "weights/position_match.h"
#include "weights/wif.h"
#include "weights/wif_format.h"

namespace kav {
namespace {

// A closed tube of 180 rings of 182 vertices whose last column repeats the first at the same
// place, as texture seams do, plus a few vertices at the tip: 32767 vertices, 64798 faces.
Model LargestSkin() {
  constexpr int Rows = 180, Cols = 182;
  Model model;
  for (int b = 1; b <= 40; ++b) {
    Bone bone;
    bone.Name = "Bone" + std::to_string(b);
    model.Bones.Append(bone);
  }
  Mesh& mesh = model.Meshes.Append();
  mesh.Name = "Raptor";
  mesh.IsSkin = true;
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Cols; ++c) {
      double angle = 2 * M_PI * (c % (Cols - 1)) / (Cols - 1);
      double radius = 0.4 + 0.1 * std::sin(r * 0.15);
      mesh.Vertices.Append(Vec3{static_cast<float>(radius * std::cos(angle)),
                                static_cast<float>(radius * std::sin(angle)),
                                static_cast<float>(r * 0.02 - 1.8)});
      mesh.VertexBones.Append(static_cast<int16_t>(1 + r * 40 / Rows));
    }
  while (mesh.VertexCount() < MaxListEntries) {
    mesh.Vertices.Append(Vec3{0, 0, 1.8f + 0.001f * static_cast<float>(mesh.VertexCount() % 7)});
    mesh.VertexBones.Append(40);
  }
  for (int r = 0; r + 1 < Rows; ++r)
    for (int c = 0; c + 1 < Cols; ++c) {
      int16_t a = static_cast<int16_t>(1 + r * Cols + c), b = static_cast<int16_t>(a + 1);
      int16_t d = static_cast<int16_t>(a + Cols), e = static_cast<int16_t>(d + 1);
      Face f1, f2;
      f1.VertexIndex = {a, b, e};
      f2.VertexIndex = {a, e, d};
      mesh.Faces.Append(f1);
      mesh.Faces.Append(f2);
    }
  return model;
}

const Model& Skin() {
  static const Model model = LargestSkin();
  return model;
}

// The skin's records as a re-exported mesh would meet them: the same places in another order.
const std::vector<Vec3>& ShuffledRecords() {
  static const std::vector<Vec3> records = [] {
    std::vector<Vec3> r = Skin().Meshes[1].Vertices.Raw();
    std::shuffle(r.begin(), r.end(), std::mt19937(11));
    return r;
  }();
  return records;
}

void BM_RegenerateNormals_OnePass(benchmark::State& state) {
  const Mesh& mesh = Skin().Meshes[1];
  for (auto _ : state) benchmark::DoNotOptimize(VertexNormals(mesh));
  state.counters["faces"] = mesh.FaceCount();
}
BENCHMARK(BM_RegenerateNormals_OnePass)->Unit(benchmark::kMillisecond);

void BM_RegenerateNormals_Literal(benchmark::State& state) {
  const Mesh& mesh = Skin().Meshes[1];
  for (auto _ : state) benchmark::DoNotOptimize(VertexNormalsLiteral(mesh));
}
BENCHMARK(BM_RegenerateNormals_Literal)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AssignByPosition_Grid(benchmark::State& state) {
  const List1<Vec3>& vertices = Skin().Meshes[1].Vertices;
  for (auto _ : state) benchmark::DoNotOptimize(LastMatchingRecords(vertices, ShuffledRecords()));
}
BENCHMARK(BM_AssignByPosition_Grid)->Unit(benchmark::kMillisecond);

void BM_AssignByPosition_Literal(benchmark::State& state) {
  const List1<Vec3>& vertices = Skin().Meshes[1].Vertices;
  for (auto _ : state)
    benchmark::DoNotOptimize(LastMatchingRecordsLiteral(vertices, ShuffledRecords()));
}
BENCHMARK(BM_AssignByPosition_Literal)->Unit(benchmark::kMillisecond)->Iterations(1);

class ByPosition : public Choosers {
 public:
  int32_t ShowBoneChooser(const std::vector<std::string>&, int32_t) override { return -1; }
  int32_t ShowMeshChooser(const std::vector<std::string>&, int32_t) override { return -1; }
  WeightsMode ShowWeightsChooser() override { return WeightsMode::ByPosition; }
};

// The whole "Load..." path by position: reading the file, the checks, matching and storing
// through the edit.
void BM_LoadWeightsFile_ByPosition(benchmark::State& state) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "kav_weights_bench.wif").string();
  bench::QuietUi ui;
  bench::QuietReporter report;
  ByPosition choosers;
  if (!SaveWeights(path, Skin(), 1, ui)) {
    state.SkipWithError("cannot write the weights file");
    return;
  }
  Model model = Skin();
  std::reverse(model.Meshes[1].Vertices.begin(), model.Meshes[1].Vertices.end());
  for (auto _ : state) {
    ModelEdit edit(model, "Load Weights");
    benchmark::DoNotOptimize(LoadWeights(edit, path, 1, ui, report, choosers));
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_LoadWeightsFile_ByPosition)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kav

BENCHMARK_MAIN();
