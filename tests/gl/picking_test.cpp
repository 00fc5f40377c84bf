#include "viewport/picking.h"

#include <gtest/gtest.h>

#include "model/vhm_reader.h"
#include "samples/raptor.h"
#include "tests/gl/scene_fixture.h"

namespace kav {
namespace {

using test::Scene;
using Found = std::vector<int32_t>;

TEST(Picking, ClicksSearchAPointSizedSquareAndDragsTheirRectangle) {
  struct Case {
    const char* name;
    int16_t x, y, w, h;
    int32_t pointSize;
    PickRect rect;
  };
  const Case cases[] = {
      {"click, 97.5 and 102.5 round to even", 100, 50, 1, 1, 5, {98, 48, 102, 52}},
      {"click with point size 4", 100, 50, 1, 1, 4, {98, 48, 102, 52}},
      {"drag of 3 x 3", 10, 20, 3, 3, 5, {10, 20, 13, 23}},
      {"drag of 2 x 10 is a click", 10, 20, 2, 10, 5, {8, 18, 12, 22}},
      {"drag of 10 x 2 is a click", 10, 20, 10, 2, 1, {10, 20, 10, 20}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PickRectangle(c.x, c.y, c.w, c.h, c.pointSize), c.rect) << c.name;
}

// The quad (60, 40)-(140, 110) at z = 0 with its four corners, and lone vertices: 5 behind the
// quad's centre, 6 beside it in the open, 7 beyond the camera's far side of the clipping range.
struct Picks : Scene {
  Picks() {
    Mesh m = test::Rectangle(60, 40, 140, 110);
    m.IsSkin = true;
    m.Vertices.Append(Win(100, 75, -1));
    m.Vertices.Append(Win(30, 75, 0));
    m.Vertices.Append(Win(30, 130, 150));
    m.VertexBones.Resize(m.VertexCount());
    model.Meshes.Append(m);
    view.ActiveTab = 1;
    Render();  // picking follows a drawn frame, as in the window
  }
  Found Pick(int16_t x, int16_t y, int16_t w = 1, int16_t h = 1,
             DepthReads reads = DepthReads::OneRectangle) {
    return PickVertices(DrawScene{model, edit, view, &textures}, viewport, 1, x, y, w, h, reads);
  }
};

TEST(Picking, AClickFindsTheVertexUnderIt) {
  Picks s;
  ASSERT_TRUE(s.gl.Valid());
  EXPECT_EQ(s.Pick(60, 40), Found{1});
  EXPECT_EQ(s.Pick(62, 42), Found{1}) << "within half the point size";
  EXPECT_EQ(s.Pick(63, 43), Found{1}) << "60.5 rounds to the even 60";
  EXPECT_EQ(s.Pick(64, 44), Found{}) << "beyond half the point size";
  EXPECT_EQ(s.Pick(140, 110), Found{3});
  EXPECT_EQ(s.Pick(30, 75), Found{6});
}

TEST(Picking, ARectangleFindsWhatItEnclosesExceptWhatTheSurfaceHides) {
  struct Case {
    const char* name;
    bool cull, wire;
    Found found;
  };
  const Case cases[] = {
      {"cull, solid", true, false, {1, 2, 3, 4}},
      {"no cull", false, false, {1, 2, 3, 4, 5}},
      {"cull, wireframe", true, true, {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picks s;
    ASSERT_TRUE(s.gl.Valid());
    s.view.ViewCullVertices = c.cull;
    s.view.ViewWireframe = c.wire;
    EXPECT_EQ(s.Pick(50, 30, 100, 90), c.found);
    EXPECT_EQ(s.Pick(50, 30, 100, 90, DepthReads::OnePerVertex), c.found);
  }
}

TEST(Picking, AVertexOutsideTheClippingRangeIsFoundWhereNothingCoversItsPixel) {
  Picks s;
  ASSERT_TRUE(s.gl.Valid());
  EXPECT_EQ(s.Pick(30, 130), Found{7});
}

TEST(Picking, PixelsOutsideTheViewAreNeverRead) {
  Picks s;
  ASSERT_TRUE(s.gl.Valid());
  Mesh& m = s.model.Meshes[1];
  m.Vertices[6] = Scene::Win(-1, 75);
  m.Vertices[7] = Scene::Win(1, 80);
  EXPECT_EQ(s.Pick(0, 72, 5, 10), Found{7});
  EXPECT_EQ(s.Pick(0, 72, 5, 10, DepthReads::OnePerVertex), Found{7});
}

TEST(Picking, AnInvalidMeshFindsNothingAndTheViewDrawsAfterAPick) {
  Picks s;
  ASSERT_TRUE(s.gl.Valid());
  DrawScene scene{s.model, s.edit, s.view, &s.textures};
  for (int32_t mesh : {0, 2, -1})
    EXPECT_TRUE(PickVertices(scene, s.viewport, mesh, 50, 30, 100, 90).empty());
  // Red everywhere first: a frame drawn with colour writes still off would leave it red.
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(0.5f, 0.5f, 0.5f, 0);
  s.Pick(50, 30, 100, 90);
  s.Render();
  // The unassigned mesh in "Both": green over pink.
  EXPECT_TRUE(test::Near(s.At(100, 60), 128, 191, 128)) << "colour writes are on again";
}

// A texture whose opacity map leaves the left half of the quad open: the lone vertex behind
// that half shows through the hole and is picked through it; behind the solid half it is not.
TEST(Picking, OpacityHolesLetVerticesBehindThroughInDisplayAndPicking) {
  for (float behindX : {70.0f, 130.0f}) {
    SCOPED_TRACE(behindX);
    Picks s;
    ASSERT_TRUE(s.gl.Valid());
    Texels t;
    t.Width = t.Height = 4;
    for (int i = 0; i < 16; ++i)
      t.Rgba.insert(t.Rgba.end(), {255, 255, 255, uint8_t(i % 4 < 2 ? 0 : 255)});
    Material m;
    m.Name = "M";
    m.TextureId = AddTexture(s.textures, t, true);
    s.model.Materials.Append(m);
    Mesh& mesh = s.model.Meshes[1];
    mesh.MaterialRefs.Append({"M", 1});
    mesh.Vertices[5] = Scene::Win(behindX, 75, -1);
    s.edit.ShadeMode = 0;
    s.Render();
    const bool open = behindX < 100;
    EXPECT_EQ(test::Near(s.At(int(behindX), 75), 64, 191, 64, 3), open) << s.At(int(behindX), 75);
    EXPECT_EQ(s.Pick(int16_t(behindX), 75), open ? Found{5} : Found{});
  }
}

// The one rectangle read and the reads per vertex find the same vertices, on the sample
// creature from several cameras, with and without culling.
TEST(Picking, OneRectangleReadFindsWhatOneReadPerVertexFinds) {
  Scene s;
  ASSERT_TRUE(s.gl.Valid());
  s.model = sample::BuildRaptor();
  s.model.SkinMesh = 1;
  s.view.ActiveTab = 1;
  int nonEmpty = 0;
  for (int16_t camera : {CameraPerspective, CameraFront, CameraLeft}) {
    s.view.CurrentCamera = camera;
    s.view.Cameras[CameraPerspective].Distance = -4;
    s.view.Cameras[CameraPerspective].PanY = -0.5f;
    s.view.Cameras[camera == CameraPerspective ? CameraFront : camera].PanY = -0.5f;
    for (bool cull : {true, false}) {
      s.view.ViewCullVertices = cull;
      s.Render();
      for (PickRect r : {PickRect{0, 0, 200, 150}, PickRect{90, 60, 20, 30}, PickRect{95, 90, 1, 1},
                         PickRect{-20, -20, 60, 300}}) {
        SCOPED_TRACE(std::to_string(camera) + (cull ? " cull " : " ") + std::to_string(r.X1));
        DrawScene scene{s.model, s.edit, s.view, &s.textures};
        auto pick = [&](DepthReads reads) {
          return PickVertices(scene, s.viewport, 1, int16_t(r.X1), int16_t(r.Y1), int16_t(r.X2),
                              int16_t(r.Y2), reads);
        };
        Found fast = pick(DepthReads::OneRectangle);
        EXPECT_EQ(fast, pick(DepthReads::OnePerVertex));
        nonEmpty += !fast.empty();
      }
    }
  }
  EXPECT_GT(nonEmpty, 8) << "the comparison saw found vertices";
}

}  // namespace
}  // namespace kav
