#include <gtest/gtest.h>

#include "tests/gl/scene_fixture.h"

namespace kav {
namespace {

using test::IsBackground;
using test::Near;
using test::Rectangle;
using test::Scene;

Material Named(const char* name, int16_t textureId = 0) {
  Material m;
  m.Name = name;
  m.TextureId = textureId;
  return m;
}

// A rectangle from (60, 40) to (140, 110) whose faces use the mesh's first material reference.
void OneQuad(Scene& s, int32_t materialIndex) {
  Mesh quad = Rectangle(60, 40, 140, 110);
  quad.MaterialRefs.Append({"M", materialIndex});
  s.model.Meshes.Append(quad);
}

TEST(DrawModel, UnlitMaterialsShowTheirColoursFromMissingToTexturesOff) {
  struct Case {
    const char* name;
    int32_t materialIndex;
    int16_t textureId;
    bool textures;
    int r, g, b;
  };
  const Case cases[] = {
      {"material that does not exist: pink", 7, 0, true, 255, 127, 255},
      {"no material: pink", 0, 0, true, 255, 127, 255},
      {"texture did not load: orange", 1, 0, true, 255, 191, 64},
      {"textured, textures off: grey", 1, 1, false, 191, 191, 191},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    ASSERT_TRUE(s.gl.Valid());
    s.model.Materials.Append(Named("M", c.textureId));
    OneQuad(s, c.materialIndex);
    s.view.ViewTextures = c.textures;
    s.Render();
    EXPECT_TRUE(Near(s.At(100, 75), c.r, c.g, c.b)) << s.At(100, 75);
    EXPECT_TRUE(IsBackground(s.At(150, 75))) << "outside the quad";
  }
}

TEST(DrawModel, NothingIsDrawnWhileNoFileIsOpen) {
  Scene s;
  ASSERT_TRUE(s.gl.Valid());
  OneQuad(s, 0);
  RenderFrame(s.viewport, s.view, FrameScene{s.model, s.edit, false, &s.textures});
  s.gl.ReadBack();
  EXPECT_TRUE(IsBackground(s.At(100, 75)));
}

TEST(DrawModel, WireframeDrawsOnlyTheOutlines) {
  Scene s;
  ASSERT_TRUE(s.gl.Valid());
  OneQuad(s, 0);
  s.view.ViewWireframe = true;
  s.Render();
  EXPECT_TRUE(IsBackground(s.At(80, 90))) << "inside a triangle";
  int pink = 0;
  for (int y = 45; y < 105; ++y)
    pink += Near(s.At(59, y), 255, 127, 255) || Near(s.At(60, y), 255, 127, 255);
  EXPECT_GT(pink, 50) << "the left edge";
  // The diagonal (60, 40)-(140, 110) is an edge of both triangles.
  EXPECT_TRUE(Near(s.At(100, 75), 255, 127, 255) || Near(s.At(100, 74), 255, 127, 255) ||
              Near(s.At(100, 76), 255, 127, 255));
}

TEST(DrawModel, BackFacesShowOnlyWithBackfacesOn) {
  for (bool backfaces : {false, true}) {
    SCOPED_TRACE(backfaces);
    Scene s;
    ASSERT_TRUE(s.gl.Valid());
    Mesh quad = Rectangle(60, 40, 140, 110);
    for (Face& f : quad.Faces) std::swap(f.VertexIndex[1], f.VertexIndex[2]);  // clockwise
    s.model.Meshes.Append(quad);
    s.view.ViewBackfaces = backfaces;
    s.Render();
    EXPECT_EQ(IsBackground(s.At(100, 75)), !backfaces) << s.At(100, 75);
  }
}

TEST(DrawModel, LightingShadesTheMaterialWithTheTwoLights) {
  Scene s;
  ASSERT_TRUE(s.gl.Valid());
  OneQuad(s, 0);
  s.view.ViewLighting = true;
  s.Render();
  // Pink diffuse (1, 0.5, 1) with an ambient of a quarter of it: the ambient of the light model
  // and both lights (1.5 x 0.25) plus light 0 at (100, 100, 100) on a face towards +z (cosine
  // 1 / sqrt 3); light 1 lies behind the face.
  const double shade = 1.5 * 0.25 + 1 / std::sqrt(3.0);
  test::Rgb p = s.At(100, 75);
  EXPECT_TRUE(Near(p, int(255 * shade), int(127.5 * shade), int(255 * shade), 4)) << p;
}

// Faces that point outside their lists: the one without vertices is left out, the one with a
// missing material reference draws pink, missing normals and texture coordinates draw anyway.
TEST(DrawModel, FacesWithIndicesOutsideTheirListsNeverReadOutside) {
  Scene s;
  ASSERT_TRUE(s.gl.Valid());
  s.model.Materials.Append(Named("M"));
  Mesh m = Rectangle(60, 40, 140, 110);
  m.MaterialRefs.Append({"M", 1});
  m.Faces[2].MaterialRefIndex = 9;
  m.Faces[2].NormalIndex = {3, -4, 32767};
  m.Faces[2].TexCoordIndex = {0, 99, -1};
  Face wild = m.Faces[2];
  wild.VertexIndex = {1, 5, -2};
  m.Faces.Append(wild);
  s.model.Meshes.Append(m);
  s.view.ViewNormals = true;
  s.Render();
  EXPECT_TRUE(Near(s.At(120, 60), 255, 191, 64)) << "first face, its material" << s.At(120, 60);
  EXPECT_TRUE(Near(s.At(80, 90), 255, 127, 255)) << "second face, no material" << s.At(80, 90);
}

// A normal (1, 0, 0) at every corner: a line of 0.05 units (3.75 pixels) to the right of each
// corner, red from x and green and blue at one half, in both tabs and over a blue texture.
TEST(DrawModel, NormalsAreShortLinesColouredByTheirDirection) {
  for (int16_t tab : {0, 1}) {
    SCOPED_TRACE(tab);
    Scene s;
    ASSERT_TRUE(s.gl.Valid());
    Texels blue;
    blue.Width = blue.Height = 2;
    for (int i = 0; i < 4; ++i) blue.Rgba.insert(blue.Rgba.end(), {0, 0, 255, 255});
    s.model.Materials.Append(Named("M", AddTexture(s.textures, blue, false)));
    OneQuad(s, 1);
    s.model.Meshes[1].Normals[1] = {1, 0, 0};
    s.view.ViewNormals = true;
    s.view.ActiveTab = tab;
    s.edit.ShadeMode = 0;
    s.Render();
    EXPECT_TRUE(Near(s.At(150, 30), 128, 128, 128, 1)) << "background";
    EXPECT_TRUE(Near(s.At(142, 110), 255, 128, 128, 3) || Near(s.At(142, 109), 255, 128, 128, 3))
        << s.At(142, 110);
    EXPECT_TRUE(IsBackground(s.At(146, 110))) << "the line ends after 0.05 units";
  }
}

TEST(DrawModel, IsolinesOverlayOnlyInSolid) {
  for (bool wire : {false, true}) {
    SCOPED_TRACE(wire);
    Scene s;
    ASSERT_TRUE(s.gl.Valid());
    s.model.Materials.Append(Named("M"));
    OneQuad(s, 1);
    s.view.ViewIsolines = true;
    s.view.ViewWireframe = wire;
    s.Render();
    // The diagonal in solid: an edge of both triangles, so orange lightened twice by white at
    // alpha 0.25 (depth writes are off for the overlay).
    int lighter = 0;
    for (int y = 73; y <= 77; ++y) lighter += Near(s.At(100, y), 255, 219, 148, 3);
    EXPECT_EQ(lighter > 0, !wire);
  }
}

}  // namespace
}  // namespace kav
