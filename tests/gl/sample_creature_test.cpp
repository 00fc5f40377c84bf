#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "model/vhm_reader.h"
#include "tests/gl/scene_fixture.h"
#include "tests/support/fakes.h"
#include "viewport/draw_mesh.h"
#include "viewport/materials.h"
#include "viewport/texture_table.h"
#include "weights/skin_select.h"

namespace kav {
namespace {

constexpr int kSampleW = 320, kSampleH = 240;

class TableLoader : public TextureLoader {
 public:
  TableLoader(TextureTable& table, Reporter& report, Ui& ui)
      : table_(table), report_(report), ui_(ui) {}
  int16_t LoadTexture(const std::string& color, const std::string& opacity) override {
    return kav::LoadTexture(table_, color, opacity, report_, ui_);
  }
  void ClearTextures() override { kav::ClearTextures(table_, true); }

 private:
  TextureTable& table_;
  Reporter& report_;
  Ui& ui_;
};

struct Creature {
  test::GLHarness gl{kSampleW, kSampleH};
  GLViewport viewport;
  ViewState view;
  Model model;
  EditState edit;
  TextureTable textures;
  test::RecordingReporter report;
  test::ScriptedUi ui;

  bool Load() {
    InitGL(viewport);
    ResizeViewport(viewport, kSampleW, kSampleH);
    view.Cameras = DefaultCameras();
    view.CurrentCamera = CameraPerspective;  // the start camera has the whole creature in sight
    TableLoader loader(textures, report, ui);
    MeshSelection selection(model, edit, ui);
    return LoadVHM(model, std::string(KAV_SAMPLES) + "/raptor.vhm",
                   LoadServices{report, ui, loader, selection});
  }
  // Pixels that are neither the grey background nor a grid line.
  int Covered() {
    RenderFrame(viewport, view, FrameScene{model, edit, true, &textures});
    gl.ReadBack();
    int n = 0;
    for (int y = 30; y < kSampleH; ++y)
      for (int x = 0; x < kSampleW; ++x) {
        test::Rgb p = gl.Pixel(x, y);
        n += !(p.r == p.g && p.g == p.b);  // the background and the grid are grey
      }
    return n;
  }
  // Set KAV_SHOT to a file name to keep a picture of the frame.
  void Keep(const char* suffix) {
    const char* shot = std::getenv("KAV_SHOT");
    if (!shot) return;
    QImage image(kSampleW, kSampleH, QImage::Format_RGB32);
    for (int y = 0; y < kSampleH; ++y)
      for (int x = 0; x < kSampleW; ++x) {
        test::Rgb p = gl.Pixel(x, y);
        image.setPixel(x, y, qRgb(p.r, p.g, p.b));
      }
    image.save(QString::fromLocal8Bit(shot) + suffix + ".png");
  }
};

// The sample creature opens with its three textures and fills a good part of the view in
// colour, in both tabs and as wire.
TEST(SampleCreature, ShowsTexturedInTheViewAndTheEditingTab) {
  Creature c;
  ASSERT_TRUE(c.gl.Valid());
  ASSERT_TRUE(c.Load());
  EXPECT_TRUE(c.ui.Messages.empty());
  EXPECT_EQ(c.textures.TextureCount(), 3);
  for (const Material& m : c.model.Materials) EXPECT_GE(m.TextureId, 1) << m.Name;

  const int viewing = c.Covered();
  c.Keep("_view");
  EXPECT_GT(viewing, kSampleW * kSampleH / 40);

  c.view.ActiveTab = 1;
  c.edit.ActiveBone = 3;
  const int editing = c.Covered();
  c.Keep("_edit");
  EXPECT_GT(editing, kSampleW * kSampleH / 40);

  c.view.ViewWireframe = true;
  const int wire = c.Covered();
  c.Keep("_wire");
  EXPECT_GT(wire, kSampleW * kSampleH / 100);
  EXPECT_LT(wire, editing);
}

// Faces in runs of one material draw exactly the pixels of one material set-up and one
// begin/end pair per face, textured and lit, solid and as wire.
TEST(SampleCreature, MaterialRunsDrawThePixelsOfOnePairPerFace) {
  Creature c;
  ASSERT_TRUE(c.gl.Valid());
  ASSERT_TRUE(c.Load());
  auto draw = [&c](FaceBatching batching) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetupView(c.view, c.viewport.AspectRatio);
    SetupLights();
    glPolygonMode(GL_FRONT_AND_BACK, c.view.ViewWireframe ? GL_LINE : GL_FILL);
    DrawMesh(DrawScene{c.model, c.edit, c.view, &c.textures}, c.model.SkinMesh, batching);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    std::vector<uint8_t> pixels(static_cast<size_t>(kSampleW) * kSampleH * 4);
    glReadPixels(0, 0, kSampleW, kSampleH, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  };
  for (bool wire : {false, true}) {
    SCOPED_TRACE(wire);
    c.view.ViewWireframe = wire;
    std::vector<uint8_t> runs = draw(FaceBatching::SameMaterialRuns);
    EXPECT_TRUE(runs == draw(FaceBatching::OnePairPerFace));
    EXPECT_NE(std::count(runs.begin(), runs.end(), uint8_t{0}), static_cast<long>(runs.size()));
  }
}

}  // namespace
}  // namespace kav

namespace kav {
namespace {

std::vector<uint8_t> EditingFrame(Creature& c, DrawPath path) {
  RenderFrame(c.viewport, c.view, FrameScene{c.model, c.edit, true, &c.textures, path});
  std::vector<uint8_t> pixels(static_cast<size_t>(kSampleW) * kSampleH * 4);
  glReadPixels(0, 0, kSampleW, kSampleH, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// Pixels whose colour differs by more than two steps in some channel.
int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int differing = 0;
  for (size_t i = 0; i < a.size(); i += 4) {
    int d = 0;
    for (size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(a[i + k] - b[i + k]));
    differing += d > 2;
  }
  return differing;
}

// Pixels that are not grey.
int Coloured(const std::vector<uint8_t>& pixels) {
  int coloured = 0;
  for (size_t i = 0; i < pixels.size(); i += 4)
    coloured += !(pixels[i] == pixels[i + 1] && pixels[i + 1] == pixels[i + 2]);
  return coloured;
}

// The Editing tab drawn from vertex arrays, with round points (through the point program, and as
// sprites where a context has no shaders) and the depth image of the drawn mesh kept for the
// culled points, looks like the frame of one library call per corner with the library's smooth
// points and the surface drawn again for them: in every shade mode, culled or not, in solid and
// as wire, at small and large point sizes, no pixel differs by more than two steps of colour
// except where a pixel centre lies on a point's rim, at most one pixel in a thousand.
TEST(SampleCreature, TheEditingFrameFromArraysLooksLikeTheOneOfACallPerCorner) {
  Creature c;
  ASSERT_TRUE(c.gl.Valid());
  ASSERT_TRUE(c.Load());
  c.view.ActiveTab = 1;
  c.edit.ActiveBone = 3;
  Mesh& skin = c.model.Meshes[c.model.SkinMesh];
  for (int32_t i = 1; i <= skin.VertexCount(); i += 7) skin.VertexBones[i] = 0;
  auto frame = [&c](DrawPath path) { return EditingFrame(c, path); };
  const uint32_t program = c.viewport.PointProgram;
  ASSERT_NE(program, 0u) << "the context has shaders";
  for (bool sprites : {false, true}) {
    c.viewport.PointProgram = sprites ? 0 : program;
    for (int32_t size : {1, 5, 8}) {
      for (int16_t shade : {0, 1, 2}) {
        for (bool cull : {true, false}) {
          for (bool wire : {false, true}) {
            SCOPED_TRACE(std::to_string(size) + " " + std::to_string(shade) +
                         (cull ? " cull" : "") + (wire ? " wire" : "") +
                         (sprites ? " sprites" : " program"));
            c.view.PointSize = size;
            c.edit.ShadeMode = shade;
            c.view.ViewCullVertices = cull;
            c.view.ViewWireframe = wire;
            const std::vector<uint8_t> arrays = frame(DrawPath::Arrays);
            const std::vector<uint8_t> literal = frame(DrawPath::Immediate);
            EXPECT_LE(Differing(arrays, literal), kSampleW * kSampleH / 1000);
            EXPECT_GT(Coloured(literal), kSampleW * kSampleH / 100)
                << "the comparison saw the creature";
          }
        }
      }
    }
  }
  c.viewport.PointProgram = program;
}

// A mesh whose faces name their normals and texture coordinates by their vertices' own indices
// (as the writer writes them) is drawn from its lists as they are; the same mesh with some
// corners naming copies of those values elsewhere is welded corner by corner. Both give the
// same frame.
TEST(SampleCreature, CornersNamedByTheVertexIndexOrOtherwiseDrawTheSameFrame) {
  Creature c;
  ASSERT_TRUE(c.gl.Valid());
  ASSERT_TRUE(c.Load());
  c.view.ActiveTab = 1;
  const std::vector<uint8_t> shared = EditingFrame(c, DrawPath::Arrays);
  Mesh& skin = c.model.Meshes[c.model.SkinMesh];
  const int32_t normals = skin.NormalCount(), texCoords = skin.TexCoordCount();
  ASSERT_GE(normals, skin.VertexCount());
  for (int32_t i = 1; i <= normals; ++i) {
    const Vec3 n = skin.Normals[i];
    skin.Normals.Append(n);
  }
  for (int32_t i = 1; i <= texCoords; ++i) {
    const TexCoord t = skin.TexCoords[i];
    skin.TexCoords.Append(t);
  }
  int32_t k = 0;
  for (Face& f : skin.Faces)
    if (k++ % 3 == 0)
      for (int corner = 0; corner < 3; ++corner) {
        f.NormalIndex[corner] = static_cast<int16_t>(f.NormalIndex[corner] + normals);
        f.TexCoordIndex[corner] = static_cast<int16_t>(f.TexCoordIndex[corner] + texCoords);
      }
  const std::vector<uint8_t> separate = EditingFrame(c, DrawPath::Arrays);
  EXPECT_GT(Coloured(shared), kSampleW * kSampleH / 100) << "the comparison saw the creature";
  EXPECT_EQ(Differing(shared, separate), 0);
  EXPECT_LE(Differing(separate, EditingFrame(c, DrawPath::Immediate)), kSampleW * kSampleH / 1000);
}

// The arrays a frame keeps for the next one follow every change of the mesh: after new bones,
// moved vertices and turned faces, the frame from arrays still looks like the one of a call per
// corner, which keeps nothing, and no longer like the frame before the change.
TEST(SampleCreature, TheEditingFrameFromArraysFollowsEveryChangeOfTheMesh) {
  Creature c;
  ASSERT_TRUE(c.gl.Valid());
  ASSERT_TRUE(c.Load());
  c.view.ActiveTab = 1;
  c.edit.ActiveBone = 3;
  c.edit.ShadeMode = 2;
  Mesh& skin = c.model.Meshes[c.model.SkinMesh];
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"bones",
       [&] {
         for (int32_t i = 1; i <= skin.VertexCount(); i += 3) skin.VertexBones[i] = 3;
       }},
      {"positions",
       [&] {
         for (Vec3& p : skin.Vertices.Raw()) p.y += 0.05f;
       }},
      {"faces", [&] {
         for (Face& f : skin.Faces.Raw()) std::swap(f.VertexIndex[1], f.VertexIndex[2]);
       }}};
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    const std::vector<uint8_t> before = EditingFrame(c, DrawPath::Arrays);
    change();
    const std::vector<uint8_t> after = EditingFrame(c, DrawPath::Arrays);
    EXPECT_LE(Differing(after, EditingFrame(c, DrawPath::Immediate)), kSampleW * kSampleH / 1000);
    EXPECT_GT(Differing(after, before), kSampleW * kSampleH / 200) << "the change shows";
  }
}

}  // namespace
}  // namespace kav
