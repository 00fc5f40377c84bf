#include "viewport/picking.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "samples/raptor.h"
#include "tests/gl/scene_fixture.h"
#include "viewport/camera_labels.h"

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

void AppendQuad(Mesh& m, float x0, float y0, float x1, float y1, float z) {
  const Mesh q = test::Rectangle(x0, y0, x1, y1, z);
  const int16_t base = static_cast<int16_t>(m.VertexCount());
  for (const Vec3& p : q.Vertices) m.Vertices.Append(p);
  for (Face f : q.Faces) {
    for (int16_t& i : f.VertexIndex) i = static_cast<int16_t>(i + base);
    f.TexCoordIndex = {1, 1, 1};
    f.NormalIndex = {1, 1, 1};
    m.Faces.Append(f);
  }
}

// Two quads (60, 40)-(140, 110), one at z = 0 (vertices 1-4) exactly in front of the other at
// z = -1 (5-8); 9 is a seam twin of the front corner 1 and 10 of the hidden corner 5; 11 lies
// in the open beside them.
struct PickQuads : Scene {
  PickQuads() {
    Mesh m;
    m.Name = "Quads";
    m.IsSkin = true;
    m.TexCoords.Append({0, 0});
    m.Normals.Append({0, 0, 1});
    AppendQuad(m, 60, 40, 140, 110, 0);
    AppendQuad(m, 60, 40, 140, 110, -1);
    m.Vertices.Append(m.Vertices[1]);
    m.Vertices.Append(m.Vertices[5]);
    m.Vertices.Append(Win(30, 75, 0));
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
  PickQuads s;
  ASSERT_TRUE(s.gl.Valid());
  EXPECT_EQ(s.Pick(60, 40), (Found{1, 9}));
  EXPECT_EQ(s.Pick(62, 42), (Found{1, 9})) << "within half the point size";
  EXPECT_EQ(s.Pick(63, 43), (Found{1, 9})) << "60.5 rounds to the even 60";
  EXPECT_EQ(s.Pick(64, 44), Found{}) << "beyond half the point size";
  EXPECT_EQ(s.Pick(140, 110), Found{3});
  EXPECT_EQ(s.Pick(30, 75), Found{11});
}

// The front quad hides the back one, corners on its edges included; seam twins go with the
// vertex they double. Without culling, or in wireframe, everything inside is found.
TEST(Picking, OnlyTheFrontOfTwoAlignedQuadsIsFoundWithCulling) {
  struct Case {
    const char* name;
    bool cull, wire;
    Found click, rect;
  };
  const Case cases[] = {
      {"cull, solid", true, false, {1, 9}, {1, 2, 3, 4, 9}},
      {"no cull", false, false, {1, 5, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"cull, wireframe", true, true, {1, 5, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PickQuads s;
    ASSERT_TRUE(s.gl.Valid());
    s.view.ViewCullVertices = c.cull;
    s.view.ViewWireframe = c.wire;
    for (DepthReads reads : {DepthReads::OneRectangle, DepthReads::OnePerVertex}) {
      EXPECT_EQ(s.Pick(60, 40, 1, 1, reads), c.click);
      EXPECT_EQ(s.Pick(50, 30, 100, 90, reads), c.rect);
    }
    // Turned round, the back quad is the one seen (its faces are culled from the front only).
    s.view.ViewBackfaces = true;
    s.view.Cameras[CameraBack].AngleY = 180;
    s.Render();
    if (c.cull && !c.wire) {
      EXPECT_EQ(s.Pick(0, 0, 199, 149), (Found{5, 6, 7, 8, 10, 11}));
    }
  }
}

// Nothing behind the perspective eye, outside the depth range or at a coordinate that is not a
// number is ever found, whether or not anything covers its pixel; the visible vertex beside it
// always is.
TEST(Picking, VerticesTheCameraCannotSeeAreNeverFound) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    int16_t camera;
    Vec3 unseen;
  };
  // The perspective camera looks down -z from z = 0.3; the Back camera sees -100 < z < 100.
  const Case cases[] = {
      {"behind the perspective eye", CameraPerspective, {0.1f, 0.05f, 0.5f}},
      {"nearer than the near plane", CameraBack, Scene::Win(30, 130, 150)},
      {"beyond the far plane", CameraBack, Scene::Win(30, 130, -150)},
      {"infinite x", CameraBack, {inf, 0, 0}},
      {"infinite z", CameraBack, {0, 0, -inf}},
      {"not a number", CameraBack, {0, nan, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PickQuads s;
    ASSERT_TRUE(s.gl.Valid());
    Mesh& m = s.model.Meshes[1];
    m.Vertices[11] = c.camera == CameraPerspective ? Vec3{0.1f, 0.05f, -1} : Scene::Win(30, 75);
    m.Vertices.Append(c.unseen);
    m.VertexBones.Resize(m.VertexCount());
    s.view.CurrentCamera = c.camera;
    Camera& perspective = s.view.Cameras[CameraPerspective];
    perspective.AngleX = perspective.AngleY = 0;
    perspective.Distance = 0.3f;
    s.Render();
    for (bool cull : {true, false}) {
      s.view.ViewCullVertices = cull;
      const Found all = s.Pick(0, 0, 199, 149);
      EXPECT_TRUE(std::find(all.begin(), all.end(), 11) != all.end()) << cull;
      EXPECT_TRUE(std::find(all.begin(), all.end(), 12) == all.end()) << cull;
    }
  }
}

// A vertex drawn in the first or last column or row is found by a drag over the whole view and
// by a click on it; one just outside the view is not.
TEST(Picking, VerticesOnTheBorderRowsAndColumnsAreFound) {
  Scene s;
  ASSERT_TRUE(s.gl.Valid());
  Mesh m;
  m.IsSkin = true;
  for (Vec3 p : {Scene::Win(0.25f, 75), Scene::Win(199.75f, 75), Scene::Win(100, 0.25f),
                 Scene::Win(100, 149.75f), Scene::Win(199.9f, 149.9f), Scene::Win(-0.25f, 70),
                 Scene::Win(100, 150.25f)})
    m.Vertices.Append(p);
  m.VertexBones.Resize(m.VertexCount());
  s.model.Meshes.Append(m);
  s.view.ActiveTab = 1;
  s.Render();
  const DrawScene scene{s.model, s.edit, s.view, &s.textures};
  // The user drags from the top-left pixel to the bottom-right one.
  const PickArea whole = DragPickArea(s.viewport, 0, 0, 199, 149);
  EXPECT_EQ(whole, (PickArea{0, 0, 199, 149}));
  for (bool cull : {true, false}) {
    SCOPED_TRACE(cull);
    s.view.ViewCullVertices = cull;
    for (DepthReads reads : {DepthReads::OneRectangle, DepthReads::OnePerVertex})
      EXPECT_EQ(PickVertices(scene, s.viewport, 1, whole.X, whole.Y, whole.W, whole.H, reads),
                (Found{1, 2, 3, 4, 5}));
    EXPECT_EQ(PickVertices(scene, s.viewport, 1, 199, 75, 1, 1), Found{2});
    EXPECT_EQ(PickVertices(scene, s.viewport, 1, 100, 149, 1, 1), Found{4});
    EXPECT_EQ(PickVertices(scene, s.viewport, 1, 0, 75, 1, 1), Found{1});
  }
}

// On a display scaled by 2 the window reports mouse positions in logical pixels: the select
// rectangle is drawn through the device pixels under them, and the pick searches exactly the
// pixels inside it. The camera label keeps its logical size and place.
TEST(Picking, OnScaledDisplaysTheRectangleAndThePickShareTheDevicePixels) {
  for (double ratio : {1.0, 2.0}) {
    SCOPED_TRACE(ratio);
    PickQuads s;
    ASSERT_TRUE(s.gl.Valid());
    ResizeViewport(s.viewport, test::kViewW, test::kViewH, ratio);
    s.view.ViewCullVertices = false;
    s.view.ActiveTab = 0;
    s.view.CurrentCamera = 0;  // no label over the rectangle
    s.view.HeldButton = 1;
    // Logical (25, 20)-(70, 55): device columns 25r..70r, rows from the top 20r..55r.
    s.view.PressX = 25.3f;
    s.view.PressY = 20.6f;
    s.view.MouseX = 70.2f;
    s.view.MouseY = 55.1f;
    s.Render();
    const int left = int(25.3 * ratio), right = int(70.2 * ratio);
    const int top = int(20.6 * ratio), bottom = int(55.1 * ratio);
    int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
    for (int y = 0; y < test::kViewH; ++y) {
      for (int x = 0; x < test::kViewW; ++x) {
        const test::Rgb p = s.gl.Pixel(x, y);
        if (p.r != 255 || p.g != 255 || p.b != 255) continue;
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
    }
    EXPECT_EQ(minX, left);
    EXPECT_LE(maxX, right);
    EXPECT_GE(maxX, right - 1);  // the stipple may leave the corner pixel out
    EXPECT_LE(minY, top + 1);
    EXPECT_GE(minY, top);
    EXPECT_LE(maxY, bottom);
    EXPECT_GE(maxY, bottom - 1);

    const PickArea area =
        DragPickArea(s.viewport, s.view.PressX, s.view.PressY, s.view.MouseX, s.view.MouseY);
    const int rowsUp = test::kViewH - 1;
    EXPECT_EQ(area, (PickArea{int16_t(left), int16_t(rowsUp - bottom), int16_t(right - left),
                              int16_t(bottom - top)}));
    // Vertices on the rectangle's inside and outside corners, in device pixels.
    Mesh& m = s.model.Meshes[1];
    m.Vertices[1] = Scene::Win(left + 0.5f, rowsUp - bottom + 0.5f);
    m.Vertices[2] = Scene::Win(right + 0.5f, rowsUp - top + 0.5f);
    m.Vertices[3] = Scene::Win(left - 0.5f, rowsUp - bottom + 0.5f);
    m.Vertices[4] = Scene::Win(right + 0.5f, rowsUp - top + 1.5f);
    for (int i = 5; i <= m.VertexCount(); ++i) m.Vertices[i] = Scene::Win(5, 140);
    s.view.ActiveTab = 1;
    s.view.CurrentCamera = CameraBack;
    EXPECT_EQ(PickVertices(DrawScene{s.model, s.edit, s.view, &s.textures}, s.viewport, 1, area.X,
                           area.Y, area.W, area.H),
              (Found{1, 2}));

    // The label: each of its pixels covers ratio x ratio device pixels, 5 and 21 logical pixels
    // from the left and top edges.
    s.view.HeldButton = 0;
    s.view.ActiveTab = 0;
    s.model.Meshes.Clear();
    s.Render();
    const std::vector<uint8_t> labels = BuildCameraLabels();
    const uint8_t* image = labels.data() + (LabelCount - CameraBack) * LabelBytes;
    const int r = int(ratio);
    for (int y = 0; y < 25 * r; ++y) {
      for (int x = 0; x < 90 * r; ++x) {
        const bool inLabel = x >= 5 * r && x < (5 + LabelWidth) * r && y >= 5 * r && y < 21 * r;
        const bool lit = inLabel && image[(20 - y / r) * LabelWidth + (x / r - 5)] == 255;
        const test::Rgb p = s.gl.Pixel(x, y);
        ASSERT_EQ(lit, p.r == 255 && p.g == 255 && p.b == 255) << x << "," << y;
      }
    }
  }
}

TEST(Picking, AnInvalidMeshFindsNothingAndTheViewDrawsAfterAPick) {
  PickQuads s;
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

// A texture whose opacity map leaves the left half of the front quad open: a lone vertex and the
// back quad's corners behind that half show through the hole and are picked through it; behind
// the solid half they are not.
TEST(Picking, OpacityHolesLetVerticesBehindThroughInDisplayAndPicking) {
  for (float behindX : {70.0f, 130.0f}) {
    SCOPED_TRACE(behindX);
    PickQuads s;
    ASSERT_TRUE(s.gl.Valid());
    Texels t;
    t.Width = t.Height = 4;
    for (int i = 0; i < 16; ++i)
      t.Rgba.insert(t.Rgba.end(), {255, 255, 255, uint8_t(i % 4 < 2 ? 0 : 255)});
    Material material;
    material.Name = "M";
    material.TextureId = AddTexture(s.textures, t, true);
    s.model.Materials.Append(material);
    Mesh& mesh = s.model.Meshes[1];
    mesh.MaterialRefs.Append({"M", 1});
    // Texture coordinates across the front quad only; the back quad keeps no material.
    mesh.TexCoords = test::Rectangle(0, 0, 1, 1).TexCoords;
    for (int f = 1; f <= 2; ++f) {
      mesh.Faces[f].MaterialRefIndex = 1;
      for (int k = 0; k < 3; ++k) mesh.Faces[f].TexCoordIndex[k] = mesh.Faces[f].VertexIndex[k];
    }
    mesh.Vertices[11] = Scene::Win(behindX, 75, -0.5f);
    s.edit.ShadeMode = 0;
    s.Render();
    const bool open = behindX < 100;
    EXPECT_EQ(test::Near(s.At(int(behindX), 75), 64, 191, 64, 3), open) << s.At(int(behindX), 75);
    EXPECT_EQ(s.Pick(int16_t(behindX), 75), open ? Found{11} : Found{});
    EXPECT_EQ(s.Pick(55, 35, 10, 80), (Found{1, 4, 5, 8, 9, 10}));
    EXPECT_EQ(s.Pick(135, 35, 10, 80), (Found{2, 3}));
    // Those picks read the frame's depth; the surface drawn by the pick cuts the same holes.
    ASSERT_TRUE(s.viewport.FrameDepth.Valid);
    s.viewport.FrameDepth = {};
    EXPECT_EQ(s.Pick(int16_t(behindX), 75), open ? Found{11} : Found{});
    EXPECT_EQ(s.Pick(55, 35, 10, 80), (Found{1, 4, 5, 8, 9, 10}));
  }
}

// A pick right after the frame reads the depth that frame left: cleared to the near plane behind
// its back, it hides everything. Once the frame no longer shows the mesh as the pick sees it
// (moved, from another camera, drawn as wire), the pick draws the surface itself.
TEST(Picking, APickReadsTheFramesDepthOnlyWhileTheFrameShowsWhatItPicks) {
  auto spoilDepth = [] {
    glClearDepth(0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepth(1);
  };
  {
    PickQuads s;
    ASSERT_TRUE(s.gl.Valid());
    spoilDepth();
    EXPECT_EQ(s.Pick(0, 0, 199, 149), Found{}) << "the frame's depth was read";
  }
  struct Case {
    const char* name;
    void (*change)(PickQuads&);
    Found found;
  };
  const Case cases[] = {
      {"back quad moved in front",
       [](PickQuads& s) {
         for (int32_t i = 5; i <= 8; ++i) s.model.Meshes[1].Vertices[i].z = 1;
       },
       {5, 6, 7, 8, 11}},
      {"camera turned round",
       [](PickQuads& s) {
         s.view.ViewBackfaces = true;
         s.view.Cameras[CameraBack].AngleY = 180;
       },
       {5, 6, 7, 8, 10, 11}},
      {"last frame in wireframe",
       [](PickQuads& s) {
         s.view.ViewWireframe = true;
         s.Render();
         s.view.ViewWireframe = false;
       },
       {1, 2, 3, 4, 9, 11}},
      {"view resized",
       [](PickQuads& s) { ResizeViewport(s.viewport, test::kViewW, test::kViewH - 10); },
       {1, 2, 3, 4, 9, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PickQuads s;
    ASSERT_TRUE(s.gl.Valid());
    c.change(s);
    spoilDepth();
    EXPECT_EQ(s.Pick(0, 0, 199, 149), c.found);
  }
}

// On the sample creature, in every shade mode, with and without back faces, from several
// cameras, the depth a frame leaves finds exactly what the surface drawn by the pick finds.
TEST(Picking, TheFramesDepthFindsWhatTheDrawnSurfaceFinds) {
  Scene s;
  ASSERT_TRUE(s.gl.Valid());
  s.model = sample::BuildRaptor();
  s.model.SkinMesh = 1;
  s.view.ActiveTab = 1;
  s.view.ViewLighting = true;
  s.view.ViewGrid = true;
  s.view.ViewIsolines = true;
  s.view.Cameras[CameraPerspective].Distance = -1.2f;
  s.view.Cameras[CameraPerspective].PanY = -0.6f;
  s.view.Cameras[CameraLeft].Distance = 0.4f;
  s.view.Cameras[CameraLeft].PanY = -0.6f;
  s.view.Cameras[CameraTop].Distance = 0.4f;
  for (int16_t camera : {CameraPerspective, CameraLeft, CameraTop}) {
    s.view.CurrentCamera = camera;
    for (int16_t shade : {0, 1, 2}) {
      for (bool backfaces : {false, true}) {
        SCOPED_TRACE(std::to_string(camera) + " " + std::to_string(shade) +
                     (backfaces ? " back faces" : ""));
        s.edit.ShadeMode = shade;
        s.view.ViewBackfaces = backfaces;
        s.Render();
        ASSERT_TRUE(s.viewport.FrameDepth.Valid);
        DrawScene scene{s.model, s.edit, s.view, &s.textures};
        const Found fromFrame =
            PickVertices(scene, s.viewport, 1, 0, 0, test::kViewW - 1, test::kViewH - 1);
        s.viewport.FrameDepth = {};
        const Found drawn =
            PickVertices(scene, s.viewport, 1, 0, 0, test::kViewW - 1, test::kViewH - 1);
        EXPECT_EQ(fromFrame, drawn);
        const size_t all = static_cast<size_t>(s.model.Meshes[1].VertexCount());
        EXPECT_TRUE(drawn.size() > all / 20 && drawn.size() < all) << drawn.size();
      }
    }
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

namespace kav {
namespace {

// On the sample creature, from every kind of camera, a drag over the whole view with culling
// finds every vertex that no surface covers and none that the surface clearly hides, judged by
// projecting the faces here. Hidden: the vertex and 16 points around it up to 2.5 pixels away
// are all covered by faces turned towards the eye that lie 0.02 units or more in front of it
// there. Seen: neither the vertex nor 8 points 1.25 pixels around it are covered by a face
// (other than its own) 0.004 units or more in front (a pixel is 0.005 units). Vertices between
// the two are not judged.
TEST(Picking, OnTheSampleCreatureAWholeViewDragFindsWhatNoSurfaceHides) {
  Scene s;
  ASSERT_TRUE(s.gl.Valid());
  s.model = sample::BuildRaptor();
  s.model.SkinMesh = 1;
  s.view.ActiveTab = 1;
  s.view.ViewTextures = false;  // no opacity holes: every face is solid
  // Close enough that a pixel is a small part of a limb's width.
  s.view.Cameras[CameraPerspective].Distance = -1.2f;
  s.view.Cameras[CameraPerspective].PanY = -0.6f;
  for (int16_t camera : {CameraPerspective, CameraLeft, CameraFront, CameraTop}) {
    SCOPED_TRACE(camera);
    s.view.CurrentCamera = camera;
    if (camera != CameraPerspective) {
      s.view.Cameras[camera].Distance = 0.4f;
      s.view.Cameras[camera].PanY = camera == CameraTop ? 0 : -0.6f;
    }
    s.Render();
    const Found found = PickVertices(DrawScene{s.model, s.edit, s.view, &s.textures}, s.viewport, 1,
                                     0, 0, test::kViewW - 1, test::kViewH - 1);
    std::vector<bool> isFound(s.model.Meshes[1].VertexCount() + 1, false);
    for (int32_t i : found) isFound[i] = true;

    // The same matrices the frame used, applied here with GLU.
    SetupView(s.view, s.viewport.AspectRatio);
    GLdouble mv[16], pr[16], identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    const Mesh& m = s.model.Meshes[1];
    struct Win {
      double x, y, z;
      double nearer, closer;  // window depths of the points 0.02 and 0.004 units nearer the eye
      bool ok;
    };
    std::vector<Win> win(m.VertexCount() + 1);
    for (int32_t i = 1; i <= m.VertexCount(); ++i) {
      const Vec3& p = m.Vertices[i];
      double e[3];
      for (int r = 0; r < 3; ++r)
        e[r] = mv[r] * p.x + mv[4 + r] * p.y + mv[8 + r] * p.z + mv[12 + r];
      const double len = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
      // The window depth of the point a units nearer the eye.
      auto nearer = [&](double a, double& out) {
        const double k = camera == CameraPerspective ? 1 - a / len : 1;
        const double shiftZ = camera == CameraPerspective ? 0 : a;
        double x, y;
        return gluProject(e[0] * k, e[1] * k, e[2] * k + shiftZ, identity, pr, vp, &x, &y, &out) ==
               GL_TRUE;
      };
      Win& w = win[i];
      w.ok = gluProject(p.x, p.y, p.z, mv, pr, vp, &w.x, &w.y, &w.z) == GL_TRUE &&
             nearer(0.02, w.nearer) && nearer(0.004, w.closer) && w.z > 0 && w.z < 1;
    }
    // Faces turned towards the eye, binned by the 4 x 4 pixel cells their bounds touch.
    constexpr int kCell = 4, kCols = test::kViewW / kCell + 1, kRows = test::kViewH / kCell + 1;
    std::vector<std::vector<int32_t>> cells(kCols * kRows);
    for (int32_t f = 1; f <= m.FaceCount(); ++f) {
      const Face& face = m.Faces[f];
      const Win &a = win[face.VertexIndex[0]], &b = win[face.VertexIndex[1]],
                &c = win[face.VertexIndex[2]];
      if (!a.ok || !b.ok || !c.ok) continue;
      if ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y) <= 0) continue;  // culled
      const int x0 = std::max(0, int(std::min({a.x, b.x, c.x})) / kCell);
      const int x1 = std::min(kCols - 1, int(std::max({a.x, b.x, c.x})) / kCell);
      const int y0 = std::max(0, int(std::min({a.y, b.y, c.y})) / kCell);
      const int y1 = std::min(kRows - 1, int(std::max({a.y, b.y, c.y})) / kCell);
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) cells[y * kCols + x].push_back(f);
    }
    // Whether some face covers (px, py) nearer than the given window depth; the faces around
    // the vertex at `own` (and its seam twins) do not count.
    auto covered = [&](double px, double py, double depth, const Vec3* own) {
      if (px < 0 || py < 0 || px >= test::kViewW || py >= test::kViewH) return false;
      for (int32_t f : cells[int(py) / kCell * kCols + int(px) / kCell]) {
        const Face& face = m.Faces[f];
        if (own &&
            (m.Vertices[face.VertexIndex[0]] == *own || m.Vertices[face.VertexIndex[1]] == *own ||
             m.Vertices[face.VertexIndex[2]] == *own))
          continue;
        const Win &a = win[face.VertexIndex[0]], &b = win[face.VertexIndex[1]],
                  &c = win[face.VertexIndex[2]];
        const double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        const double la = ((b.x - px) * (c.y - py) - (c.x - px) * (b.y - py)) / area;
        const double lb = ((c.x - px) * (a.y - py) - (a.x - px) * (c.y - py)) / area;
        const double lc = 1 - la - lb;
        if (la < 0 || lb < 0 || lc < 0) continue;
        if (la * a.z + lb * b.z + lc * c.z < depth) return true;
      }
      return false;
    };
    int judgedSeen = 0, judgedHidden = 0;
    for (int32_t i = 1; i <= m.VertexCount(); ++i) {
      const Win& v = win[i];
      if (!v.ok || v.x < 3 || v.y < 3 || v.x > test::kViewW - 3 || v.y > test::kViewH - 3) continue;
      int hits = 0, closeHits = 0, samples = 0;
      for (double radius : {0.0, 1.25, 2.5}) {
        for (int k = 0; k < (radius > 0 ? 8 : 1); ++k, ++samples) {
          const double angle = k * 3.14159265358979 / 4;
          const double px = v.x + radius * std::cos(angle), py = v.y + radius * std::sin(angle);
          hits += covered(px, py, v.nearer, nullptr);
          // The pick looks up to a pixel and a half away; the vertex's own faces never hide it.
          if (radius < 2) closeHits += covered(px, py, v.closer, &m.Vertices[i]);
        }
      }
      if (hits == samples) {
        ++judgedHidden;
        EXPECT_FALSE(isFound[i]) << "hidden vertex " << i << " found";
      } else if (closeHits == 0) {
        ++judgedSeen;
        EXPECT_TRUE(isFound[i]) << "seen vertex " << i << " not found";
      }
    }
    EXPECT_GT(judgedSeen, 100) << "the judgement saw vertices in the open";
    EXPECT_GT(judgedHidden, 100) << "the judgement saw hidden vertices";
  }
}

}  // namespace
}  // namespace kav
