#include <QOpenGLWidget>
#include <QTabWidget>
#include <QTest>

#include "tests/ui/window_fixture.h"

namespace kav::test {
namespace {

using PickingWindow = WindowTest;

int32_t Count(frmMain& w, int16_t bone) {
  return CountBoneVertices(w.State().TheModel, w.State().TheModel.SkinMesh, bone);
}

void Drag(QWidget* view, QPoint from, QPoint to) {
  QTest::mousePress(view, Qt::LeftButton, {}, from);
  QTest::mouseMove(view, (from + to) / 2);
  QTest::mouseMove(view, to);
  QTest::mouseRelease(view, Qt::LeftButton, {}, to);
}

// Releasing a select drag in the Editing tab gives the vertices seen inside it the active bone,
// as one edit; the same drag in the Viewing tab or a click on the empty background assigns
// nothing.
TEST_F(PickingWindow, ASelectDragInTheEditingTabAssignsTheActiveBone) {
  Start(std::string(KAV_SAMPLES) + "/raptor.vhm");
  Settle();
  ASSERT_TRUE(window->State().Doc.FileOpen);
  auto* view = window->findChild<QOpenGLWidget*>("picMain");
  auto* tab = window->findChild<QTabWidget*>("tabMain");
  const QPoint topLeft(4, 4), bottomRight(view->width() - 4, view->height() - 4);
  const int32_t before = Count(*window, 1);

  window->Editing().SelectBone(1);
  Drag(view, topLeft, bottomRight);  // Viewing tab: the rectangle is drawn, nothing is picked
  EXPECT_EQ(Count(*window, 1), before);

  tab->setCurrentIndex(1);
  Settle();
  const size_t editsBefore = window->EditNames().size();
  Drag(view, topLeft, bottomRight);
  const int32_t after = Count(*window, 1);
  EXPECT_GT(after, before) << "the legs in view now belong to the pelvis";
  EXPECT_LT(after, window->State().TheModel.Meshes[window->State().TheModel.SkinMesh].VertexCount())
      << "vertices behind the surface and outside the view keep their bones";
  ASSERT_EQ(window->EditNames().size(), editsBefore + 1);
  EXPECT_EQ(window->EditNames().back(), "Assign");

  // A click on the empty background high above the creature finds no vertex.
  window->Editing().SelectBone(2);
  const int32_t bone2 = Count(*window, 2);
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(view->width() - 10, 40));
  EXPECT_EQ(Count(*window, 2), bone2);
}

}  // namespace
}  // namespace kav::test
