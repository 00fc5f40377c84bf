// libFuzzer target: an arbitrary model (its text, then a NUL byte and the bytes of the bitmap
// "fuzz.bmp" next to it) loaded with its textures, drawn in both tabs with every view option
// and from every camera, then picked with a click and with a drag over the whole view.
#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "fuzz/gl_support.h"
#include "model/vhm_reader.h"
#include "viewport/cameras.h"
#include "viewport/gl_frame.h"
#include "viewport/picking.h"
#include "weights/skin_select.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kav;
  if (!fuzz::MakeGLContext()) fuzz::NoGLContext();
  static GLViewport gl = [] {
    GLViewport g;
    InitGL(g);
    ResizeViewport(g, fuzz::ContextWidth, fuzz::ContextHeight);
    return g;
  }();
  static const bool folderMade =
      std::filesystem::create_directories(fuzz::ScratchFolder() + "/draw");
  (void)folderMade;
  fuzz::ModelAndBitmap parts = fuzz::SplitModelAndBitmap(data, size);
  const std::string path = fuzz::WriteScratchFile("draw/creature.vhm", parts.Model);
  fuzz::WriteScratchFile("draw/fuzz.bmp", parts.Bitmap.value_or(""));

  fuzz::YesUi ui;
  fuzz::QuietReporter report;
  fuzz::GLTextures textures(report, ui);
  Model model;
  EditState edit;
  MeshSelection selection(model, edit, ui);
  LoadVHM(model, path, LoadServices{report, ui, textures, selection});
  if (model.BoneCount() > 0) edit.ActiveBone = 1;

  ViewState view;
  view.Cameras = DefaultCameras();
  // One pass per camera; the option flags and the editing state follow the bits of its number.
  for (int16_t camera = 1; camera <= CameraCount; ++camera) {
    const int bits = camera - 1;
    view.CurrentCamera = camera;
    view.ActiveTab = static_cast<int16_t>(bits & 1);
    view.ViewWireframe = (bits & 2) != 0;
    view.ViewBackfaces = (bits & 4) != 0;
    view.ViewNormals = (bits & 1) == 0;
    view.ViewIsolines = (bits & 2) == 0;
    view.ViewLighting = (bits & 4) == 0;
    view.ViewCullVertices = bits != 6;
    view.ViewTextures = bits != 3;
    edit.ShadeMode = static_cast<int16_t>(bits % 3);
    edit.EditTarget = static_cast<int16_t>((bits >> 2) & 1);
    RenderFrame(gl, view, FrameScene{model, edit, true, &textures.Table});
    DrawScene scene{model, edit, view, &textures.Table};
    const int32_t mesh = edit.EditedMesh(model);
    (void)PickVertices(scene, gl, mesh, fuzz::ContextWidth / 2, fuzz::ContextHeight / 2, 0, 0);
    (void)PickVertices(scene, gl, mesh, 0, 0, fuzz::ContextWidth, fuzz::ContextHeight);
    (void)PickVertices(scene, gl, mesh, fuzz::ContextWidth - 1, fuzz::ContextHeight - 1,
                       -fuzz::ContextWidth, -fuzz::ContextHeight, DepthReads::OnePerVertex);
  }
  return 0;
}
