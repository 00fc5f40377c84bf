// What the edit history holds for the largest legal model (32767 vertices and faces in one
// skin): the memory of the heaviest steps, which sets how many of them the history's memory
// bound keeps, and the time of one undo and redo of each.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/quiet_services.h"
#include "editor/commands.h"
#include "samples/raptor.h"

namespace kav {
namespace {

class NoChoosers : public Choosers {
 public:
  int32_t ShowBoneChooser(const std::vector<std::string>&, int32_t) override { return -1; }
  int32_t ShowMeshChooser(const std::vector<std::string>&, int32_t) override { return -1; }
  WeightsMode ShowWeightsChooser() override { return WeightsMode::Cancel; }
};

struct Session {
  Model TheModel = sample::BuildMaxModel();
  EditState State;
  Settings Options;
  AliasTable Aliases;
  bench::QuietUi Ui;
  bench::QuietReporter Report;
  NoChoosers Choose;
  Editor Commands{TheModel, State, Options, Aliases, {Ui, Report, Choose}};
};

// Every vertex given another bone: the largest step made of single-vertex records.
void AssignEveryVertex(Session& s) {
  std::vector<int32_t> all(static_cast<size_t>(s.TheModel.Meshes[1].VertexCount()));
  for (size_t v = 0; v < all.size(); ++v) all[v] = static_cast<int32_t>(v + 1);
  s.State.ActiveBone = s.TheModel.Meshes[1].VertexBones[1] == 2 ? 3 : 2;
  AssignVertices(s.Commands, all);
}

// New normals: a step that keeps the whole mesh as it was.
void RegenerateTheSkin(Session& s) { RegenerateMeshNormals(s.Commands, 1); }

template <void (*Command)(Session&)>
void BM_UndoRedoOfTheLargestModel(benchmark::State& state) {
  Session s;
  Command(s);
  const double bytes = static_cast<double>(s.Commands.History().Bytes());
  for (auto _ : state) {
    s.Commands.Undo();
    s.Commands.Redo();
  }
  state.counters["step_MiB"] = bytes / (1 << 20);
  state.counters["steps_in_bound"] =
      static_cast<double>(s.Commands.History().Bounds().MaxBytes) / bytes;
}
BENCHMARK_TEMPLATE(BM_UndoRedoOfTheLargestModel, AssignEveryVertex)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_UndoRedoOfTheLargestModel, RegenerateTheSkin)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kav

BENCHMARK_MAIN();
