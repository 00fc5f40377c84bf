// Posing in the window: the test motions of the Viewing tab played by the timer and stopped back
// to the bind pose pixel for pixel, a bone turned by hand with Ctrl+drag in the Editing tab,
// picking that reads the posed positions, and the bend test into the Info Log.
#include <QListWidget>
#include <QOpenGLWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "tests/ui/window_fixture.h"

namespace kav::test {
namespace {

class PoseWindow : public WindowTest {
 protected:
  void SetUpFolder() override {
    for (const char* name : {"Raptor.alias", "$Raptor.alias"})
      std::filesystem::copy_file(std::string(KAV_RESOURCES "/alias/") + name,
                                 programFolder / ("alias/" + std::string(name)));
  }
  void Open() {
    Start(std::string(KAV_SAMPLES) + "/raptor.vhm");
    Settle();
    ASSERT_TRUE(window->State().Doc.FileOpen);
    view = window->findChild<QOpenGLWidget*>("picMain");
    list = window->findChild<QListWidget*>("lstAnimation");
  }
  QImage Frame() {
    Settle();
    return view->grabFramebuffer();
  }
  void Click(const char* button) {
    QTest::mouseClick(window->findChild<QPushButton*>(button), Qt::LeftButton);
  }
  bool WaitForFrame(int64_t frame) {
    return QTest::qWaitFor([&] { return window->Posing().Frame() >= frame; }, 10000);
  }
  void ToEditingTab() {
    window->findChild<QTabWidget*>("tabMain")->setCurrentIndex(1);
    Settle();
  }
  // Ctrl+left drag across the view, in steps as a hand moves.
  void CtrlDrag(QPoint from, QPoint to) {
    QTest::mousePress(view, Qt::LeftButton, Qt::ControlModifier, from);
    for (int i = 1; i <= 8; ++i) QTest::mouseMove(view, from + (to - from) * i / 8);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::ControlModifier, to);
  }
  int16_t BoneNamed(const std::string& name) const {
    const Model& m = window->State().TheModel;
    for (int16_t b = 1; b <= m.BoneCount(); ++b)
      if (m.Bones[b].Name == name) return b;
    return 0;
  }
  QOpenGLWidget* view = nullptr;
  QListWidget* list = nullptr;
};

TEST_F(PoseWindow, TheListOffersTheSkeletonsMotionsAndPlayAndStopRunThemByTheTimer) {
  ASSERT_NO_FATAL_FAILURE(Open());
  QStringList names;
  for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
  EXPECT_EQ(names, (QStringList{"NONE", "Bend every joint", "Pelvis", "Spine to Chest",
                                "Neck to Jaw", "Left Arm to Left Hand", "Right Arm to Right Hand",
                                "Left Thigh to Left Toes", "Right Thigh to Right Toes",
                                "Tail Base to Tail Tip"}));
  EXPECT_EQ(list->currentRow(), 0);
  const QImage bind = Frame();
  const Model before = window->State().TheModel;

  Click("cmdPlay");  // "NONE": nothing to play
  EXPECT_FALSE(window->Posing().Playing());

  list->setCurrentRow(1);  // "Bend every joint": the pelvis swings first, the whole body with it
  Click("cmdPlay");
  EXPECT_TRUE(window->Posing().Playing());
  EXPECT_EQ(window->findChild<QTimer*>("tmrAnimation")->interval(), 33);
  ASSERT_TRUE(WaitForFrame(8));
  const QImage playing = Frame();
  EXPECT_NE(playing, bind);
  EXPECT_EQ(window->State().TheModel, before) << "a pose is a view of the model";

  Click("cmdStop");
  EXPECT_FALSE(window->Posing().Playing());
  EXPECT_FALSE(window->Posing().Posed());
  EXPECT_EQ(Frame(), bind) << "Stop returns to the bind pose, pixel for pixel";

  // Choosing "NONE" while a motion plays is the bind pose too.
  list->setCurrentRow(7);
  Click("cmdPlay");
  ASSERT_TRUE(WaitForFrame(8));
  EXPECT_NE(Frame(), bind);
  list->setCurrentRow(0);
  EXPECT_FALSE(window->Posing().Playing());
  EXPECT_EQ(Frame(), bind);

  // Closing the model stops a motion and empties the list.
  list->setCurrentRow(1);
  Click("cmdPlay");
  ASSERT_TRUE(WaitForFrame(2));
  ui.Answers = {MsgAnswer::Yes};
  Trigger("mnuFileClose");
  Settle();
  EXPECT_FALSE(window->Posing().Playing());
  EXPECT_EQ(list->count(), 1);
}

TEST_F(PoseWindow, CtrlDragTurnsTheActiveBoneAndEscReturnsToTheBindPose) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ToEditingTab();
  const Model before = window->State().TheModel;
  const QPoint mid(view->width() / 2, view->height() / 2);

  // With "NONE" active there is no bone to turn: the drag is an ordinary select drag.
  CtrlDrag(mid, mid + QPoint(60, 0));
  EXPECT_FALSE(window->Posing().Posed());

  window->Editing().SelectBone(BoneNamed("LThigh07"));
  const QImage chosen = Frame();
  const size_t editsChosen = window->EditNames().size();
  CtrlDrag(mid, mid + QPoint(80, 40));
  EXPECT_TRUE(window->Posing().Posed());
  const Pose& pose = window->Posing().CurrentPose();
  EXPECT_FALSE(pose.TurnOf(BoneNamed("LThigh07")).IsIdentity());
  EXPECT_FALSE(pose.TurnOf(BoneNamed("$J$LThigh07")).IsIdentity()) << "the shadow twin too";
  EXPECT_TRUE(pose.TurnOf(BoneNamed("LShin08")).IsIdentity()) << "children follow, unturned";
  EXPECT_NE(Frame(), chosen);
  EXPECT_EQ(window->EditNames().size(), editsChosen) << "posing picks nothing";
  EXPECT_EQ(window->State().TheModel.Meshes[1].VertexBones, before.Meshes[1].VertexBones);

  QTest::keyClick(view, Qt::Key_Escape);
  EXPECT_FALSE(window->Posing().Posed());
  EXPECT_EQ(Frame(), chosen);
}

// The creature turned half round about the view's upright axis shows its other side; a select
// drag over the whole view then assigns the vertices of that side, as the user sees them.
TEST_F(PoseWindow, PickingWhilePosedPicksThePosedVertices) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ToEditingTab();
  const Model& model = window->State().TheModel;
  const int16_t pelvis = BoneNamed("Pelvis01"), jaw = BoneNamed("Jaw06");
  auto sides = [&](int16_t bone) {
    const Mesh& skin = model.Meshes[model.SkinMesh];
    int left = 0, right = 0;
    for (int32_t v = 1; v <= skin.VertexCount(); ++v)
      if (skin.VertexBones[v] == bone) {
        // The centre line belongs to neither side.
        left += skin.Vertices[v].x < -0.02f;
        right += skin.Vertices[v].x > 0.02f;
      }
    return std::pair{left, right};
  };
  const QPoint corner(3, 3), far(view->width() - 3, view->height() - 3);
  auto selectAll = [&] {
    QTest::mousePress(view, Qt::LeftButton, {}, corner);
    QTest::mouseMove(view, (corner + far) / 2);
    QTest::mouseMove(view, far);
    QTest::mouseRelease(view, Qt::LeftButton, {}, far);
  };

  // Unposed: what the start camera sees.
  window->Editing().SelectBone(jaw);
  selectAll();
  const auto [bindLeft, bindRight] = sides(jaw);
  ASSERT_NE(bindLeft, bindRight);
  window->Commands().Undo();

  // The whole creature turned half round by its root: the other side faces the camera.
  window->Editing().SelectBone(pelvis);
  CtrlDrag(QPoint(40, view->height() / 2),
           QPoint(40 + static_cast<int>(180 / PoseControls::DegreesPerPixel), view->height() / 2));
  ASSERT_TRUE(window->Posing().Posed());
  window->Editing().SelectBone(jaw);
  ASSERT_TRUE(window->Posing().Posed()) << "choosing a bone keeps the pose";
  selectAll();
  const auto [posedLeft, posedRight] = sides(jaw);
  EXPECT_EQ(bindLeft > bindRight, posedLeft < posedRight)
      << "bind " << bindLeft << "/" << bindRight << ", posed " << posedLeft << "/" << posedRight;
  EXPECT_TRUE(window->Posing().Posed()) << "assigning keeps the pose";
}

TEST_F(PoseWindow, TheBendTestListsEveryBoneInTheInfoLog) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Trigger("mnuToolsBendTest");
  Settle();
  EXPECT_TRUE(window->Log().isVisible());
  const std::string log = window->Log().Text();
  EXPECT_NE(log.find("Faces torn by bending LThigh07: 0"), std::string::npos) << log;
  EXPECT_NE(log.find("Faces torn by bending $J$Tail22: 0"), std::string::npos);
  EXPECT_NE(log.find("No face tears."), std::string::npos);
}

}  // namespace
}  // namespace kav::test
