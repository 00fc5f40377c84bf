// Drawing and picking the largest model, the fast way beside the literal one: faces in runs of
// one material against a material set-up and a begin/end pair per face, and one depth read of
// the pick rectangle against one read per vertex. Renders without any X server through EGL
// (Mesa's surfaceless platform and a pbuffer).
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>

#include "samples/raptor.h"
#include "viewport/cameras.h"
#include "viewport/draw_mesh.h"
#include "viewport/gl_frame.h"
#include "viewport/picking.h"

namespace kav {
namespace {

constexpr int kW = 1024, kH = 768;

bool MakeContext() {
  static bool made = [] {
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return false;
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return false;
    eglBindAPI(EGL_OPENGL_API);
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_DEPTH_SIZE,
                                       24,
                                       EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) return false;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, kW, EGL_HEIGHT, kH, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        2,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        1,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                        EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    return surface != EGL_NO_SURFACE && context != EGL_NO_CONTEXT &&
           eglMakeCurrent(display, surface, surface, context);
  }();
  return made;
}

struct World {
  GLViewport gl;
  ViewState view;
  Model model = sample::BuildMaxModel();
  EditState edit;

  World() {
    InitGL(gl);
    ResizeViewport(gl, kW, kH);
    view.Cameras = DefaultCameras();
    view.CurrentCamera = CameraPerspective;
    view.Cameras[CameraPerspective].Distance = -4;
    view.ActiveTab = 1;
    model.SkinMesh = 1;
  }
  DrawScene Scene() const { return DrawScene{model, edit, view, nullptr}; }
};

World* TheWorld(benchmark::State& state) {
  if (!MakeContext()) {
    state.SkipWithError("no EGL context");
    return nullptr;
  }
  static World world;
  return &world;
}

void DrawMeshFaces(benchmark::State& state, FaceBatching batching) {
  World* w = TheWorld(state);
  if (!w) return;
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetupView(w->view, w->gl.AspectRatio);
    DrawMesh(w->Scene(), 1, batching);
    glFinish();
  }
}

void BM_DrawMesh_OnePairPerFace(benchmark::State& state) {
  DrawMeshFaces(state, FaceBatching::OnePairPerFace);
}
void BM_DrawMesh_SameMaterialRuns(benchmark::State& state) {
  DrawMeshFaces(state, FaceBatching::SameMaterialRuns);
}

// A drag over the whole view with culling: every vertex is read once or twice.
void PickWholeView(benchmark::State& state, DepthReads reads) {
  World* w = TheWorld(state);
  if (!w) return;
  RenderFrame(w->gl, w->view, FrameScene{w->model, w->edit, true, nullptr});
  size_t found = 0;
  for (auto _ : state) {
    found = PickVertices(w->Scene(), w->gl, 1, 0, 0, kW, kH, reads).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = static_cast<double>(found);
}

void BM_Pick_OneReadPerVertex(benchmark::State& state) {
  PickWholeView(state, DepthReads::OnePerVertex);
}
void BM_Pick_OneRectangleRead(benchmark::State& state) {
  PickWholeView(state, DepthReads::OneRectangle);
}

BENCHMARK(BM_DrawMesh_OnePairPerFace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawMesh_SameMaterialRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pick_OneReadPerVertex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pick_OneRectangleRead)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kav

BENCHMARK_MAIN();
