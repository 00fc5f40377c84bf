// Loading and writing the largest legal model, side by side with tinyobjloader loading the same
// geometry as an OBJ file. The figures and their targets are printed at the end of the run.
//
//   kav_bench [google benchmark flags]     (bench/run builds it in Release and runs it)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <tiny_obj_loader.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/child_process.h"
#include "bench/obj_text.h"
#include "bench/quiet_services.h"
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
  // These are plain counters for one load. BM_LoadVHM makes a new reporter in each iteration, so
  // they start from zero there.
  int64_t ProgressUpdates = 0;
  int64_t Statuses = 0;
  // BM_LoadVHM treats a single log line as a failed run, because the sample model should load
  // without complaint.
  int64_t Lines = 0;

 protected:
  void OnLogLine(std::string_view) override { ++Lines; }
  void OnShowLog() override {}
  void OnProgress(int32_t, float, const std::string&) override { ++ProgressUpdates; }
  void OnStatus(std::string_view, std::string_view) override { ++Statuses; }
};

// The largest model in a temporary folder, once as a model file and once as an OBJ file.
struct Files {
  // MakeFiles creates this folder and main removes it with its contents after the summary.
  std::filesystem::path Folder;
  // VhmPath is also handed to child processes, so the file has to stay on disk until the summary
  // has been printed. OutPath is written over by both file-writing benchmarks.
  std::string VhmPath, ObjPath, OutPath;
  // The texts stay in memory for their sizes, from which the rates are worked out, and VhmText is
  // also the input of the in-memory reading runs.
  std::string VhmText, ObjText;
  Model Loaded;  // the model file as loaded, for the writing runs
};
// Set once by MakeFiles before a benchmark runs and not freed, so the benchmarks, the summary and
// the cleanup in main can all read it.
Files* files = nullptr;

// Declared here because MakeFiles checks its text. It returns the number of bytes written, which
// is less than the buffer's size.
size_t YardstickText(const Model& model, std::vector<char>& buffer);

// The order matters: the writer's text goes to disk, is loaded back into Loaded, and Loaded then
// supplies both the OBJ text and the yardstick check. A failure throws, and main ends the run
// before a figure is measured.
void MakeFiles() {
  files = new Files;
  // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/kav_bench_XXXXXX";
  if (!::mkdtemp(pattern)) throw std::runtime_error("cannot make a temporary folder");
  files->Folder = pattern;
  files->VhmPath = (files->Folder / "max.vhm").string();
  files->ObjPath = (files->Folder / "max.obj").string();
  files->OutPath = (files->Folder / "written.vhm").string();
  files->VhmText = kav::VhmText(sample::BuildMaxModel());
  auto write = [](const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // A short write counts as a failure too, since a cut-off file would make the load figures
    // meaningless.
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
      throw std::runtime_error("cannot write " + path);
    std::fclose(f);
  };
  write(files->VhmPath, files->VhmText);
  EditState edit;
  bench::QuietUi ui;
  CountingReporter report;
  NoTextures textures;
  // The selection is bound to the same model that the load below fills.
  MeshSelection selection(files->Loaded, edit, ui);
  if (!LoadVHM(files->Loaded, files->VhmPath, {report, ui, textures, selection}))
    throw std::runtime_error("the largest model does not load");
  // Lists count from 1, so this is the first mesh. Taking it from the loaded model gives
  // tinyobjloader the geometry that LoadVHM produced.
  files->ObjText = ObjText(files->Loaded.Meshes[1]);
  std::vector<char> yardstick;
  // The buffer is sized by an upper bound, so its own size says nothing about the text; the
  // comparison needs the returned length.
  const size_t size = YardstickText(files->Loaded, yardstick);
  if (std::string_view(yardstick.data(), size) != files->VhmText)
    throw std::runtime_error("the to_chars yardstick does not make the writer's text");
  write(files->ObjPath, files->ObjText);
}

// The model and its helpers are built and destroyed inside the timed loop, so their cost is part
// of the figure. The heap is warm after the first iteration, unlike in BM_FreshLoadVHM.
void BM_LoadVHM(benchmark::State& state) {
  int64_t updates = 0;
  for (auto _ : state) {
    Model model;
    EditState edit;
    bench::QuietUi ui;
    CountingReporter report;
    NoTextures textures;
    MeshSelection selection(model, edit, ui);
    // Success alone is not enough: the face list must be full, and neither a message nor a log
    // line may have appeared, or the time would belong to a different path through the loader.
    if (!LoadVHM(model, files->VhmPath, {report, ui, textures, selection}) ||
        model.Meshes[1].FaceCount() != MaxListEntries || ui.Messages != 0 || report.Lines != 0)
      state.SkipWithError("the load failed");
    benchmark::DoNotOptimize(model);
    // The reporter ends with the iteration, so its count is copied out; the counter shows the last
    // load's value.
    updates = report.ProgressUpdates;
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(files->VhmText.size()));
  state.counters["progress_updates"] = static_cast<double>(updates);
}

using kav::bench::ChildRun;
using kav::bench::RunChild;

// One fresh process per load: the time the child measured around its load (starting and
// ending the process are not counted), on pages new to it. Each iteration loads with LoadVHM
// and with the plain reader, in turns (each going first every other time), so that both meet
// the same state of a busy machine; their ratio is taken pair by pair.
struct FreshRuns {
  // Entry i of the three lists comes from the same iteration. They are global, so they grow over
  // the repetitions: 20 iterations times 5 repetitions give 100 pairs.
  std::vector<double> Load, Plain, Ratio;
  // Lowest peak in bytes over the runs. The huge start value lets the first real figure replace
  // it.
  double LoadPeak = 1e18, PlainPeak = 1e18;
};
FreshRuns freshRuns;

// Runs one child and reads four numbers from its output: seconds, vertices, faces and peak bytes.
// On false, seconds may already have been overwritten and must not be used; peak is lowered only
// after the checks pass.
bool FreshRun(const char* mode, double& seconds, double& peak) {
  ChildRun run = RunChild({KAV_FRESH_LOAD_EXE, mode, files->VhmPath});
  size_t vertices = 0, faces = 0;
  double bytes = 0;
  if (!run.Ok ||
      std::sscanf(run.Out.c_str(), "%lf %zu %zu %lf", &seconds, &vertices, &faces, &bytes) != 4 ||
      vertices != static_cast<size_t>(MaxListEntries))
    return false;
  peak = std::min(peak, bytes);
  return true;
}

void BM_FreshLoadVHM(benchmark::State& state) {
  bool loadFirst = true;
  for (auto _ : state) {
    double load = 0, plain = 0;
    bool ok = true;
    for (int turn = 0; turn < 2; ++turn) {
      // With loadFirst true, turn 0 runs LoadVHM and turn 1 the plain reader; with it false, turn
      // 0 runs the plain reader and turn 1 LoadVHM. Once ok is false, the next child is not
      // started.
      if ((turn == 0) == loadFirst)
        ok = ok && FreshRun("vhm", load, freshRuns.LoadPeak);
      else
        ok = ok && FreshRun("reference", plain, freshRuns.PlainPeak);
    }
    // Leaving before the lists are extended keeps them equally long and keeps a zero time out of
    // the ratio.
    if (!ok) {
      state.SkipWithError("a fresh load failed");
      break;
    }
    // The child's own measurement stands in for the elapsed time, which would include starting two
    // processes. It takes effect through UseManualTime at the registration.
    state.SetIterationTime(load);
    freshRuns.Load.push_back(load);
    freshRuns.Plain.push_back(plain);
    freshRuns.Ratio.push_back(load / plain);
    loadFirst = !loadFirst;
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(files->VhmText.size()));
}

// Takes a copy because sorting would break the pairing of the lists in FreshRuns. For an even
// count it gives the upper of the two middle values: with 100 entries, index 50, the 51st
// smallest. An empty list gives 0.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_TinyObjLoad(benchmark::State& state) {
  for (auto _ : state) {
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warn, err;
    // tinyobjloader keeps coordinates in one flat list, three per vertex, and three indices per
    // triangle, so 32767 entries mean 98301 of each. The check proves that it read the whole
    // geometry.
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
    // The null reporter leaves progress out, and no file is opened, so the gap to BM_LoadVHM is
    // the cost of the other loading steps.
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
  // Seconds for one read, starting high so that the first measurement replaces them.
  double With = 1e9, Without = 1e9;
};
ProgressTimes progressTimes;

void BM_ProgressCost(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  int64_t updates = 0;
  bool withFirst = false;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      // withFirst starts false, so the first iteration reads without a reporter in turn 0 and with
      // one in turn 1; the next iteration swaps them.
      const bool with = (turn == 0) == withFirst;
      Model model;
      CountingReporter report;
      // Done in both turns and before the clock starts, so the two reads differ in nothing but the
      // pointer passed to ReadVhmText.
      report.StartProgress(static_cast<int32_t>(files->VhmText.size()));
      const auto start = Clock::now();
      ReadVhmText(model, files->VhmText, with ? &report : nullptr);
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      // A reference, so the minimum below is stored straight into the global record for this kind
      // of read.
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
    // A new string per iteration, so its allocation and release are timed as well; the yardstick
    // in BM_ToCharsText reuses one buffer.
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

// The yardsticks of the writer: the same text made the plain way, std::to_chars for every
// number into a buffer of the right size (literals copied, no appends), and that text written
// to a file with the same care as WriteVHM (a temporary file, fsync, rename, the folder
// synced). MakeFiles checks that it is the same text.
class ToCharsText {
 public:
  // Writes from this address on without checking for an end: the caller must provide enough room
  // beforehand, as YardstickText does with its bound.
  explicit ToCharsText(char* at) : p_(at) {}
  char* End() const { return p_; }
  void Put(std::string_view s) {
    std::memcpy(p_, s.data(), s.size());
    p_ += s.size();
  }
  void Number(float value) {
    // This also catches negative zero, which Triple produces when it negates a z of 0 and which
    // to_chars would write as -0.
    if (value == 0.0f) {
      *p_++ = '0';
      return;
    }
    char* start = p_;
    // Seven significant digits in the shorter of plain and exponent form. The longest finite
    // result, such as -1.234567e-10, has 13 characters, so 32 are ample.
    p_ = std::to_chars(p_, p_ + 32, value, std::chars_format::general, 7).ptr;
    // to_chars writes a small e while the model text has a capital one: 0.00001 becomes 1e-05 and
    // then 1E-05.
    for (char* c = start; c != p_; ++c)
      if (*c == 'e') *c = 'E';
  }
  void Int(int value) { p_ = std::to_chars(p_, p_ + 16, value).ptr; }
  // The file's axes differ from the model's: x stays, the second number is -z and the third is y,
  // so (1, 2, 3) is written as (1,-3,2).
  void Triple(const Vec3& v) {
    Put("(");
    Number(v.x);
    Put(",");
    Number(-v.z);
    Put(",");
    Number(v.y);
    Put(")");
  }
  void Indices(const std::array<int16_t, 3>& t) {
    Put("(");
    Int(t[0]);
    Put(",");
    Int(t[1]);
    Put(",");
    Int(t[2]);
    Put(")");
  }

 private:
  // The next byte to write, inside a buffer owned by the caller. Resizing that buffer during
  // writing would leave this pointer dangling.
  char* p_;
};

// The text of a model as the writer lays it out (materials with a colour map only, bones
// without kept lines: what the largest model holds).
size_t YardstickText(const Model& model, std::vector<char>& buffer) {
  // 128 bytes per list entry exceed the longest line: a face takes at most 87, from nine 16-bit
  // indices, one int and the punctuation. The fixed 4096 are what is left for the header,
  // materials, bones, instances and names, so a sample model with more of those needs a larger
  // figure.
  size_t bound = 4096;
  for (const Mesh& m : model.Meshes)
    bound += 128u * static_cast<size_t>(m.VertexCount() + m.NormalCount() + m.TexCoordCount() +
                                        m.FaceCount());
  // The buffer grows but never shrinks, so a caller that keeps it pays for the allocation once.
  if (buffer.size() < bound) buffer.resize(bound);
  ToCharsText out(buffer.data());
  out.Put("fileinfo\r\n{\r\n formatversion = 1.0.2\r\n}\r\n\r\n");
  for (const Material& m : model.Materials) {
    out.Put("material \"" + m.Name + "\"\r\n{\r\n");
    if (!m.ColorMap.empty()) out.Put(" colormap = \"" + m.ColorMap + "\"\r\n");
    out.Put("}\r\n\r\n");
  }
  // Joint numbers are worked out from the names once per bone, and the vertex lines just look them
  // up. Bones count from 1, hence the extra element; index 0 goes unused.
  std::vector<int> joints(static_cast<size_t>(model.BoneCount()) + 1);
  for (int32_t k = 1; k <= model.BoneCount(); ++k) {
    const Bone& b = model.Bones[k];
    joints[static_cast<size_t>(k)] = JointNumber(b.Name);
    out.Put("bone \"" + b.Name + "\"\r\n{\r\n position = ");
    out.Triple(b.Position);
    out.Put("\r\n rotation = ");
    out.Triple(b.Rotation);
    out.Put("\r\n}\r\n\r\n");
  }
  for (int32_t i = 1; i <= model.MeshCount(); ++i) {
    const Mesh& mesh = model.Meshes[i];
    out.Put((mesh.IsSkin ? "skin \"" : "mesh \"") + mesh.Name + "\"\r\n{\r\n");
    for (const MaterialRef& ref : mesh.MaterialRefs) out.Put(" m = \"" + ref.Name + "\"\r\n");
    for (int32_t v = 1; v <= mesh.VertexCount(); ++v) {
      out.Put(" v = ");
      out.Triple(mesh.Vertices[v]);
      if (mesh.IsSkin) {
        out.Put(",");
        const int16_t bone = mesh.VertexBones[v];
        // A vertex without a valid bone is written as -1. The test comes first because it also
        // guards the index into joints.
        out.Int(model.IsValidBone(bone) ? joints[static_cast<size_t>(bone)] : -1);
      }
      out.Put("\r\n");
    }
    // Texture coordinates are written as they stand, without the axis change that Triple makes.
    for (const TexCoord& t : mesh.TexCoords) {
      out.Put(" t = (");
      out.Number(t.u);
      out.Put(",");
      out.Number(t.v);
      out.Put(")\r\n");
    }
    for (const Vec3& n : mesh.Normals) {
      out.Put(" n = ");
      out.Triple(n);
      out.Put("\r\n");
    }
    for (const Face& f : mesh.Faces) {
      out.Put(" f = ");
      out.Indices(f.VertexIndex);
      out.Put(",");
      out.Indices(f.TexCoordIndex);
      out.Put(",");
      out.Indices(f.NormalIndex);
      out.Put(",");
      out.Int(f.MaterialRefIndex);
      out.Put("\r\n");
    }
    out.Put("}\r\n\r\n");
  }
  for (const Instance& inst : model.Instances) {
    out.Put("instance \"" + inst.Name + "\"\r\n{\r\n mesh = \"" + inst.MeshName +
            "\"\r\n position = ");
    out.Triple(inst.Position);
    out.Put("\r\n rotation = ");
    out.Triple(inst.Rotation);
    out.Put("\r\n scale = ");
    out.Number(inst.Scale);
    out.Put("\r\n}\r\n\r\n");
  }
  return static_cast<size_t>(out.End() - buffer.data());
}

// The path must lie in files->Folder, because that is the folder synced at the end.
bool YardstickWrite(const Model& model, const std::string& path) {
  // Kept between calls, so after the first one the time covers formatting and writing, not fresh
  // memory.
  static std::vector<char> buffer;
  const size_t size = YardstickText(model, buffer);
  // Beside the target and so on the same file system, which lets rename replace the target in one
  // step.
  const std::string temporary = path + ".yardstick.tmp";
  std::FILE* f = std::fopen(temporary.c_str(), "wb");
  if (!f) return false;
  // fflush has to come before fsync: fwrite may leave bytes in the stream's own buffer, which
  // fsync does not see.
  bool ok = std::fwrite(buffer.data(), 1, size, f) == size && std::fflush(f) == 0 &&
            ::fsync(::fileno(f)) == 0;
  // fclose stands first in the expression so that the file is closed even when an earlier step
  // failed.
  ok = std::fclose(f) == 0 && ok;
  // Skipped after a failure, so an incomplete file never takes the target's place.
  ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
  // The new name is an entry in the folder, and syncing the file alone does not put that entry on
  // disk.
  const int folder = ::open(files->Folder.c_str(), O_RDONLY | O_DIRECTORY);
  ok = ok && folder >= 0 && ::fsync(folder) == 0;
  if (folder >= 0) ::close(folder);
  return ok;
}

void BM_ToCharsText(benchmark::State& state) {
  // Outside the loop, so the allocation falls into the first iteration and later ones measure the
  // formatting alone.
  std::vector<char> buffer;
  size_t size = 0;
  for (auto _ : state) {
    size = YardstickText(files->Loaded, buffer);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}

void BM_ToCharsWrite(benchmark::State& state) {
  for (auto _ : state)
    if (!YardstickWrite(files->Loaded, files->OutPath)) state.SkipWithError("the write failed");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(files->VhmText.size()));
}

// The summary prints this number too, so the registrations and the printed text stay in step.
constexpr int kRepetitions = 5;
BENCHMARK(BM_LoadVHM)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
// The iteration count is fixed because the library would otherwise choose one from the short times
// reported by hand, while the real cost lies in starting two processes per iteration.
BENCHMARK(BM_FreshLoadVHM)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20)
    ->Repetitions(kRepetitions);
BENCHMARK(BM_TinyObjLoad)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_ReadVhmText)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_ProgressCost)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_VhmText)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_ToCharsText)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_WriteVHM)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_ToCharsWrite)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

// Shows the usual table and keeps the fastest repetition of each benchmark (the one least
// disturbed by the rest of the machine) for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  // Colour is for a terminal; output sent to a file or pipe keeps the table without colour codes.
  SummaryReporter() : ConsoleReporter(::isatty(1) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      // With repetitions the library also reports aggregates such as the mean, which are not
      // single runs. Failed runs and those without iterations have no usable time.
      if (r.run_type != Run::RT_Iteration || r.error_occurred || r.iterations == 0) continue;
      // The library accumulates the time over the whole run, so dividing gives seconds per
      // iteration.
      const double seconds = r.real_accumulated_time / static_cast<double>(r.iterations);
      // The bare function name, without suffixes such as the repetition count, is what
      // PrintSummary looks up.
      std::string name = r.run_name.function_name;
      if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
      // emplace leaves an existing entry alone, so the first repetition sets the time and later
      // ones can only lower it.
      auto [it, fresh] = best_.emplace(name, seconds);
      if (!fresh) it->second = std::min(it->second, seconds);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // kavernis-cli stats on the largest model against what it must hold: the file, the model
  // and a little room for the program itself.
  static void PrintPeakMemory() {
    const double mb = 1e6;
    // Runs the command five times under the measuring program, which prints the peak in bytes, and
    // returns the lowest. One failed run makes the result 0, which the verdict below counts as
    // missed.
    auto least = [](std::vector<std::string> args) {
      double peak = 1e18;
      args.insert(args.begin(), KAV_PEAK_MEMORY_EXE);
      for (int i = 0; i < 5; ++i) {
        ChildRun run = RunChild(args);
        double bytes = 0;
        if (!run.Ok || std::sscanf(run.Out.c_str(), "%lf", &bytes) != 1) return 0.0;
        peak = std::min(peak, bytes);
      }
      return peak;
    };
    const double stats = least({KAV_CLI_EXE, "stats", files->VhmPath});
    const double idle = least({KAV_CLI_EXE, "--version"});
    // Adds up list entries times their size. Names, spare capacity and the small lists are left to
    // the 4 MB allowance.
    double model = 0;
    for (const Mesh& m : files->Loaded.Meshes)
      model +=
          static_cast<double>(m.VertexCount()) * sizeof(Vec3) +
          static_cast<double>(m.NormalCount()) * sizeof(Vec3) +
          static_cast<double>(m.TexCoordCount()) * sizeof(TexCoord) +
          static_cast<double>(m.FaceCount()) * sizeof(Face) +
          static_cast<double>(m.VertexBones.Count() + m.VertexJoints.Count()) * sizeof(int16_t);
    const double file = static_cast<double>(files->VhmText.size());
    const double limit = file + model + 4 * mb;
    std::printf(
        "  memory kavernis-cli stats, largest model: peak %.1f MB  (<= file %.2f + model %.2f + "
        "4 MB = %.1f MB: %s)\n"
        "         (kavernis-cli --version alone: %.1f MB)\n",
        stats / mb, file / mb, model / mb, limit / mb,
        stats > 0 && stats <= limit ? "met" : "MISSED", idle / mb);
  }

  void PrintSummary() const {
    const double mb = 1e6;
    const double vhm = static_cast<double>(files->VhmText.size()),
                 obj = static_cast<double>(files->ObjText.size());
    // Gives 0 for a benchmark that was filtered out or failed; the calculations below test for
    // that before dividing.
    auto time = [&](const std::string& name) {
      auto it = best_.find(name);
      return it == best_.end() ? 0.0 : it->second;
    };
    const double load = time("BM_LoadVHM"), tiny = time("BM_TinyObjLoad"),
                 read = time("BM_ReadVhmText"), text = time("BM_VhmText"),
                 write = time("BM_WriteVHM"), toCharsText = time("BM_ToCharsText"),
                 toCharsWrite = time("BM_ToCharsWrite");
    // Bytes per second in units of 10^6: 2,000,000 bytes in 0.002 s give 1000 MB/s.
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
        "  load   LoadVHM end to end, warm heap %8.1f MB/s  %7.2f ms per model  (>= 900 MB/s: "
        "%s)\n",
        rate(vhm, load), load * 1e3, verdict(rate(vhm, load) >= 900));
    std::printf("  load   tinyobjloader, OBJ     %8.1f MB/s  %7.2f ms per model\n", rate(obj, tiny),
                tiny * 1e3);
    const FreshRuns& f = freshRuns;
    const double fresh = Median(f.Load), plain = Median(f.Plain);
    std::printf(
        "  fresh  LoadVHM, first load in a fresh process  %8.1f MB/s  %7.2f ms (median of %zu; "
        "fastest %.2f ms; peak memory of the process %.1f MB)\n",
        rate(vhm, fresh), fresh * 1e3, f.Load.size(),
        f.Load.empty() ? 0 : *std::min_element(f.Load.begin(), f.Load.end()) * 1e3,
        f.LoadPeak / mb);
    std::printf(
        "  fresh  plain memchr + from_chars reader        %8.1f MB/s  %7.2f ms (median; fastest "
        "%.2f ms; peak memory of the process %.1f MB)\n",
        rate(vhm, plain), plain * 1e3,
        f.Plain.empty() ? 0 : *std::min_element(f.Plain.begin(), f.Plain.end()) * 1e3,
        f.PlainPeak / mb);
    // The median of the pairs' ratios, not the ratio of the two medians, so a slow spell that hits
    // both halves of a pair cancels out. No pairs would give 0, which is below the limit, so the
    // verdict also asks for a non-empty list.
    const double freshRatio = Median(f.Ratio);
    std::printf(
        "  ratio  fresh LoadVHM / fresh plain reader, median of the pairs: %.2f  (<= 0.7: %s)\n",
        freshRatio, verdict(!f.Ratio.empty() && freshRatio <= 0.7));
    // Here larger is better, the reverse of the fresh ratio above: 30 ms against 10 ms gives 3.
    const double ratio = load > 0 ? tiny / load : 0;
    std::printf("  ratio  time per model, tinyobjloader / LoadVHM: %.2f  (>= 3: %s)\n", ratio,
                verdict(ratio >= 3));
    // The two files differ in size, so speed per byte is shown beside time per model.
    std::printf("         (per byte of file: %.2f; the model file is %.2f times the OBJ file)\n",
                rate(obj, tiny) > 0 ? rate(vhm, load) / rate(obj, tiny) : 0, vhm / obj);
    std::printf("  read   ReadVhmText, in memory %8.1f MB/s  %7.2f ms per model\n", rate(vhm, read),
                read * 1e3);
    // Times of 10.2 ms with and 10.0 ms without give 2 percent. Noise can make it negative, hence
    // the printed sign.
    const double overhead = (progressTimes.With / progressTimes.Without - 1) * 100;
    std::printf(
        "  progress  ReadVhmText with a reporter %.2f ms, without %.2f ms (fastest, in turns): "
        "%+.2f %%  (<= 3 %%: %s)\n",
        progressTimes.With * 1e3, progressTimes.Without * 1e3, overhead, verdict(overhead <= 3));
    std::printf("  write  VhmText, in memory     %8.1f MB/s  %7.2f ms per model\n", rate(vhm, text),
                text * 1e3);
    std::printf("  write  to_chars into a buffer %8.1f MB/s  %7.2f ms per model  (the same text)\n",
                rate(vhm, toCharsText), toCharsText * 1e3);
    // Both make the same bytes, so the inverse ratio of the times is the ratio of the speeds: 10
    // ms for to_chars against 4 ms for VhmText gives 2.5.
    const double textRatio = text > 0 ? toCharsText / text : 0;
    std::printf("  ratio  VhmText speed / to_chars into a buffer: %.2f  (>= 2: %s)\n", textRatio,
                verdict(textRatio >= 2));
    std::printf(
        "  write  WriteVHM to a file     %8.1f MB/s  %7.2f ms per model  (>= 200 MB/s: %s)\n",
        rate(vhm, write), write * 1e3, verdict(rate(vhm, write) >= 200));
    std::printf(
        "  write  to_chars + fwrite + fsync + rename %8.1f MB/s  %7.2f ms per model  (the "
        "yardstick)\n",
        rate(vhm, toCharsWrite), toCharsWrite * 1e3);
    // Both times include waiting for the disk, which pulls this ratio towards 1 compared with the
    // in-memory one.
    const double writeRatio = write > 0 ? toCharsWrite / write : 0;
    std::printf("  ratio  WriteVHM speed / the yardstick, both with fsync: %.2f  (>= 1.3: %s)\n",
                writeRatio, verdict(writeRatio >= 1.3));
    // Starts its own processes, so it runs after the timed work and needs the model file still in
    // place.
    PrintPeakMemory();
  }

 private:
  // Seconds per iteration of the fastest repetition, by benchmark name.
  std::map<std::string, double> best_;
};

}  // namespace
}  // namespace kav::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize removes the flags it knows, so what is left is a mistake; stopping here comes
  // before the files are made.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  try {
    kav::bench::MakeFiles();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kav_bench: %s\n", e.what());
    return 1;
  }
  kav::bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // This must come before the folder is removed, because the memory runs read the model file
  // again.
  reporter.PrintSummary();
  benchmark::Shutdown();
  // With an error code, remove_all reports a failure without throwing, so a leftover folder does
  // not change the exit status.
  std::error_code ec;
  std::filesystem::remove_all(kav::bench::files->Folder, ec);
  return 0;
}
