// Loading and writing the largest legal model, side by side with tinyobjloader loading the same
// geometry as an OBJ file. The figures and their targets are printed at the end of the run.
//
//   kav_bench [google benchmark flags]     (bench/run builds it in Release and runs it)
#include <benchmark/benchmark.h>

#include "bench/quiet_services.h"
#include <tiny_obj_loader.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "bench/obj_text.h"
#include "model/textures.h"
#include "model/vhm_reader.h"
#include "model/vhm_writer.h"
#include "platform/files.h"
#include "samples/raptor.h"
#include "weights/skin_select.h"

namespace kav::bench {
namespace {

// A Ui that answers nothing: nothing in these runs should ask.
// Counts what a window would repaint: the progress display updates and the status texts.
class CountingReporter : public Reporter {
 public:
  int64_t ProgressUpdates = 0;
  int64_t Statuses = 0;
  int64_t Lines = 0;

 protected:
  void OnLogLine(std::string_view) override { ++Lines; }
  void OnShowLog() override {}
  void OnProgress(int32_t, float, const std::string&) override { ++ProgressUpdates; }
  void OnStatus(std::string_view, std::string_view) override { ++Statuses; }
};

// The largest model in a temporary folder, once as a model file and once as an OBJ file.
struct Files {
  std::filesystem::path Folder;
  std::string VhmPath, ObjPath, OutPath;
  std::string VhmText, ObjText;
  Model Loaded;  // the model file as loaded, for the writing runs
};
Files* files = nullptr;

void MakeFiles() {
  files = new Files;
  char pattern[] = "/tmp/kav_bench_XXXXXX";
  if (!::mkdtemp(pattern)) throw std::runtime_error("cannot make a temporary folder");
  files->Folder = pattern;
  files->VhmPath = (files->Folder / "max.vhm").string();
  files->ObjPath = (files->Folder / "max.obj").string();
  files->OutPath = (files->Folder / "written.vhm").string();
  files->VhmText = kav::VhmText(sample::BuildMaxModel());
  auto write = [](const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
      throw std::runtime_error("cannot write " + path);
    std::fclose(f);
  };
  write(files->VhmPath, files->VhmText);
  EditState edit;
  bench::QuietUi ui;
  CountingReporter report;
  NoTextures textures;
  MeshSelection selection(files->Loaded, edit, ui);
  if (!LoadVHM(files->Loaded, files->VhmPath, {report, ui, textures, selection}))
    throw std::runtime_error("the largest model does not load");
  files->ObjText = ObjText(files->Loaded.Meshes[1]);
  write(files->ObjPath, files->ObjText);
}

void BM_LoadVHM(benchmark::State& state) {
  int64_t updates = 0;
  for (auto _ : state) {
    Model model;
    EditState edit;
    bench::QuietUi ui;
    CountingReporter report;
    NoTextures textures;
    MeshSelection selection(model, edit, ui);
    if (!LoadVHM(model, files->VhmPath, {report, ui, textures, selection}) ||
        model.Meshes[1].FaceCount() != MaxListEntries || ui.Messages != 0 || report.Lines != 0)
      state.SkipWithError("the load failed");
    benchmark::DoNotOptimize(model);
    updates = report.ProgressUpdates;
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(files->VhmText.size()));
  state.counters["progress_updates"] = static_cast<double>(updates);
}

void BM_TinyObjLoad(benchmark::State& state) {
  for (auto _ : state) {
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warn, err;
    if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, files->ObjPath.c_str()) ||
        attrib.vertices.size() != 3u * MaxListEntries || shapes.size() != 1 ||
        shapes[0].mesh.indices.size() != 3u * MaxListEntries)
      state.SkipWithError("tinyobjloader failed");
    benchmark::DoNotOptimize(attrib);
    benchmark::DoNotOptimize(shapes);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(files->ObjText.size()));
}

// The reading step alone over the text in memory.
void BM_ReadVhmText(benchmark::State& state) {
  for (auto _ : state) {
    Model model;
    ReadVhmText(model, files->VhmText, nullptr);
    benchmark::DoNotOptimize(model);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(files->VhmText.size()));
}

// What progress costs: the reading step with a reporter and without one, taken in turns within
// each iteration (each going first every other time), so that both meet the same state of the
// machine. The fastest single read of each, over all repetitions, is the least disturbed one;
// their difference is the cost of the progress calls. The iteration time is both together.
struct ProgressTimes {
  double With = 1e9, Without = 1e9;
};
ProgressTimes progressTimes;

void BM_ProgressCost(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  int64_t updates = 0;
  bool withFirst = false;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool with = (turn == 0) == withFirst;
      Model model;
      CountingReporter report;
      report.StartProgress(static_cast<int32_t>(files->VhmText.size()));
      const auto start = Clock::now();
      ReadVhmText(model, files->VhmText, with ? &report : nullptr);
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      double& best = with ? progressTimes.With : progressTimes.Without;
      best = std::min(best, seconds);
      if (with) updates = report.ProgressUpdates;
      benchmark::DoNotOptimize(model);
    }
    withFirst = !withFirst;
  }
  state.counters["progress_updates"] = static_cast<double>(updates);
}

void BM_VhmText(benchmark::State& state) {
  size_t size = 0;
  for (auto _ : state) {
    std::string text = VhmText(files->Loaded);
    size = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}

void BM_WriteVHM(benchmark::State& state) {
  bench::QuietUi ui;
  for (auto _ : state)
    if (!WriteVHM(files->Loaded, files->OutPath, ui)) state.SkipWithError("the write failed");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(files->VhmText.size()));
}

constexpr int kRepetitions = 5;
BENCHMARK(BM_LoadVHM)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_TinyObjLoad)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_ReadVhmText)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_ProgressCost)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_VhmText)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_WriteVHM)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

// Shows the usual table and keeps the fastest repetition of each benchmark (the one least
// disturbed by the rest of the machine) for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  SummaryReporter() : ConsoleReporter(::isatty(1) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred || r.iterations == 0) continue;
      const double seconds = r.real_accumulated_time / static_cast<double>(r.iterations);
      std::string name = r.run_name.function_name;
      if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
      auto [it, fresh] = best_.emplace(name, seconds);
      if (!fresh) it->second = std::min(it->second, seconds);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintSummary() const {
    const double mb = 1e6;
    const double vhm = static_cast<double>(files->VhmText.size()),
                 obj = static_cast<double>(files->ObjText.size());
    auto time = [&](const std::string& name) {
      auto it = best_.find(name);
      return it == best_.end() ? 0.0 : it->second;
    };
    const double load = time("BM_LoadVHM"), tiny = time("BM_TinyObjLoad"),
                 read = time("BM_ReadVhmText"), text = time("BM_VhmText"),
                 write = time("BM_WriteVHM");
    auto rate = [&](double bytes, double seconds) {
      return seconds > 0 ? bytes / seconds / mb : 0;
    };
    auto verdict = [](bool ok) { return ok ? "met" : "MISSED"; };
    std::printf(
        "\nSummary (fastest of %d repetitions; 1 MB = 10^6 bytes; one thread)\n"
        "  largest legal model: 32767 vertices, normals, texture coordinates and faces\n"
        "  model file %.2f MB, the same geometry as OBJ %.2f MB\n",
        kRepetitions, vhm / mb, obj / mb);
    std::printf(
        "  load   LoadVHM end to end     %8.1f MB/s  %7.2f ms per model  (>= 400 MB/s: %s)\n",
        rate(vhm, load), load * 1e3, verdict(rate(vhm, load) >= 400));
    std::printf("  load   tinyobjloader, OBJ     %8.1f MB/s  %7.2f ms per model\n", rate(obj, tiny),
                tiny * 1e3);
    const double ratio = load > 0 ? tiny / load : 0;
    std::printf("  ratio  time per model, tinyobjloader / LoadVHM: %.2f  (>= 3: %s)\n", ratio,
                verdict(ratio >= 3));
    std::printf("         (per byte of file: %.2f; the model file is %.2f times the OBJ file)\n",
                rate(obj, tiny) > 0 ? rate(vhm, load) / rate(obj, tiny) : 0, vhm / obj);
    std::printf("  read   ReadVhmText, in memory %8.1f MB/s  %7.2f ms per model\n", rate(vhm, read),
                read * 1e3);
    const double overhead = (progressTimes.With / progressTimes.Without - 1) * 100;
    std::printf(
        "  progress  ReadVhmText with a reporter %.2f ms, without %.2f ms (fastest, in turns): "
        "%+.2f %%  (<= 3 %%: %s)\n",
        progressTimes.With * 1e3, progressTimes.Without * 1e3, overhead, verdict(overhead <= 3));
    std::printf("  write  VhmText, in memory     %8.1f MB/s  %7.2f ms per model\n", rate(vhm, text),
                text * 1e3);
    std::printf(
        "  write  WriteVHM to a file     %8.1f MB/s  %7.2f ms per model  (>= 200 MB/s: %s)\n",
        rate(vhm, write), write * 1e3, verdict(rate(vhm, write) >= 200));
  }

 private:
  std::map<std::string, double> best_;
};

}  // namespace
}  // namespace kav::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  try {
    kav::bench::MakeFiles();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kav_bench: %s\n", e.what());
    return 1;
  }
  kav::bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(kav::bench::files->Folder, ec);
  return 0;
}
