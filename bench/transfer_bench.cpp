// Transferring weights between the two largest skins the format allows: a source of 32384 faces
// (the face list's limit is 32767) and a destination of 32767 vertices, made apart so that no
// destination vertex stands on a source vertex. Prints the time beside its target.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "bench/times_reporter.h"
#include "weights/weight_transfer.h"

namespace kav {
namespace {

constexpr double Pi = 3.14159265358979323846;

// A body of rings around the y axis, segments per ring plus a seam column that repeats the first.
Mesh Tube(int rings, int segments, double twist, bool faces) {
  Mesh m;
  m.Name = "Creature";
  m.IsSkin = true;
  for (int r = 0; r < rings; ++r) {
    const double t = -3.0 + 6.0 * r / (rings - 1);
    const double radius = 0.3 + 0.2 * std::cos(t);
    for (int s = 0; s <= segments; ++s) {
      const double angle = 2 * Pi * (s % segments + twist) / segments;
      m.Vertices.Append({static_cast<float>(radius * std::cos(angle)), static_cast<float>(t),
                         static_cast<float>(0.8 * radius * std::sin(angle))});
    }
  }
  if (faces)
    for (int r = 0; r + 1 < rings; ++r)
      for (int s = 0; s < segments; ++s) {
        const auto at = [&](int rr, int ss) {
          return static_cast<int16_t>(rr * (segments + 1) + ss + 1);
        };
        Face a, b;
        a.VertexIndex = {at(r, s), at(r, s + 1), at(r + 1, s)};
        b.VertexIndex = {at(r, s + 1), at(r + 1, s + 1), at(r + 1, s)};
        m.Faces.Append(a);
        m.Faces.Append(b);
      }
  return m;
}

// The source: 254 rings of 64 segments, 32384 faces, on 40 bones by height; the destination:
// 254 rings of 128 segments turned by half a segment and a tip, 32767 vertices.
struct Pair {
  Model Source, Target;
  Pair() {
    for (Model* m : {&Source, &Target})
      for (int i = 0; i < 40; ++i) m->Bones.Append().Name = "Bone" + std::to_string(i + 1);
    Mesh s = Tube(254, 64, 0, true);
    for (const Vec3& v : s.Vertices)
      s.VertexBones.Append(
          static_cast<int16_t>(1 + std::min(39, static_cast<int>((v.y + 3) / 6 * 40))));
    Source.Meshes.Append(s);
    Mesh t = Tube(254, 128, 0.5, false);
    t.Vertices.Append({0, 3.1f, 0});
    t.VertexBones.Resize(t.VertexCount(), 0);
    Target.Meshes.Append(t);
  }
};

const Pair& Skins() {
  static const Pair pair;
  return pair;
}

void BM_TransferLargest(benchmark::State& state) {
  const Pair& p = Skins();
  for (auto _ : state) {
    Model target = p.Target;
    ModelEdit edit(target, "transfer");
    TransferCounts counts;
    benchmark::DoNotOptimize(TransferWeights(edit, TransferRequest{&p.Source, 1, 1}, counts));
  }
}
BENCHMARK(BM_TransferLargest)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kav

int main(int argc, char** argv) {
  using namespace kav;
  const Pair& p = Skins();
  Model target = p.Target;
  ModelEdit edit(target, "transfer");
  TransferCounts counts;
  if (!TransferWeights(edit, TransferRequest{&p.Source, 1, 1}, counts)) return 1;
  std::printf("source: %d faces; destination: %d vertices, %d assigned\n",
              p.Source.Meshes[1].FaceCount(), target.Meshes[1].VertexCount(), counts.Assigned);
  benchmark::Initialize(&argc, argv);
  bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ms = reporter.Times["BM_TransferLargest"];
  if (ms > 0)
    std::printf("transfer between the two largest skins: %.1f ms (target: at most 500 ms)\n", ms);
  benchmark::Shutdown();
  return 0;
}
