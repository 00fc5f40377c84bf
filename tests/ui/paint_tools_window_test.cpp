// The Editing tab's painting tools driven with the mouse and keys as a user would: the brush
// paints a stroke as one step, fill floods a patch, the lasso assigns inside its outline, Find
// Unassigned frames and counts, hidden bones are out of reach, Grow and Shrink move the border.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QOpenGLWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "tests/ui/window_fixture.h"

namespace kav::test {
namespace {

struct PaintTools : WindowTest {
  QOpenGLWidget* view = nullptr;
  void Open() {
    Start(std::string(KAV_SAMPLES) + "/raptor.vhm");
    Settle();
    ASSERT_TRUE(window->State().Doc.FileOpen);
    view = window->findChild<QOpenGLWidget*>("picMain");
    window->findChild<QTabWidget*>("tabMain")->setCurrentIndex(1);
    Settle();
  }
  const Mesh& Skin() const {
    return window->State().TheModel.Meshes[window->State().TheModel.SkinMesh];
  }
  int32_t Count(int16_t bone) const {
    return CountBoneVertices(window->State().TheModel, window->State().TheModel.SkinMesh, bone);
  }
  void Key(int key, Qt::KeyboardModifiers mods = {}) {
    QTest::keyClick(view, static_cast<Qt::Key>(key), mods);
    Settle();
  }
  // Over the middle of the view, where the creature's body stands in the start camera.
  QPoint Body() const { return QPoint(view->width() * 45 / 100, view->height() * 40 / 100); }
};

TEST_F(PaintTools, ABrushStrokeAssignsUnderItsCircleAsOneStep) {
  Open();
  window->Editing().SelectBone(5);
  const int32_t before = Count(5);
  Key(Qt::Key_5);
  EXPECT_EQ(window->State().View.ToolMode, ToolBrush);
  EXPECT_TRUE(window->findChild<QAction*>("brush")->isChecked());
  const size_t steps = window->EditNames().size();
  const QPoint from = Body();
  QTest::mousePress(view, Qt::LeftButton, {}, from);
  for (int i = 1; i <= 5; ++i) QTest::mouseMove(view, from + QPoint(i * 8, 0));
  const int32_t during = Count(5);
  EXPECT_GT(during, before) << "the stroke shows at once";
  EXPECT_EQ(window->EditNames().size(), steps) << "no step before the release";
  QTest::mouseRelease(view, Qt::LeftButton, {}, from + QPoint(40, 0));
  ASSERT_EQ(window->EditNames().size(), steps + 1);
  EXPECT_EQ(window->EditNames().back(), "Brush");
  Trigger("mnuEditUndo");
  EXPECT_EQ(Count(5), before);

  // A smaller circle (Shift and the wheel) paints fewer vertices from the same place.
  const float radius = window->State().View.BrushRadius;
  QWheelEvent wheel(QPointF(from), QPointF(view->mapToGlobal(from)), QPoint(), QPoint(0, -360),
                    Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view, &wheel);
  EXPECT_LT(window->State().View.BrushRadius, radius);
  QTest::mouseClick(view, Qt::LeftButton, {}, from);
  EXPECT_GT(Count(5), before);
  EXPECT_LT(Count(5) - before, during - before);
}

TEST_F(PaintTools, FillFloodsTheClickedPatchAndLassoAssignsInsideItsOutline) {
  Open();
  const Mesh& skin = Skin();
  window->Editing().SelectBone(0);
  Key(Qt::Key_6);
  ASSERT_EQ(window->State().View.ToolMode, ToolFill);
  QTest::mouseClick(view, Qt::LeftButton, {}, Body());
  ASSERT_FALSE(window->EditNames().empty());
  EXPECT_EQ(window->EditNames().back(), "Fill");
  // One bone's patch became unassigned: every vertex the step changed had the same bone.
  EXPECT_GT(Count(0), 20);
  const auto changes = window->Commands().History().Newest()->Edit().VertexChanges();
  ASSERT_FALSE(changes.empty());
  for (const ModelEdit::VertexChange& c : changes) EXPECT_EQ(c.Before, changes.front().Before);
  Trigger("mnuEditUndo");
  EXPECT_EQ(Count(0), 0);

  // Alt with the select tool draws a lasso: a triangle over the body.
  Key(Qt::Key_1);
  const QPoint c = Body();
  const QPoint corners[] = {c + QPoint(-30, -30), c + QPoint(30, -30), c + QPoint(0, 30)};
  QTest::mousePress(view, Qt::LeftButton, Qt::AltModifier, corners[0]);
  for (const QPoint& p : {corners[1], corners[2], corners[0]}) QTest::mouseMove(view, p);
  EXPECT_TRUE(window->State().View.LassoHeld);
  EXPECT_GE(window->State().View.Lasso.size(), 3u);
  QTest::mouseRelease(view, Qt::LeftButton, Qt::AltModifier, corners[0]);
  EXPECT_TRUE(window->State().View.Lasso.empty());
  EXPECT_EQ(window->EditNames().back(), "Assign");
  const int32_t lassoed = Count(0);
  EXPECT_GT(lassoed, 0);
  // The lasso tool does the same without Alt; a triangle half the size finds fewer.
  Trigger("mnuEditUndo");
  Key(Qt::Key_7);
  QTest::mousePress(view, Qt::LeftButton, {}, c + QPoint(-15, -15));
  for (const QPoint& p : {c + QPoint(15, -15), c + QPoint(0, 15)}) QTest::mouseMove(view, p);
  QTest::mouseRelease(view, Qt::LeftButton, {}, c + QPoint(-15, -15));
  EXPECT_GT(Count(0), 0);
  EXPECT_LT(Count(0), lassoed);
  EXPECT_LT(Count(0), skin.VertexCount());
}

TEST_F(PaintTools, FindUnassignedFramesCountsAndMarksUntilTheNextEdit) {
  Open();
  // Unassign the vertices of the head, then look from far away.
  window->Editing().SelectBone(5);
  const int32_t head = Count(5);
  window->Editing().SelectBone(0);
  window->State().Edit.ActiveBone = 5;
  window->Editing().OnUnassign();
  ASSERT_EQ(Count(0), head);
  const Camera before = window->State().View.Cameras[1];
  // The menu entries' keys are checked with the menu tree; here the entries run.
  Trigger("mnuEditFindUnassigned");
  const Camera after = window->State().View.Cameras[1];
  EXPECT_NE(after, before);
  EXPECT_TRUE(window->State().View.MarkUnassigned);
  EXPECT_EQ(window->findChild<QLabel*>("toolhelp")->text().toStdString(),
            std::to_string(head) + " unassigned vertices");
  // Home frames the whole creature: farther away than the head alone.
  Trigger("mnuViewFrameModel");
  EXPECT_LT(window->State().View.Cameras[1].Distance, after.Distance);
  window->Editing().SelectBone(5);
  window->Commands().Undo();
  EXPECT_FALSE(window->State().View.MarkUnassigned);
}

TEST_F(PaintTools, HiddenBonesAreOutOfReachAndGrowShrinkMoveTheBorder) {
  Open();
  auto* list = window->findChild<QListWidget*>("lstSkinBones");
  ASSERT_NE(list, nullptr);
  // "Hide Others" on Head from the list's context menu: only the head can be painted.
  QListWidgetItem* headLine = nullptr;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->data(Qt::UserRole).toInt() == 5) headLine = list->item(i);
  ASSERT_NE(headLine, nullptr);
  // The menu pops up and waits for its choice: a timer makes it.
  QTimer choose;
  QObject::connect(&choose, &QTimer::timeout, [&choose] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    choose.stop();
    for (QAction* a : menu->actions())
      if (a->objectName() == "mnuBoneListHideOthers") menu->setActiveAction(a);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  choose.start(20);
  const QPoint at = list->visualItemRect(headLine).center();
  QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
  QApplication::sendEvent(list->viewport(), &menuEvent);
  Settle();
  ASSERT_EQ(window->State().View.HiddenBones.size(),
            static_cast<size_t>(window->State().TheModel.BoneCount()) + 1);
  EXPECT_FALSE(window->State().View.HiddenBones[5]);
  EXPECT_TRUE(window->State().View.HiddenBones[1]);
  // The list says which bones are out of reach: their lines are greyed, the head's is not.
  const QColor greyed = list->palette().color(QPalette::Disabled, QPalette::Text);
  for (int i = 0; i < list->count(); ++i) {
    const int bone = list->item(i)->data(Qt::UserRole).toInt();
    EXPECT_EQ(list->item(i)->foreground().color() == greyed, bone > 0 && bone != 5)
        << list->item(i)->text().toStdString();
  }
  // A select drag over the whole view now reaches the head's vertices only.
  window->Editing().SelectBone(6);
  const int32_t head = Count(5);
  QTest::mousePress(view, Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseMove(view, QPoint(view->width() - 3, view->height() - 3));
  QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(view->width() - 3, view->height() - 3));
  EXPECT_LT(Count(5), head) << "some of the head's vertices went to the jaw";
  int32_t othersChanged = 0;
  for (const ModelEdit::VertexChange& c :
       window->Commands().History().Newest()->Edit().VertexChanges())
    othersChanged += c.Before != 5;
  EXPECT_EQ(othersChanged, 0);
  Trigger("mnuEditUndo");

  // Grow then Shrink (+ and -): the head gains a ring, and gives a ring back.
  window->Editing().SelectBone(5);
  Trigger("mnuEditGrowBone");
  EXPECT_EQ(window->EditNames().back(), "Grow Bone");
  EXPECT_GT(Count(5), head);
  Trigger("mnuEditShrinkBone");
  EXPECT_EQ(window->EditNames().back(), "Shrink Bone");
  Trigger("mnuEditUndo");
  Trigger("mnuEditUndo");
  EXPECT_EQ(Count(5), head);
}

TEST_F(PaintTools, CleanUpAndLoadWeightsFromModelAreStepsOfTheMenus) {
  Open();
  const std::vector<int16_t> sample(Skin().VertexBones.begin(), Skin().VertexBones.end());
  Trigger("mnuToolsCleanUp");
  ASSERT_EQ(window->EditNames().back(), "Clean Up Assignments");
  EXPECT_NE(window->findChild<QLabel*>("toolhelp")->text().toStdString().find("Cleaned up "),
            std::string::npos);
  // The sample's own file gives every vertex its bone back.
  ui.Files.push_back(std::string(KAV_SAMPLES) + "/raptor.vhm");
  Trigger("mnuFileLoadWeightsFromModel");
  ASSERT_EQ(window->EditNames().back(), "Load Weights from Model");
  EXPECT_EQ(std::vector<int16_t>(Skin().VertexBones.begin(), Skin().VertexBones.end()), sample);
  EXPECT_EQ(ui.Prompts.back(), "Load Weights from Model");
  Trigger("mnuEditUndo");
  EXPECT_NE(std::vector<int16_t>(Skin().VertexBones.begin(), Skin().VertexBones.end()), sample);
}

}  // namespace
}  // namespace kav::test
