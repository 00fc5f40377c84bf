/*
 * Checks by pixel colour how bone assignments are displayed while a skin is edited. Each test
 * builds an Editing scene, changes its edit, view or model state, calls Render and then samples
 * chosen pixels with At. Changes must come before Render, since the samples are taken from what it
 * drew. The sample points follow from the quads' window positions and from PointSize, so changing
 * either means working the points out again.
 */
#include <gtest/gtest.h>

#include "tests/gl/scene_fixture.h"

namespace kav {
namespace {

using test::IsBackground;
using test::Near;
using test::Rgb;
using test::Scene;

// Three quads side by side, each on one bone: the left on bone 1, the middle on bone 2, the
// right unassigned; plus one lone vertex on no face, behind the left quad's centre.
struct Editing : Scene {
  Editing() {
    view.ActiveTab = 1;
    view.PointSize = 5;
    Mesh m;
    m.Name = "Skin";
    m.IsSkin = true;
    const float x0[] = {20, 80, 140};
    const int16_t bones[] = {1, 2, 0};
    for (int q = 0; q < 3; ++q) {
      Mesh quad = test::Rectangle(x0[q], 40, x0[q] + 40, 110, 0, 0);
      // Taken before the quad's own vertices go in, so it counts the vertices of the earlier
      // quads: 0 for the left quad, whose face indices stay as they are. Without this shift all
      // three quads' faces would use the left quad's vertices.
      const int16_t base = static_cast<int16_t>(m.VertexCount());
      for (const Vec3& v : quad.Vertices) {
        m.Vertices.Append(v);
        m.VertexBones.Append(bones[q]);
      }
      for (Face f : quad.Faces) {
        for (int16_t& i : f.VertexIndex) i += base;
        // Only vertices, bones and faces are copied into the merged mesh. Normal and texture
        // indices kept from the quad would refer to lists that were never filled.
        f.NormalIndex = {0, 0, 0};
        f.TexCoordIndex = {0, 0, 0};
        m.Faces.Append(f);
      }
    }
    // The left quad spans 20 to 60 by 40 to 110, so (40, 75) is its centre; the -1 puts the vertex
    // behind it. It needs its own VertexBones entry, because that list runs parallel to Vertices.
    m.Vertices.Append(Win(40, 75, -1));
    m.VertexBones.Append(0);
    model.Meshes.Append(m);
    edit.ActiveBone = 1;
  }
  // Bones are numbered from 1 in the order they are added, so the first one added is the active
  // bone of the scene. Parent 0 means no parent.
  void AddBone(const char* name, Vec3 position, bool shadow = false, int16_t parent = 0) {
    Bone b;
    b.Name = name;
    b.Position = position;
    b.IsShadow = shadow;
    b.Parent = parent;
    model.Bones.Append(b);
  }
};

// The "Both" colours are halfway blends over the pink mesh: pink (255, 127, 255) with pure red
// gives (255, 64, 128), and with pure green (128, 191, 128).
TEST(AssignmentDisplay, FacesTakeTheColoursOfTheirCornersBonesByShadeMode) {
  struct Case {
    const char* name;
    int16_t shadeMode;
    Rgb active, other, unassigned;
  };
  const Rgb pink{255, 127, 255};
  const Case cases[] = {
      {"Shaded: shades of blue only", 1, {0, 224, 255}, {0, 0, 255}, {0, 0, 127}},
      {"Both: red and green over the mesh, other bones untouched",
       2,
       {255, 64, 128},
       pink,
       {128, 191, 128}},
      {"Normal: the mesh alone", 0, pink, pink, pink},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editing s;
    ASSERT_TRUE(s.gl.Valid());
    s.edit.ShadeMode = c.shadeMode;
    s.Render();
    // One point inside each quad, well away from the corner points and from the lone vertex at
    // (40, 75), so only the face colour is read.
    const Rgb got[] = {s.At(50, 60), s.At(100, 60), s.At(160, 60)};
    const Rgb want[] = {c.active, c.other, c.unassigned};
    for (int i = 0; i < 3; ++i)
      EXPECT_TRUE(Near(got[i], want[i].r, want[i].g, want[i].b)) << i << ": " << got[i];
  }
}

TEST(AssignmentDisplay, WithNoneActiveUnassignedFacesStayGreen) {
  Editing s;
  ASSERT_TRUE(s.gl.Valid());
  // Bone 0 also marks unassigned vertices. Merely comparing each vertex's bone with ActiveBone
  // would match the right quad and paint it red instead of green.
  s.edit.ActiveBone = 0;
  s.Render();
  EXPECT_TRUE(Near(s.At(160, 60), 128, 191, 128)) << s.At(160, 60);
  EXPECT_TRUE(Near(s.At(50, 60), 255, 127, 255)) << "bone 1 is now another bone";
}

// Each vertex point is a 5-pixel square around its corner; outside the quad it lies on the
// background.
TEST(AssignmentDisplay, VertexPointsShowActiveOtherAndUnassigned) {
  struct Case {
    int16_t shadeMode;
    Rgb active, other, unassigned;
  };
  // In "Shaded" every point is opaque; otherwise the others and the unassigned are translucent
  // over the grey background.
  for (const Case& c : {Case{1, {255, 0, 0}, {255, 255, 255}, {0, 255, 0}},
                        Case{0, {255, 0, 0}, {191, 191, 191}, {64, 191, 64}}}) {
    SCOPED_TRACE(c.shadeMode);
    Editing s;
    ASSERT_TRUE(s.gl.Valid());
    s.edit.ShadeMode = c.shadeMode;
    s.Render();
    // Two pixels up and left of each quad's first corner: (18, 38) for the corner at (20, 40).
    // That is inside the 5-pixel point but off the face, so translucent points blend with the
    // background alone: white gives 191 there.
    const Rgb got[] = {s.At(18, 38), s.At(78, 38), s.At(138, 38)};
    const Rgb want[] = {c.active, c.other, c.unassigned};
    for (int i = 0; i < 3; ++i)
      EXPECT_TRUE(Near(got[i], want[i].r, want[i].g, want[i].b)) << i << ": " << got[i];
    EXPECT_TRUE(IsBackground(s.At(14, 38))) << "beyond the point";
  }
}

TEST(AssignmentDisplay, VerticesBehindTheMeshAreHiddenOnlyWhenCulledInSolid) {
  struct Case {
    const char* name;
    bool cull, wire, shown;
  };
  for (const Case& c :
       {Case{"cull, solid", true, false, false}, Case{"no cull", false, false, true},
        Case{"cull, wireframe", true, true, true}}) {
    SCOPED_TRACE(c.name);
    Editing s;
    ASSERT_TRUE(s.gl.Valid());
    // This mode draws points opaque, so the unassigned lone vertex is pure green when visible and
    // cannot be confused with the blue shades of the quad before it.
    s.edit.ShadeMode = 1;
    s.view.ViewCullVertices = c.cull;
    s.view.ViewWireframe = c.wire;
    s.Render();
    EXPECT_EQ(Near(s.At(40, 75), 0, 255, 0), c.shown) << s.At(40, 75);
    EXPECT_TRUE(Near(s.At(18, 38), 255, 0, 0)) << "a corner point on the surface shows always";
  }
}

TEST(AssignmentDisplay, BonesOfTheEditedKindShowWithTheirParentLines) {
  for (int16_t target : {0, 1}) {
    SCOPED_TRACE(target);
    Editing s;
    ASSERT_TRUE(s.gl.Valid());
    // Names the same mesh as the shadow mesh, so both edit targets work on the quads and only the
    // kind of bone shown differs.
    s.model.ShadowMesh = 1;
    s.edit.EditTarget = target;
    s.edit.ShadeMode = 1;
    s.AddBone("Active01", Scene::Win(60, 130));
    s.AddBone("Child02", Scene::Win(120, 130), false, 1);
    s.AddBone("Shadow$j$03", Scene::Win(180, 130), true, 99);  // parent outside the bones
    s.Render();
    const bool skin = target == 0;
    // The child's line to its parent is drawn after the parent's point and crosses it.
    EXPECT_EQ(Near(s.At(60, 134), 255, 127, 0), skin) << "active bone orange";
    EXPECT_EQ(Near(s.At(120, 130), 255, 255, 0), skin) << "other bone yellow";
    EXPECT_EQ(Near(s.At(90, 130), 255, 255, 0, 40), skin) << "line to the parent";
    EXPECT_EQ(Near(s.At(180, 130), 255, 255, 0), !skin) << "the shadow bone, alone";
    EXPECT_TRUE(IsBackground(s.At(150, 130)) || skin) << "no line towards a missing parent";
    // The active bone's point is 2.4 x 5 = 12 pixels wide, the other's 1.6 x 5 = 8.
    if (skin) {
      // (65, 135) is 5 pixels from the active bone's centre each way, within its half width of 6.
      // (125, 136) is 5 and 6 pixels from the child's centre, outside its half width of 4.
      EXPECT_TRUE(Near(s.At(65, 135), 255, 127, 0)) << s.At(65, 135);
      EXPECT_TRUE(IsBackground(s.At(125, 136))) << s.At(125, 136);
    }
  }
}

// A bone position p is drawn at (p + SkinOffset) x SkinScale; the view centre is (100, 75).
TEST(AssignmentDisplay, BonesAreDrawnInTheSkinMeshSpace) {
  Editing s;
  ASSERT_TRUE(s.gl.Valid());
  const Vec3 centre = Scene::Win(100, 75);
  // Turns a distance in pixels into one in model space by subtracting two converted points, which
  // cancels the position of the view centre.
  auto shift = [&](float dx, float dy) {
    Vec3 p = Scene::Win(100 + dx, 75 + dy);
    return Vec3{p.x - centre.x, p.y - centre.y, 0};
  };
  s.AddBone("B01", shift(10, 20));
  s.edit.ActiveBone = 1;
  s.edit.SkinOffset = shift(5, 0);
  s.edit.SkinScale = 2;
  s.Render();
  // Offset first, then scale: (10 + 5) x 2 = 30 and (20 + 0) x 2 = 40 pixels from the centre (100,
  // 75), which gives (130, 115).
  EXPECT_TRUE(Near(s.At(130, 115), 255, 127, 0)) << s.At(130, 115);
}

TEST(AssignmentDisplay, AMeshThatIsNotASkinShowsNoPointsAndNoOverlay) {
  Editing s;
  ASSERT_TRUE(s.gl.Valid());
  s.model.Meshes[1].IsSkin = false;
  // Mode 2 would tint the active quad of a skin, so plain pink here shows that the overlay was
  // left out.
  s.edit.ShadeMode = 2;
  s.AddBone("B01", Scene::Win(60, 130));
  s.Render();
  EXPECT_TRUE(Near(s.At(50, 60), 255, 127, 255)) << s.At(50, 60);
  EXPECT_TRUE(IsBackground(s.At(18, 38))) << s.At(18, 38);
  EXPECT_TRUE(Near(s.At(60, 130), 255, 127, 0)) << "bones still drawn";
}

TEST(AssignmentDisplay, TheViewingTabShowsNoPointsAndNoBones) {
  Editing s;
  ASSERT_TRUE(s.gl.Valid());
  // The mesh is still a skin with an active bone, so the tab alone must suppress the points and
  // bones. The samples are places where tab 1 shows a vertex point and a bone.
  s.view.ActiveTab = 0;
  s.AddBone("B01", Scene::Win(60, 130));
  s.Render();
  EXPECT_TRUE(Near(s.At(50, 60), 255, 127, 255));
  EXPECT_TRUE(IsBackground(s.At(18, 38)));
  EXPECT_TRUE(IsBackground(s.At(60, 130)));
}

}  // namespace
}  // namespace kav
