// Drawing and picking the largest model, the fast way beside the literal one: faces in runs of
// one material against a material set-up and a begin/end pair per face; the Editing tab's frame
// in "Both" against a bare lit, textured glDrawArrays of the same triangles; and a pick of the
// whole view with culling through one depth read against one depth read per vertex. Renders
// without any X server into the offscreen context's framebuffer object. The ratios the
// view is held to are printed after the table.
#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "offscreen/offscreen_context.h"
#include "samples/raptor.h"
#include "viewport/cameras.h"
#include "viewport/corner_arrays.h"
#include "viewport/draw_mesh.h"
#include "viewport/gl_frame.h"
#include "viewport/materials.h"
#include "viewport/mesh_corners.h"
#include "viewport/picking.h"
#include "viewport/texture_table.h"
#include "weights/alias.h"
#include "weights/pose.h"
#include "weights/test_motions.h"

namespace kav {
namespace {

constexpr int kW = 1024, kH = 768;

// The view draws into a framebuffer object; so does the offscreen context, which rasterises
// exactly as the window does.
bool MakeContext() {
  static std::unique_ptr<OffscreenContext> context = [] {
    std::string error;
    auto made = OffscreenContext::Create(kW, kH, error);
    if (!made) std::fprintf(stderr, "draw_bench: %s\n", error.c_str());
    return made;
  }();
  return context != nullptr;
}

struct World {
  GLViewport gl;
  ViewState view;
  Model model = sample::BuildMaxModel();
  EditState edit;
  TextureTable textures;

  World() {
    InitGL(gl);
    ResizeViewport(gl, kW, kH);
    view.Cameras = DefaultCameras();
    view.CurrentCamera = CameraPerspective;
    view.ActiveTab = 1;
    model.SkinMesh = 1;
    edit.ShadeMode = 2;  // "Both"
    // A plain 64 x 64 colour map on the skin's material, so that the mesh draws textured.
    Texels t;
    t.Width = t.Height = 64;
    for (int i = 0; i < 64 * 64; ++i)
      t.Rgba.insert(t.Rgba.end(), {uint8_t(i * 7), uint8_t(i * 13), uint8_t(i), 255});
    model.Materials[1].TextureId = AddTexture(textures, t, false);
    // The skin keeps the bones the generator gave it; the spine is the active one.
    edit.ActiveBone = 2;
  }
  // The perspective camera as the program starts, the whole creature small in the middle of
  // the grid; or moved closer, as a user working on it would, until the creature fills the view.
  enum class Framing { AtStart, FillingTheView };
  void Frame(Framing framing) {
    Camera& c = view.Cameras[CameraPerspective];
    c = DefaultCameras()[CameraPerspective];
    if (framing == Framing::FillingTheView) {
      c.Distance = -1.1f;
      c.PanX = 0.07f;
      c.PanY = -0.4f;
    }
  }
  DrawScene Scene(DrawPath path = DrawPath::Arrays) const {
    return DrawScene{model, edit, view, &textures, path};
  }
};

World* TheWorld() {
  if (!MakeContext()) return nullptr;
  static World world;
  return &world;
}

World* TheWorld(benchmark::State& state) {
  World* world = TheWorld();
  if (!world) state.SkipWithError("no EGL context");
  return world;
}

void DrawMeshOnce(World& w, FaceBatching batching) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SetupView(w.view, w.gl.AspectRatio);
  DrawMesh(w.Scene(), 1, batching);
  glFinish();
}

void DrawMeshFaces(benchmark::State& state, FaceBatching batching) {
  World* w = TheWorld(state);
  if (!w) return;
  w->Frame(World::Framing::AtStart);
  for (auto _ : state) DrawMeshOnce(*w, batching);
}

void BM_DrawMesh_OnePairPerFace(benchmark::State& state) {
  DrawMeshFaces(state, FaceBatching::OnePairPerFace);
}
void BM_DrawMesh_SameMaterialRuns(benchmark::State& state) {
  DrawMeshFaces(state, FaceBatching::SameMaterialRuns);
}

// The yardstick: the same triangles, lit and textured, from arrays built once, in one call.
void BareLitTexturedDrawArrays(benchmark::State& state, World::Framing framing) {
  World* w = TheWorld(state);
  if (!w) return;
  w->Frame(framing);
  CornerArrays arrays;
  BuildCornerArrays(w->model.Meshes[1], true, true, arrays);
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetupView(w->view, w->gl.AspectRatio);
    SetupLights();
    SetMaterial(w->model, w->view, &w->textures, 1);
    BindCornerArrays(arrays);
    glDrawArrays(GL_TRIANGLES, 0, arrays.CornerCount());
    UnbindCornerArrays();
    glFinish();
  }
  SetMaterial(w->model, w->view, &w->textures, 0);
}
void BM_Frame_BareLitTexturedDrawArrays(benchmark::State& state) {
  BareLitTexturedDrawArrays(state, World::Framing::AtStart);
}
void BM_Frame_BareLitTexturedDrawArrays_Filling(benchmark::State& state) {
  BareLitTexturedDrawArrays(state, World::Framing::FillingTheView);
}

// A full frame of the Editing tab: mesh, weight overlay, culled smooth vertex points, bones.
void EditingFrame(benchmark::State& state, DrawPath path,
                  World::Framing framing = World::Framing::AtStart) {
  World* w = TheWorld(state);
  if (!w) return;
  w->Frame(framing);
  for (auto _ : state)
    RenderFrame(w->gl, w->view, FrameScene{w->model, w->edit, true, &w->textures, path});
  const Mesh& skin = w->model.Meshes[1];
  int32_t active = 0, unassigned = 0;
  for (int32_t i = 1; i <= skin.VertexCount(); ++i) {
    const int16_t* bone = skin.VertexBones.At(i);
    active += bone && *bone == w->edit.ActiveBone;
    unassigned += !bone || *bone < 1;
  }
  state.counters["active"] = active;
  state.counters["unassigned"] = unassigned;
}
void BM_Frame_EditingBoth(benchmark::State& state) { EditingFrame(state, DrawPath::Arrays); }
void BM_Frame_EditingBoth_OneCallPerCorner(benchmark::State& state) {
  EditingFrame(state, DrawPath::Immediate);
}
void BM_Frame_EditingBoth_Filling(benchmark::State& state) {
  EditingFrame(state, DrawPath::Arrays, World::Framing::FillingTheView);
}

// The same frame while a motion plays: every frame a new pose of the left leg (the sample's
// parents, from its alias file), the posed model made from it and drawn, as the window does on
// each tick of the animation timer or each step of a Ctrl+drag.
struct LegSwing {
  Model model;
  TestMotion leg;
  int64_t frame = 1;
  explicit LegSwing(const Model& bound) : model(bound) {
    for (const sample::SampleFile& f : sample::SampleFiles())
      if (f.Path == "resources/alias/Raptor.alias") {
        AliasFile file;
        std::vector<int32_t> invalid;
        ParseAliasText(f.Bytes, file.Entries, invalid);
        ApplyAliasFile(model, file);
      }
    for (const TestMotion& m : BuildTestMotions(model, AliasSettings{}))
      if (m.Name == "Left Thigh to Left Toes") leg = m;
  }
  // Round the swing, never through the frames where the leg stands as bound.
  Pose Next() {
    Pose pose = MotionPose(model, leg, frame);
    frame = frame % (SwingFrames - 1) + 1;
    return pose;
  }
};

void PosedEditingFrame(benchmark::State& state, World::Framing framing) {
  World* w = TheWorld(state);
  if (!w) return;
  w->Frame(framing);
  LegSwing swing(w->model);
  Model posed;
  for (auto _ : state) {
    PoseModel(swing.model, w->edit, swing.Next(), posed);
    RenderFrame(w->gl, w->view, FrameScene{posed, w->edit, true, &w->textures});
  }
}

// The posed model alone, and the corner arrays a frame builds from it.
void BM_PoseModel(benchmark::State& state) {
  World* w = TheWorld(state);
  if (!w) return;
  LegSwing swing(w->model);
  Model posed;
  for (auto _ : state) {
    PoseModel(swing.model, w->edit, swing.Next(), posed);
    if (state.range(0)) benchmark::DoNotOptimize(&CachedCornerArrays(posed.Meshes[1], true, true));
  }
}
void BM_Frame_EditingBoth_Posed(benchmark::State& state) {
  PosedEditingFrame(state, World::Framing::AtStart);
}
void BM_Frame_EditingBoth_Posed_Filling(benchmark::State& state) {
  PosedEditingFrame(state, World::Framing::FillingTheView);
}

// The way picking went before it read the depth image once: the vertex points drawn into the
// depth buffer, one depth read per vertex, the faces drawn over them and a second read per
// vertex.
size_t PickOneReadPerVertexTwice(World& w) {
  const Mesh& m = w.model.Meshes[1];
  const DrawScene scene = w.Scene(DrawPath::Immediate);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  SetupView(w.view, w.gl.AspectRatio);
  SetMaterial(w.model, w.view, &w.textures, 0);
  glPointSize(2.0f);
  glBegin(GL_POINTS);
  for (const Vec3& p : m.Vertices) glVertex3f(p.x, p.y, p.z);
  glEnd();
  glPointSize(1.0f);
  glFinish();
  GLdouble mv[16], pr[16];
  GLint vp[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, mv);
  glGetDoublev(GL_PROJECTION_MATRIX, pr);
  glGetIntegerv(GL_VIEWPORT, vp);
  struct Candidate {
    int32_t px, py;
    float d1;
  };
  std::vector<Candidate> inside;
  for (const Vec3& p : m.Vertices) {
    GLdouble x, y, z;
    if (gluProject(p.x, p.y, p.z, mv, pr, vp, &x, &y, &z) != GL_TRUE) continue;
    if (!(x >= 0 && x < kW - 1 && y >= 0 && y < kH - 1)) continue;  // readable pixels only
    const int32_t px = int32_t(std::nearbyint(x)), py = int32_t(std::nearbyint(y));
    float d = 1;
    glReadPixels(px, py, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
    if (d > 0) inside.push_back({px, py, d});
  }
  DrawFacesWithMaterials(scene, m, false, FaceBatching::OnePairPerFace);
  glFinish();
  size_t found = 0;
  for (const Candidate& c : inside) {
    float d2 = 1;
    glReadPixels(c.px, c.py, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d2);
    found += c.d1 - 0.00002f < d2 && d2 < c.d1 + 0.00002f;
  }
  SetMaterial(w.model, w.view, &w.textures, 0);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  w.gl.FrameDepth = {};  // drawn over the frame's depth
  return found;
}

enum class PickMethod { PointsAndTwoReadsPerVertex, OneReadPerVertex, OneRectangleRead };

// A drag over the whole view with culling, after the frame the user drags over. The view's pick
// reads the depth that frame left; with surfaceDrawn the frame's depth is forgotten before every
// pick, so that the pick draws the surface itself, as after a change that was not shown yet.
void PickWholeView(benchmark::State& state, PickMethod method, bool surfaceDrawn = false) {
  World* w = TheWorld(state);
  if (!w) return;
  w->Frame(World::Framing::AtStart);
  RenderFrame(w->gl, w->view, FrameScene{w->model, w->edit, true, &w->textures});
  size_t found = 0;
  for (auto _ : state) {
    if (surfaceDrawn) w->gl.FrameDepth = {};
    if (method == PickMethod::PointsAndTwoReadsPerVertex)
      found = PickOneReadPerVertexTwice(*w);
    else
      found = PickVertices(w->Scene(), w->gl, 1, 0, 0, kW, kH,
                           method == PickMethod::OneReadPerVertex ? DepthReads::OnePerVertex
                                                                  : DepthReads::OneRectangle)
                  .size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = static_cast<double>(found);
}

void BM_Pick_PointsAndTwoReadsPerVertex(benchmark::State& state) {
  PickWholeView(state, PickMethod::PointsAndTwoReadsPerVertex);
}
void BM_Pick_OneReadPerVertex(benchmark::State& state) {
  PickWholeView(state, PickMethod::OneReadPerVertex);
}
void BM_Pick_OneRectangleRead(benchmark::State& state) {
  PickWholeView(state, PickMethod::OneRectangleRead);
}
void BM_Pick_OneRectangleRead_SurfaceDrawn(benchmark::State& state) {
  PickWholeView(state, PickMethod::OneRectangleRead, true);
}

BENCHMARK(BM_DrawMesh_OnePairPerFace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawMesh_SameMaterialRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_BareLitTexturedDrawArrays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_EditingBoth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_EditingBoth_OneCallPerCorner)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_BareLitTexturedDrawArrays_Filling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_EditingBoth_Filling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_EditingBoth_Posed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_EditingBoth_Posed_Filling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PoseModel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pick_PointsAndTwoReadsPerVertex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pick_OneReadPerVertex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pick_OneRectangleRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pick_OneRectangleRead_SurfaceDrawn)->Unit(benchmark::kMillisecond);

// A few frames of the mesh and of the Editing tab before the runs: the library's allocations then
// settle as in a program that has drawn for a while, whichever runs are chosen and in whatever
// order. (Run first and alone, the bare draw paid for fresh memory pages in every frame and
// took up to twice as long.)
void WarmUp() {
  World* w = TheWorld();
  if (!w) return;
  for (World::Framing framing : {World::Framing::AtStart, World::Framing::FillingTheView}) {
    w->Frame(framing);
    for (int i = 0; i < 3; ++i) {
      DrawMeshOnce(*w, FaceBatching::SameMaterialRuns);
      RenderFrame(w->gl, w->view, FrameScene{w->model, w->edit, true, &w->textures});
    }
  }
}

// Keeps the real time per iteration of every run by name, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.error_occurred == false)
        times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatio(const char* what, const std::string& slow, const std::string& fast,
                  const char* target) const {
    auto s = times_.find(slow), f = times_.find(fast);
    if (s == times_.end() || f == times_.end() || f->second <= 0) return;
    std::printf("%-58s %6.2f  (%s)\n", what, s->second / f->second, target);
  }
  // Frames per second of two runs (the times are per frame), and the first's share of the
  // second's rate.
  void PrintRates(const char* what, const std::string& run, const std::string& base,
                  const char* target) const {
    auto r = times_.find(run), b = times_.find(base);
    if (r == times_.end() || b == times_.end() || r->second <= 0 || b->second <= 0) return;
    const double perSecond = 1e3;  // the runs report milliseconds
    std::printf("%-58s %6.1f / %6.1f fps = %4.0f%%  (%s)\n", what, perSecond / r->second,
                perSecond / b->second, 100 * b->second / r->second, target);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace
}  // namespace kav

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  kav::WarmUp();
  kav::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  reporter.PrintRatio("Editing frame in \"Both\" / bare lit textured glDrawArrays",
                      "BM_Frame_EditingBoth", "BM_Frame_BareLitTexturedDrawArrays", "at most 3");
  reporter.PrintRatio("  the same, the creature filling the view", "BM_Frame_EditingBoth_Filling",
                      "BM_Frame_BareLitTexturedDrawArrays_Filling", "at most 3");
  reporter.PrintRatio("Pick, one read per vertex / one rectangle read", "BM_Pick_OneReadPerVertex",
                      "BM_Pick_OneRectangleRead", "at least 10");
  reporter.PrintRatio("Pick, points and two reads per vertex / one rectangle read",
                      "BM_Pick_PointsAndTwoReadsPerVertex", "BM_Pick_OneRectangleRead",
                      "at least 10");
  reporter.PrintRatio("  the same, the pick drawing the surface itself",
                      "BM_Pick_PointsAndTwoReadsPerVertex", "BM_Pick_OneRectangleRead_SurfaceDrawn",
                      "no target; after a change not shown yet");
  reporter.PrintRates("Editing frame posed / unposed, frames per second",
                      "BM_Frame_EditingBoth_Posed", "BM_Frame_EditingBoth", "at least 80%");
  reporter.PrintRates("  the same, the creature filling the view",
                      "BM_Frame_EditingBoth_Posed_Filling", "BM_Frame_EditingBoth_Filling",
                      "at least 80%");
  if (kav::World* w = kav::TheWorld())
    std::printf("(round vertex points drawn %s)\n",
                w->gl.PointProgram ? "through the point program" : "as point sprites");
  benchmark::Shutdown();
  return 0;
}
