// Importing assignments from a glTF file by position on the largest skin the format allows
// (32767 vertices and faces), in the worst cases for matching: every vertex and every one of
// the 131068 glTF vertices the mesh can give on one spot, all of them packed within one match
// distance, and records that just miss a crowd. Before measuring, the matching is compared with
// the literal double loop on smaller forms of each case. Prints each time beside its target.
#include <benchmark/benchmark.h>
#include <tiny_gltf.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "bench/quiet_services.h"
#include "interchange/gltf_import.h"
#include "weights/model_edit.h"
#include "weights/position_match.h"

namespace kav {
namespace {

constexpr int32_t Vertices = MaxListEntries;
constexpr size_t Records = 4 * static_cast<size_t>(MaxListEntries);  // vertices + 3 per face

struct Case {
  List1<Vec3> Places;
  std::vector<Vec3> Records;
};

// Every vertex and every record on one spot: each record matches every vertex.
Case OneSpot(int32_t vertices, size_t records) {
  Case c;
  for (int32_t v = 0; v < vertices; ++v) c.Places.Append(Vec3{0.25f, 1.5f, -0.75f});
  c.Records.assign(records, Vec3{0.25f, 1.5f, -0.75f});
  return c;
}

// Distinct places, all within one match distance of each other (a cube 0.0015 wide).
Case OneBox(int32_t vertices, size_t records) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> within(0.0f, 0.0015f);
  Case c;
  for (int32_t v = 0; v < vertices; ++v)
    c.Places.Append(Vec3{within(random), within(random), within(random)});
  for (size_t r = 0; r < records; ++r)
    c.Records.push_back(Vec3{within(random), within(random), within(random)});
  return c;
}

// A sheet of vertices on two layers 0.004 apart and records on the layer between them, just out
// of reach of both, each over a patch of the sheet: no record matches, every one is near many.
Case NearMisses(int32_t vertices, size_t records) {
  Case c;
  const int side = static_cast<int>(std::sqrt(static_cast<double>(vertices))) + 1;
  for (int32_t v = 0; v < vertices; ++v)
    c.Places.Append(Vec3{(v % 2) * 0.004f, static_cast<float>(v % side) * 0.001f,
                         static_cast<float>(v / side) * 0.001f});
  std::mt19937 random(7);
  std::uniform_real_distribution<float> over(0.0f, static_cast<float>(side) * 0.001f);
  for (size_t r = 0; r < records; ++r)
    c.Records.push_back(Vec3{0.002f, over(random), over(random)});
  return c;
}

const Case& Cached(Case (*make)(int32_t, size_t)) {
  static std::map<Case (*)(int32_t, size_t), Case> cases;
  auto found = cases.find(make);
  if (found == cases.end()) found = cases.emplace(make, make(Vertices, Records)).first;
  return found->second;
}

void BM_MatchOneSpot(benchmark::State& state) {
  const Case& c = Cached(OneSpot);
  for (auto _ : state) benchmark::DoNotOptimize(LastMatchingRecords(c.Places, c.Records));
}
BENCHMARK(BM_MatchOneSpot)->Unit(benchmark::kMillisecond);

void BM_MatchOneBox(benchmark::State& state) {
  const Case& c = Cached(OneBox);
  for (auto _ : state) benchmark::DoNotOptimize(LastMatchingRecords(c.Places, c.Records));
}
BENCHMARK(BM_MatchOneBox)->Unit(benchmark::kMillisecond);

void BM_MatchNearMisses(benchmark::State& state) {
  const Case& c = Cached(NearMisses);
  for (auto _ : state) benchmark::DoNotOptimize(LastMatchingRecords(c.Places, c.Records));
}
BENCHMARK(BM_MatchNearMisses)->Unit(benchmark::kMillisecond);

// The skin of the one-spot case with 32767 faces, so that the file may give it 131068 vertices.
Model CrowdedSkin() {
  Model model;
  Bone bone;
  bone.Name = "Bone1";
  model.Bones.Append(bone);
  Mesh& mesh = model.Meshes.Append();
  mesh.Name = "Skin";
  mesh.IsSkin = true;
  for (int32_t v = 1; v <= Vertices; ++v) {
    mesh.Vertices.Append(Vec3{0.25f, 1.5f, -0.75f});
    mesh.VertexBones.Append(0);
  }
  for (int32_t f = 0; f < Vertices; ++f) {
    Face face;
    face.VertexIndex = {1, 2, 3};
    mesh.Faces.Append(face);
  }
  model.SkinMesh = 1;
  return model;
}

// A .glb of 131068 vertices all at the crowded skin's spot (in glTF's frame), bound to Bone1.
std::string CrowdedGlb() {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("kav_gltf_import_bench_" + std::to_string(::getpid()) + ".glb"))
                               .string();
  tinygltf::Model g;
  g.asset.version = "2.0";
  g.buffers.emplace_back();
  std::vector<unsigned char>& data = g.buffers[0].data;
  auto view = [&](const void* bytes, size_t size, int componentType, int type) {
    while (data.size() % 4) data.push_back(0);
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = data.size();
    v.byteLength = size;
    data.insert(data.end(), static_cast<const unsigned char*>(bytes),
                static_cast<const unsigned char*>(bytes) + size);
    g.bufferViews.push_back(v);
    tinygltf::Accessor a;
    a.bufferView = static_cast<int>(g.bufferViews.size() - 1);
    a.componentType = componentType;
    a.type = type;
    a.count = Records;
    g.accessors.push_back(a);
    return static_cast<int>(g.accessors.size() - 1);
  };
  std::vector<float> positions, weights;
  std::vector<uint8_t> joints(Records * 4, 0);
  for (size_t r = 0; r < Records; ++r) {
    positions.insert(positions.end(), {-0.25f, 1.5f, 0.75f});
    weights.insert(weights.end(), {1, 0, 0, 0});
  }
  tinygltf::Primitive p;
  p.mode = TINYGLTF_MODE_POINTS;
  p.attributes["POSITION"] = view(positions.data(), positions.size() * 4,
                                  TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3);
  p.attributes["JOINTS_0"] =
      view(joints.data(), joints.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4);
  p.attributes["WEIGHTS_0"] =
      view(weights.data(), weights.size() * 4, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4);
  tinygltf::Mesh mesh;
  mesh.name = "Skin";
  mesh.primitives.push_back(p);
  g.meshes.push_back(mesh);
  tinygltf::Node joint;
  joint.name = "Bone1";
  g.nodes.push_back(joint);
  tinygltf::Node node;
  node.mesh = 0;
  node.skin = 0;
  g.nodes.push_back(node);
  tinygltf::Skin skin;
  skin.joints.push_back(0);
  g.skins.push_back(skin);
  tinygltf::TinyGLTF writer;
  writer.WriteGltfSceneToFile(&g, path, true, true, false, true);
  return path;
}

bool ImportOnce(const std::string& glb) {
  static const Model crowded = CrowdedSkin();
  Model model = crowded;
  bench::QuietUi ui;
  bench::QuietReporter report;
  ModelEdit edit(model, "Import Weights from glTF");
  return ImportGltfWeights(edit, 1, glb, GltfMatch::ByPosition, ui, report) &&
         model.Meshes[1].VertexBones[Vertices] == 1 && ui.Messages == 0;
}

void BM_ImportCrowdedGlbByPosition(benchmark::State& state) {
  static const std::string glb = CrowdedGlb();
  for (auto _ : state)
    if (!ImportOnce(glb)) state.SkipWithError("the import failed");
}
BENCHMARK(BM_ImportCrowdedGlbByPosition)->Unit(benchmark::kMillisecond);

class TimesReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> Times;  // milliseconds per iteration
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (!run.error_occurred) Times[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
};

}  // namespace
}  // namespace kav

int main(int argc, char** argv) {
  using namespace kav;
  // The double loop on the full cases takes minutes; smaller forms of each show both agree.
  for (Case (*make)(int32_t, size_t) : {OneSpot, OneBox, NearMisses}) {
    const Case c = make(3001, 12004);
    if (LastMatchingRecords(c.Places, c.Records) !=
        LastMatchingRecordsLiteral(c.Places, c.Records)) {
      std::fprintf(stderr, "The fast matching and the double loop gave different records.\n");
      return 1;
    }
  }
  benchmark::Initialize(&argc, argv);
  TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%d vertices against %zu glTF vertices (target: each at most 100 ms)\n", Vertices,
              Records);
  const std::pair<const char*, const char*> figures[] = {
      {"BM_MatchOneSpot", "matching, all on one spot"},
      {"BM_MatchOneBox", "matching, all within one match distance"},
      {"BM_MatchNearMisses", "matching, every record just misses a crowd"},
      {"BM_ImportCrowdedGlbByPosition", "whole import of a .glb, all on one spot"},
  };
  for (const auto& [name, what] : figures) {
    auto found = reporter.Times.find(name);
    if (found != reporter.Times.end())
      std::printf("  %-48s %8.2f ms  (target: at most 100 ms)\n", what, found->second);
  }
  std::error_code ignored;
  std::filesystem::remove(std::filesystem::temp_directory_path() /
                              ("kav_gltf_import_bench_" + std::to_string(::getpid()) + ".glb"),
                          ignored);
  benchmark::Shutdown();
  return 0;
}
