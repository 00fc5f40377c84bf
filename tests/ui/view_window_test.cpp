/*
 * Works the viewing side of the main window as a user would and checks what follows: layout, the
 * drawn frame, cameras and tools, wheel and mouse, tabs, progress and the readme entry. Each test
 * starts the window through the WindowTest fixture, triggers actions or sends input events where
 * it needs them, and reads the outcome from State(), from a control found by object name or from
 * the fixture's records. A camera's number is also its index in State().View.Cameras, so the
 * perspective camera 1 is Cameras[1]. Settle comes before checks on effects that arrive through
 * the event loop.
 */
#include <QLineEdit>
#include <QOpenGLWidget>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>

#include "tests/ui/window_fixture.h"
#include "viewport/camera_labels.h"

namespace kav::test {
namespace {

using ViewWindow = WindowTest;

QRect Geometry(frmMain& w, const char* name) { return w.findChild<QWidget*>(name)->geometry(); }

TEST_F(ViewWindow, ResizingLaysTheControlsOutByTheRule) {
  Start();
  // The smallest size comes last, so shrinking is tested as well as growing.
  for (QSize size : {QSize(900, 700), QSize(1200, 900), QSize(660, 508)}) {
    SCOPED_TRACE(size.width());
    window->resize(size);
    Settle();
    QWidget* client = window->centralWidget();
    int W = client->width(), H = client->height();
    // A and B are the view's width and the tab's height. With W = 900, A is 717: the tab starts at
    // 723 and ends at 898, 2 pixels before the edge. Downwards the tool bar ends at B + 30, which
    // is H - 19, the top of the status bar.
    int A = W - 175 - 8, B = H - 26 - 4 - 19;
    EXPECT_EQ(Geometry(*window, "picMain"), QRect(2, 2, A, B + 26));
    EXPECT_EQ(Geometry(*window, "tabMain"), QRect(A + 6, 2, 175, B));
    EXPECT_EQ(Geometry(*window, "tlbMain"), QRect(A + 6, B + 4, 175, 26));
    // The panels keep their places' height in the smallest window; a taller window gives them
    // (for their lists) every pixel it has more. The Editing panel is 25 pixels taller than the
    // three display modes needed: the row of "Bones".
    const int extra = size.height() - 508;
    EXPECT_EQ(Geometry(*window, "fraViewing"), QRect(A + 12, 27, 163, 345 + extra));
    EXPECT_EQ(Geometry(*window, "fraEditing"), QRect(A + 12, 27, 163, 402 + extra));
    // B + 34 lies below the status bar's top at B + 30, so the progress bar covers part of the
    // status bar.
    EXPECT_EQ(Geometry(*window, "pgbProgress"), QRect(A - 93, B + 34, 163, 13));
    EXPECT_EQ(Geometry(*window, "txtProgress"), QRect(A + 69, B + 34, 33, 13));
    EXPECT_EQ(Geometry(*window, "stsMain"), QRect(0, H - 19, W, 19));
    EXPECT_FLOAT_EQ(window->State().GL.AspectRatio, float(A) / float(B + 26));
  }
  window->resize(400, 300);
  Settle();
  EXPECT_GE(window->width(), 660);
  EXPECT_GE(window->height(), 508);
}

TEST_F(ViewWindow, TheViewShowsTheGreyFrameWithTheCameraLabel) {
  Start();
  auto* view = window->findChild<QOpenGLWidget*>("picMain");
  std::vector<uint8_t> labels = BuildCameraLabels();
  for (auto [entry, camera] :
       {std::pair{"mnuViewCameraPerspective", 1}, std::pair{"mnuViewCameraBottom", 8}}) {
    SCOPED_TRACE(entry);
    Trigger(entry);
    QImage frame = view->grabFramebuffer();
    ASSERT_EQ(frame.size(), view->size() * view->devicePixelRatio());
    EXPECT_EQ(frame.pixelColor(frame.width() - 3, 3), QColor(128, 128, 128));
    // The labels are stored from camera 8 down to camera 1, so Bottom is at offset 0 and
    // Perspective seven images on.
    const uint8_t* image = labels.data() + (8 - camera) * LabelBytes;
    int mismatches = 0;
    for (int y = 5; y <= 20; ++y)
      for (int x = 5; x < 85; ++x) {
        // The rows run from the bottom up: y = 20 reads row 0 and y = 5 reads row 15.
        bool lit = image[(20 - y) * LabelWidth + (x - 5)] == 255;
        QColor c = frame.pixelColor(x, y);
        if (lit != (c == QColor(255, 255, 255))) ++mismatches;
      }
    EXPECT_EQ(mismatches, 0);
  }
}

TEST_F(ViewWindow, AxisCamerasTakeTheArcrotToolAway) {
  Start();
  Trigger("arcrot");
  EXPECT_EQ(window->State().View.ToolMode, 1);
  Trigger("mnuViewCameraFront");
  EXPECT_EQ(window->State().View.CurrentCamera, 3);
  // The orbit tool cannot stay with an axis camera, so pan takes its place.
  EXPECT_EQ(window->State().View.ToolMode, 2);
  EXPECT_TRUE(Action("pan")->isChecked());
  EXPECT_FALSE(Action("arcrot")->isEnabled());
  for (const char* other : {"mnuViewCameraPerspective", "mnuViewCameraOrthographic",
                            "mnuViewCameraBack", "mnuViewCameraTop"})
    EXPECT_FALSE(Action(other)->isChecked()) << other;
  EXPECT_TRUE(Action("mnuViewCameraFront")->isChecked());
  Trigger("mnuViewCameraPerspective");
  EXPECT_TRUE(Action("arcrot")->isEnabled());
  // Going back makes arcrot available again but does not choose it; pan stays.
  EXPECT_EQ(window->State().View.ToolMode, 2);
  EXPECT_FALSE(Action("mnuViewCameraFront")->isChecked());
}

TEST_F(ViewWindow, TheWheelZoomsByWholeNotches) {
  Start();
  // The distances follow on from each other at 0.1 a notch of 120: one notch back gives -2.1, half
  // a notch changes nothing, two notches forward give -1.9.
  const std::pair<int, float> turns[] = {{-120, -2.1f}, {60, -2.1f}, {240, -1.9f}};
  for (auto [delta, distance] : turns) {
    QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window->findChild<QWidget*>("picMain"), &wheel);
    EXPECT_NEAR(window->State().View.Cameras[1].Distance, distance, 1e-5) << delta;
  }
  Trigger("mnuViewCameraTop");
  QWheelEvent out(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(window.get(), &out);
  // For this camera the distance is positive and a notch back makes it larger; the event went to
  // the window itself, not to the view.
  EXPECT_NEAR(window->State().View.Cameras[7].Distance, 1.1f, 1e-5);
}

// Dragging in the view: the left button works the tool (orbit, pan, zoom), the middle button
// pans with any tool, the right button leaves a tool for select.
TEST_F(ViewWindow, TheMouseOrbitsPansAndZoomsByTheTool) {
  Start();
  auto* view = window->findChild<QWidget*>("picMain");
  const Camera start = window->State().View.Cameras[1];
  auto drag = [&](Qt::MouseButton button) {
    QTest::mousePress(view, button, {}, QPoint(100, 100));
    // Moves in both directions, so a change in either axis can show.
    QTest::mouseMove(view, QPoint(150, 120));
    QTest::mouseRelease(view, button, {}, QPoint(150, 120));
    Settle();
    return window->State().View.Cameras[1];
  };
  struct Case {
    int16_t Tool;
    Qt::MouseButton Button;
    bool Angles, Pans, Zooms;
  } cases[] = {{ToolArcrot, Qt::LeftButton, true, false, false},
               {ToolPan, Qt::LeftButton, false, true, false},
               {ToolZoom, Qt::LeftButton, false, false, true},
               {ToolSelect, Qt::LeftButton, false, false, false},
               {ToolZoom, Qt::MiddleButton, false, true, false}};
  for (const Case& c : cases) {
    // The added 1 for the middle button keeps the two ToolZoom rows apart in a failure message.
    SCOPED_TRACE(c.Tool * 10 + (c.Button == Qt::MiddleButton));
    // A drag can change the camera, so it is put back before the next case is compared with start.
    window->State().View.Cameras[1] = start;
    window->SetToolMode(c.Tool);
    const Camera after = drag(c.Button);
    EXPECT_EQ(after.AngleX != start.AngleX || after.AngleY != start.AngleY, c.Angles);
    EXPECT_EQ(after.PanX != start.PanX || after.PanY != start.PanY, c.Pans);
    EXPECT_EQ(after.Distance != start.Distance, c.Zooms);
    EXPECT_EQ(window->State().View.ToolMode, c.Tool);
    EXPECT_EQ(window->State().View.HeldButton, 0);
  }
  window->SetToolMode(ToolPan);
  QTest::mouseClick(view, Qt::RightButton, {}, QPoint(100, 100));
  EXPECT_EQ(window->State().View.ToolMode, ToolSelect);
}

TEST_F(ViewWindow, TabsSwitchThePanels) {
  Start();
  auto* tab = window->findChild<QTabWidget*>("tabMain");
  tab->setCurrentIndex(1);
  Settle();
  EXPECT_EQ(window->State().View.ActiveTab, 1);
  EXPECT_TRUE(window->findChild<QWidget*>("fraEditing")->isVisible());
  EXPECT_FALSE(window->findChild<QWidget*>("fraViewing")->isVisible());
  tab->setCurrentIndex(0);
  Settle();
  EXPECT_EQ(window->State().View.ActiveTab, 0);
  EXPECT_TRUE(window->findChild<QWidget*>("fraViewing")->isVisible());
}

TEST_F(ViewWindow, ProgressShowsOverTheStatusBarOnlyWhileItRuns) {
  Start();
  auto* bar = window->findChild<QProgressBar*>("pgbProgress");
  auto* percent = window->findChild<QLineEdit*>("txtProgress");
  QtReporter& r = window->Report();
  // Without this the outcome would depend on how fast the calls follow each other.
  r.SetRepaintInterval(std::chrono::milliseconds(0));  // every move shows at once
  r.StartProgress(3);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_TRUE(percent->isVisible());
  EXPECT_EQ(percent->text().toStdString(), "100%") << "kept until the first move";
  r.SetProgress(1);
  // Rounded to the nearest whole: 1 of 3 is 33.3 and shows as 33, 2 of 3 is 66.7 and shows as 67.
  EXPECT_EQ(percent->text().toStdString(), "33%");
  EXPECT_EQ(bar->value(), 1);
  r.SetProgress(2);
  EXPECT_EQ(percent->text().toStdString(), "67%");
  // A position beyond the total is held at the total, here 3.
  r.SetProgress(99);
  EXPECT_EQ(bar->value(), 3);
  EXPECT_EQ(percent->text().toStdString(), "100%");
  r.EndProgress();
  EXPECT_FALSE(bar->isVisible());
  EXPECT_FALSE(percent->isVisible());
  // Moves between two repaints reach the bar when it ends, so its last value is right.
  r.SetRepaintInterval(std::chrono::hours(1));
  r.StartProgress(4);
  EXPECT_FALSE(bar->isVisible()) << "a run shorter than one repaint never shows the bar";
  r.SetProgress(1);
  r.SetProgress(3);
  EXPECT_EQ(bar->value(), 0);
  r.EndProgress();
  // EndProgress writes the last position held back, 3 of 4, though this run never showed the bar.
  EXPECT_EQ(bar->value(), 3);
  EXPECT_EQ(percent->text().toStdString(), "75%");

  r.SetStatus("toolhelp", "Loading geometry...");
  EXPECT_EQ(window->findChild<QLabel*>("toolhelp")->text().toStdString(), "Loading geometry...");
}

TEST_F(ViewWindow, TheActiveBoneCountShowsInTheSecondPanel) {
  Start(kExample);
  // The example's skin has three vertices, one of them without a bone.
  EXPECT_EQ(window->findChild<QLabel*>("progress")->text().toStdString(),
            "1 verts assigned to bone 0");
}

TEST_F(ViewWindow, ReadmeOpensTheFileNextToTheProgramOrSaysItIsMissing) {
  Start();
  Trigger("mnuHelpReadme");
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text, "Cannot find readme file.");
  EXPECT_TRUE(openedUrls.empty());
  // Created only after the window started: the file is looked for when the entry is triggered.
  Spit(programFolder / "readme.html", "<html></html>");
  Trigger("mnuHelpReadme");
  ASSERT_EQ(openedUrls.size(), 1u);
  EXPECT_EQ(openedUrls[0].toLocalFile().toStdString(), programFolder / "readme.html");
  EXPECT_EQ(ui.Messages.size(), 1u);
}

}  // namespace
}  // namespace kav::test
