// The painting tools' picks (circle, outline, nearest), hidden bones, the new tool keys and
// mouse actions, and framing the camera.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/gl/scene_fixture.h"
#include "viewport/frame_camera.h"
#include "viewport/hidden_bones.h"
#include "viewport/pick_tools.h"
#include "viewport/view_input.h"

namespace kav {
namespace {

using test::kViewH;
using test::Scene;
using Found = std::vector<int32_t>;

void AppendQuad(Mesh& m, float x0, float y0, float x1, float y1, float z, int16_t bone) {
  const Mesh q = test::Rectangle(x0, y0, x1, y1, z);
  const int16_t base = static_cast<int16_t>(m.VertexCount());
  for (const Vec3& p : q.Vertices) {
    m.Vertices.Append(p);
    m.VertexBones.Append(bone);
  }
  for (Face f : q.Faces) {
    for (int16_t& i : f.VertexIndex) i = static_cast<int16_t>(i + base);
    f.TexCoordIndex = {1, 1, 1};
    f.NormalIndex = {1, 1, 1};
    m.Faces.Append(f);
  }
}

// The front quad (60, 40)-(140, 110) on bone 1 (vertices 1-4) hides the same quad behind it on
// bone 2 (5-8); vertex 9 stands alone at (30, 75), unassigned.
struct Quads : Scene {
  Quads() {
    Mesh m;
    m.IsSkin = true;
    m.TexCoords.Append({0, 0});
    m.Normals.Append({0, 0, 1});
    AppendQuad(m, 60, 40, 140, 110, 0, 1);
    AppendQuad(m, 60, 40, 140, 110, -1, 2);
    m.Vertices.Append(Win(30, 75, 0));
    m.VertexBones.Append(0);
    model.Meshes.Append(m);
    model.Bones.Append(Bone{});
    model.Bones.Append(Bone{});
    view.ActiveTab = 1;
    Render();
  }
  DrawScene Drawn() {
    return DrawScene{VisibleModel(model, 1, view, shown), edit, view, &textures};
  }
  // The mouse position (logical, y downwards) over window pixel (x, y) from the bottom.
  static float MouseX(int x) { return x + 0.5f; }
  static float MouseY(int y) { return kViewH - 1 - y + 0.5f; }
  Model shown;
};

TEST(PaintTools, CircleOutlineAndNearestKeepThePickingRule) {
  Quads s;
  ASSERT_TRUE(s.gl.Valid());
  EXPECT_EQ(PickInCircle(s.Drawn(), s.viewport, 1, Quads::MouseX(60), Quads::MouseY(40), 6),
            (Found{1}));
  EXPECT_EQ(PickInCircle(s.Drawn(), s.viewport, 1, Quads::MouseX(100), Quads::MouseY(75), 80),
            (Found{1, 2, 3, 4, 9}));
  // A triangle around the bottom corners of the quads and the lone vertex, not the top ones.
  const std::vector<LassoPoint> outline = {{Quads::MouseX(20), Quads::MouseY(30)},
                                           {Quads::MouseX(160), Quads::MouseY(30)},
                                           {Quads::MouseX(20), Quads::MouseY(95)}};
  EXPECT_EQ(PickInOutline(s.Drawn(), s.viewport, 1, outline), (Found{1, 2, 9}));
  EXPECT_EQ(PickInOutline(s.Drawn(), s.viewport, 1, {outline[0], outline[1]}), Found{});
  EXPECT_EQ(PickNearest(s.Drawn(), s.viewport, 1, Quads::MouseX(141), Quads::MouseY(109)), 3);
  EXPECT_EQ(PickNearest(s.Drawn(), s.viewport, 1, Quads::MouseX(100), Quads::MouseY(75)), 0);

  // With bone 1 hidden the back quad is what a drag reaches, and nothing of bone 1.
  HideBones(s.view, 2, {1});
  s.Render();
  const Found behind = PickVertices(s.Drawn(), s.viewport, 1, 0, 0, 199, 149);
  EXPECT_EQ(behind, (Found{5, 6, 7, 8, 9}));
  HideOtherBones(s.view, 2, {1});
  EXPECT_EQ(PickVertices(s.Drawn(), s.viewport, 1, 0, 0, 199, 149), (Found{1, 2, 3, 4}));
  ShowAllBones(s.view);
  EXPECT_EQ(&VisibleModel(s.model, 1, s.view, s.shown), &s.model);
}

TEST(PaintTools, OutlinesFollowTheEvenOddRule) {
  // A square with a notch cut into its top from the middle.
  const std::vector<LassoPoint> notched = {{0, 0}, {10, 0}, {10, 10}, {6, 10},
                                           {5, 4}, {4, 10}, {0, 10}};
  const struct {
    double X, Y;
    bool Inside;
  } cases[] = {{2, 2, true}, {5, 2, true},   {5, 8, false},
               {8, 8, true}, {12, 5, false}, {-1, 5, false}};
  for (const auto& c : cases)
    EXPECT_EQ(PointInOutline(c.X, c.Y, notched), c.Inside) << c.X << "," << c.Y;
}

TEST(PaintTools, KeysAndMouseChooseAndDriveTheTools) {
  ViewState v;
  v.CurrentCamera = CameraFront;
  EXPECT_EQ(ViewKeyFor('5', v), (ViewKeyAction{ViewKeyAct::Tool, ToolBrush}));
  EXPECT_EQ(ViewKeyFor('6', v), (ViewKeyAction{ViewKeyAct::Tool, ToolFill}));
  EXPECT_EQ(ViewKeyFor('7', v), (ViewKeyAction{ViewKeyAct::Tool, ToolLasso}));

  v.ActiveTab = 1;
  v.ToolMode = ToolBrush;
  EXPECT_TRUE(ViewMouseDown(v, ViewMouseButton::Left, 10, 10).BrushBegin);
  EXPECT_TRUE(ViewMouseMove(v, 12, 10).Brush);
  const ViewMouseAction up = ViewMouseUp(v, 12, 10);
  EXPECT_TRUE(up.BrushEnd);
  EXPECT_FALSE(up.Pick);
  // Without a button the circle only follows the pointer.
  const ViewMouseAction hover = ViewMouseMove(v, 20, 20);
  EXPECT_FALSE(hover.Brush);
  EXPECT_TRUE(hover.Redraw);

  v.ToolMode = ToolFill;
  ViewMouseDown(v, ViewMouseButton::Left, 10, 10);
  EXPECT_TRUE(ViewMouseUp(v, 10, 10).Fill);

  // Alt with select draws a lasso: points two pixels apart or more, no rectangle pick.
  v.ToolMode = ToolSelect;
  ViewMouseDown(v, ViewMouseButton::Left, 0, 0, true);
  EXPECT_TRUE(v.LassoHeld);
  ViewMouseMove(v, 1, 0);
  ViewMouseMove(v, 5, 0);
  ViewMouseMove(v, 5, 5);
  EXPECT_FALSE(SelectRectangleShown(v));
  const ViewMouseAction lasso = ViewMouseUp(v, 0, 5);
  EXPECT_TRUE(lasso.Lasso);
  EXPECT_FALSE(lasso.Pick);
  EXPECT_FALSE(v.LassoHeld);
  EXPECT_EQ(v.Lasso, (std::vector<LassoPoint>{{0, 0}, {5, 0}, {5, 5}, {0, 5}}));

  // In the Viewing tab the painting tools do nothing.
  v.ActiveTab = 0;
  v.ToolMode = ToolBrush;
  EXPECT_FALSE(ViewMouseDown(v, ViewMouseButton::Left, 10, 10).BrushBegin);
  v.ToolMode = ToolFill;
  EXPECT_FALSE(ViewMouseUp(v, 10, 10).Fill);
}

// After framing, every point lies inside the view and the points reach its border within the
// margin. A creature seen along its length (tail to head away from the eye) is framed by what
// the view shows of it, not by the ball around it, whose depth does not show.
TEST(FrameCamera, EveryPointInViewAndTheViewNotMuchLarger) {
  const std::vector<Vec3> cluster = {
      {1, 2, 3}, {1.5f, 2.2f, 3}, {1.2f, 2.8f, 3.4f}, {0.9f, 2, 2.6f}};
  std::vector<Vec3> creature;  // a body 0.3 wide and 0.6 high, 2 long along z
  for (float z = -1; z <= 1; z += 0.25f)
    for (float x : {-0.15f, 0.15f})
      for (float y : {0.f, 0.6f}) creature.push_back({x, y, z});
  for (int16_t camera : {CameraPerspective, CameraFront, CameraLeft, CameraTop})
    for (const std::vector<Vec3>* points :
         std::initializer_list<const std::vector<Vec3>*>{&cluster, &creature}) {
      SCOPED_TRACE(camera);
      SCOPED_TRACE(points == &cluster ? "cluster" : "creature");
      ViewState v;
      v.Cameras = DefaultCameras();
      v.CurrentCamera = camera;
      const float aspect = 1.5f;
      const Camera& c = v.Cameras[camera];
      if (points == &creature && camera == CameraPerspective) {
        v.Cameras[camera].AngleX = 0;  // looking along the creature's length
        v.Cameras[camera].AngleY = 0;
      }
      ASSERT_TRUE(FrameCameraOn(v, aspect, *points, 0.01f));
      // The camera's transform by hand: turn about Y, then X, then shift.
      double mostX = 0, mostY = 0;
      for (const Vec3& p : *points) {
        const double ay = c.AngleY * M_PI / 180, ax = c.AngleX * M_PI / 180;
        const double x1 = p.x * std::cos(ay) + p.z * std::sin(ay),
                     z1 = -p.x * std::sin(ay) + p.z * std::cos(ay);
        const double y2 = p.y * std::cos(ax) - z1 * std::sin(ax),
                     z2 = p.y * std::sin(ax) + z1 * std::cos(ax);
        const double ex = x1 + c.PanX, ey = y2 + c.PanY;
        double sx, sy;  // in units of the view's half-width and half-height
        if (camera == CameraPerspective) {
          const double ez = z2 + c.Distance;
          ASSERT_LT(ez, -c.NearClip);
          const double f = 1 / std::tan(c.FieldOfView / 2 * M_PI / 180);
          sx = ex * f / aspect / -ez;
          sy = ey * f / -ez;
        } else {
          sx = ex / (c.Distance * aspect);
          sy = ey / c.Distance;
        }
        EXPECT_LE(std::fabs(sx), 1.0);
        EXPECT_LE(std::fabs(sy), 1.0);
        mostX = std::max(mostX, std::fabs(sx));
        mostY = std::max(mostY, std::fabs(sy));
      }
      EXPECT_GT(std::max(mostX, mostY), 0.8) << "the points fill the view but for the margin";
    }
  ViewState none;
  EXPECT_FALSE(FrameCameraOn(none, 1, {}, 0.01f));
}

}  // namespace
}  // namespace kav
