#pragma once
// The one rendering context of the view: its fixed-function state, the viewport size and the
// frame that redraws everything. Every routine here expects the context to be current (the
// window makes it so before it calls them) and does nothing while none was set up.
#include <array>
#include <cstdint>
#include <vector>

#include "model/model.h"
#include "viewport/draw_scene.h"
#include "viewport/texture_table.h"
#include "viewport/view_state.h"
#include "weights/edit_state.h"

namespace kav {

// Filled faces are drawn this far behind their own depth, in the frame and in picking alike: the
// points and lines of a frame stay in front of the faces they lie on, and a picked vertex is not
// hidden by its own faces in the pixels next to it (twice their depth slope per pixel).
inline constexpr float SurfaceOffsetFactor = 2.0f, SurfaceOffsetUnits = 1.0f;

// What the depth buffer holds after a frame of the Editing tab when it holds the edited mesh's
// surface and nothing else, drawn as picking draws it: which mesh, of what shape and with which
// holes, with which matrices into which framebuffer of which size. A pick with an equal key reads
// the frame's depth instead of drawing the surface again.
struct SurfaceDepth {
  bool Valid = false;
  int32_t Mesh = 0;
  int32_t Width = 0, Height = 0;
  int32_t Framebuffer = 0;
  bool CullBack = false;
  bool Holes = false;  // opacity maps cut holes into the surface
  // Hash of the positions and faces; with holes also of the texture coordinates and of the
  // textures the faces show.
  uint64_t Shape = 0;
  std::array<double, 16> Modelview{}, Projection{};
  bool operator==(const SurfaceDepth&) const = default;
};

struct GLViewport {
  bool Ready = false;  // a rendering context exists
  int32_t ViewportWidth = 1;
  int32_t ViewportHeight = 1;
  float AspectRatio = 1;
  // Device pixels per logical pixel of the window; mouse positions are logical, the viewport
  // and everything drawn count device pixels.
  double DevicePixelRatio = 1;
  std::vector<uint8_t> CameraLabels;
  // Draws the vertex points round; 0 where the context has no shaders.
  uint32_t PointProgram = 0;
  bool WarmedUp = false;  // WarmUpFrame has drawn in this context
  // What the last frame left in the depth buffer. Whatever draws into the view's framebuffer
  // outside RenderFrame and PickVertices resets it.
  mutable SurfaceDepth FrameDepth;
};

// Sets the state every frame relies on, the grey clear colour, reads the label images and
// builds the program of the round vertex points.
void InitGL(GLViewport& gl);

// Keeps the new size in device pixels (below 1 counts as 1) and the window's device pixel
// ratio. The window redraws afterwards.
void ResizeViewport(GLViewport& gl, int32_t width, int32_t height, double devicePixelRatio = 1);

// What a frame draws besides the grid and the labels.
struct FrameScene {
  const Model& TheModel;
  const EditState& Edit;
  bool FileOpen = false;
  const TextureTable* Textures = nullptr;  // none: materials draw untextured
  DrawPath Path = DrawPath::Arrays;
};

// One complete frame: background, model, grid, select rectangle and camera label, finished
// with glFinish. Showing it is the window's business.
void RenderFrame(const GLViewport& gl, const ViewState& view, const FrameScene& scene);

// Draws a frame of a tiny model of one untextured material, in the view and edit state given,
// and clears it again. A software renderer builds its code for each new combination of states
// on first use; in a new context that is a large part of the first frame of a model, and this
// moves it to a moment when the user is not waiting for a picture (the window's start, once
// the view has its size: a frame of one pixel leaves most of that code unbuilt) instead of the
// first frame after opening a file. Leaves no depth behind (FrameDepth reset).
void WarmUpFrame(GLViewport& gl, const ViewState& view, const EditState& edit);

void ShutdownGL(GLViewport& gl);

// The key of the depth a frame of this scene leaves when the current matrices are the view's
// (after SetupView): not valid unless it is the edited mesh's surface alone (Editing tab, no
// wireframe, no normals).
SurfaceDepth MeshSurfaceDepth(const DrawScene& scene, const GLViewport& gl, int32_t mesh);

// The device pixel (column, row from the bottom) under a mouse position given in the window's
// logical pixels, y downwards. The select rectangle is drawn through these pixels and picking
// searches them, so both agree on scaled displays.
struct ViewPixel {
  int32_t X = 0, Y = 0;
  bool operator==(const ViewPixel&) const = default;
};
ViewPixel MousePixel(const GLViewport& gl, float x, float y);

// Whether the select rectangle shows: left button held with the select tool, and a drag of
// more than 4 pixels both ways.
bool SelectRectangleShown(const ViewState& view);

}  // namespace kav
