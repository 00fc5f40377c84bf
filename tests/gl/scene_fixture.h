#pragma once
// A 200 x 150 offscreen view looking along -z through the Back camera (orthographic, no
// rotation), so that geometry can be placed by window pixel: Win(x, y, z) lands on window
// pixel (x, y) counted from the bottom-left, and a larger z lies nearer to the eye.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "tests/gl/gl_harness.h"
#include "viewport/cameras.h"
#include "viewport/gl_frame.h"
#include "viewport/texture_table.h"

namespace kav::test {

inline constexpr int kViewW = 200, kViewH = 150;

struct Scene {
  GLHarness gl{kViewW, kViewH};
  GLViewport viewport;
  ViewState view;
  Model model;
  EditState edit;
  TextureTable textures;

  Scene() {
    if (!gl.Valid()) return;
    InitGL(viewport);
    ResizeViewport(viewport, kViewW, kViewH);
    view.Cameras = DefaultCameras();
    view.CurrentCamera = CameraBack;
    view.ViewGrid = false;
    view.ViewLighting = false;
    view.OptionLineAA = false;
    model.SkinMesh = 1;
  }
  ~Scene() {
    if (gl.Valid()) ClearTextures(textures, true);
  }
  static Vec3 Win(float x, float y, float z = 0) {
    const float aspect = static_cast<float>(kViewW) / kViewH;
    return {(x / kViewW * 2 - 1) * aspect, y / kViewH * 2 - 1, z};
  }
  void Render() {
    RenderFrame(viewport, view, FrameScene{model, edit, true, &textures});
    gl.ReadBack();
  }
  // The pixel whose lower-left corner is window point (x, y).
  Rgb At(int x, int y) { return gl.Pixel(x, kViewH - 1 - y); }
};

// A mesh of one axis-aligned rectangle in window pixels, counter-clockwise (front facing),
// texture coordinates 0..1 across it, all corners on one normal (0, 0, 1).
inline Mesh Rectangle(float x0, float y0, float x1, float y1, float z = 0,
                      int16_t materialRef = 1) {
  Mesh m;
  m.Name = "Quad";
  m.Vertices.Append(Scene::Win(x0, y0, z));
  m.Vertices.Append(Scene::Win(x1, y0, z));
  m.Vertices.Append(Scene::Win(x1, y1, z));
  m.Vertices.Append(Scene::Win(x0, y1, z));
  m.TexCoords.Append({0, 0});
  m.TexCoords.Append({1, 0});
  m.TexCoords.Append({1, 1});
  m.TexCoords.Append({0, 1});
  m.Normals.Append({0, 0, 1});
  Face a, b;
  a.VertexIndex = {1, 2, 3};
  a.TexCoordIndex = {1, 2, 3};
  b.VertexIndex = {1, 3, 4};
  b.TexCoordIndex = {1, 3, 4};
  a.NormalIndex = b.NormalIndex = {1, 1, 1};
  a.MaterialRefIndex = b.MaterialRefIndex = materialRef;
  m.Faces.Append(a);
  m.Faces.Append(b);
  return m;
}

inline bool Near(Rgb p, int r, int g, int b, int tolerance = 2) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
         std::abs(p.b - b) <= tolerance;
}

inline bool IsBackground(Rgb p) { return Near(p, 128, 128, 128, 1); }

inline std::ostream& operator<<(std::ostream& os, const Rgb& p) {
  return os << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

}  // namespace kav::test
