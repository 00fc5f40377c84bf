#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>

#include "model/vhm_reader.h"
#include "tests/gl/scene_fixture.h"
#include "tests/support/fakes.h"
#include "viewport/draw_mesh.h"
#include "viewport/materials.h"
#include "viewport/texture_table.h"
#include "weights/skin_select.h"

namespace kav {
namespace {

constexpr int kW = 320, kH = 240;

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
  test::GLHarness gl{kW, kH};
  GLViewport viewport;
  ViewState view;
  Model model;
  EditState edit;
  TextureTable textures;
  test::RecordingReporter report;
  test::ScriptedUi ui;

  bool Load() {
    InitGL(viewport);
    ResizeViewport(viewport, kW, kH);
    view.Cameras = DefaultCameras();
    view.CurrentCamera = CameraPerspective;
    view.Cameras[CameraPerspective].Distance = -4;  // the whole creature in sight
    view.Cameras[CameraPerspective].PanY = -0.5f;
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
    for (int y = 30; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        test::Rgb p = gl.Pixel(x, y);
        n += !(p.r == p.g && p.g == p.b);  // the background and the grid are grey
      }
    return n;
  }
  // Set KAV_SHOT to a file name to keep a picture of the frame.
  void Keep(const char* suffix) {
    const char* shot = std::getenv("KAV_SHOT");
    if (!shot) return;
    QImage image(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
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
  EXPECT_GT(viewing, kW * kH / 40);

  c.view.ActiveTab = 1;
  c.edit.ActiveBone = 3;
  const int editing = c.Covered();
  c.Keep("_edit");
  EXPECT_GT(editing, kW * kH / 40);

  c.view.ViewWireframe = true;
  const int wire = c.Covered();
  c.Keep("_wire");
  EXPECT_GT(wire, kW * kH / 100);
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
    std::vector<uint8_t> pixels(static_cast<size_t>(kW) * kH * 4);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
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
