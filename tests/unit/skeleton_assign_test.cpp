// Automatic assignment along the skeleton, and the skeleton tree it walks, on small bodies
// built in code.
#include "weights/skeleton_assign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

#include "tests/support/fakes.h"
#include "tests/unit/mirror_test_models.h"
#include "tools/skin_check.h"
#include "weights/auto_assign.h"
#include "weights/edge_rings.h"
#include "weights/mesh_topology.h"
#include "weights/skeleton_tree.h"

namespace kav {
namespace {

using test::BonesOf;
using test::MakeBone;

struct BarShape {
  float From = 0, To = 2;  // along the axis
  int Rings = 17;
  int Around = 8;
  float Radius = 0.3f;
  bool Seam = false;  // each ring ends with a twin of its first vertex
  bool Caps = true;   // both ends closed with a point
  int Hole = -1;      // the faces of this ring span are left out
  int Axis = 0;       // 0: along x, 1: along y
};

// A closed (or open) tube as a skin of its own, appended to the model.
int32_t AddBar(Model& model, const std::string& name, const BarShape& s) {
  Mesh& m = model.Meshes.Append();
  m.Name = name;
  m.IsSkin = true;
  const int ring = s.Around + (s.Seam ? 1 : 0);
  auto point = [&](float along, float a, float b) {
    return s.Axis == 0 ? Vec3{along, a, b} : Vec3{a, along, b};
  };
  for (int i = 0; i < s.Rings; ++i) {
    // Rounded, so that rings mirror each other exactly across 0.
    const double exact = s.From + (s.To - s.From) * static_cast<double>(i) / (s.Rings - 1);
    const float along = static_cast<float>(std::round(exact * 1e4) / 1e4);
    for (int k = 0; k < ring; ++k) {
      const double angle = 2 * std::numbers::pi * (k % s.Around) / s.Around;
      // Exact opposite signs for mirror images across the plane a = 0.
      const float c = static_cast<float>(std::cos(angle) * s.Radius);
      const float sn = static_cast<float>(std::sin(angle) * s.Radius);
      m.Vertices.Append(point(along, sn, c));
    }
  }
  auto at = [&](int i, int k) { return static_cast<int16_t>(i * ring + k + 1); };
  auto face = [&](int16_t a, int16_t b, int16_t c) {
    Face f;
    f.VertexIndex = {a, b, c};
    m.Faces.Append(f);
  };
  const int steps = s.Around;
  for (int i = 0; i + 1 < s.Rings; ++i) {
    if (i == s.Hole) continue;
    for (int k = 0; k < steps; ++k) {
      const int k1 = s.Seam ? k + 1 : (k + 1) % s.Around;
      face(at(i, k), at(i, k1), at(i + 1, k1));
      face(at(i, k), at(i + 1, k1), at(i + 1, k));
    }
  }
  if (s.Caps) {
    for (int end : {0, s.Rings - 1}) {
      const float along = end == 0 ? s.From : s.To;
      m.Vertices.Append(point(along, 0, 0));
      const int16_t tip = static_cast<int16_t>(m.VertexCount());
      for (int k = 0; k < steps; ++k) {
        const int k1 = s.Seam ? k + 1 : (k + 1) % s.Around;
        face(tip, at(end, k1), at(end, k));
      }
    }
  }
  m.VertexBones.Resize(m.VertexCount());
  return m.Name.empty() ? 0 : static_cast<int32_t>(model.MeshCount());
}

std::vector<int16_t> AlongSkeleton(Model& model, int32_t mesh, bool all = true) {
  EditState state;
  test::ScriptedUi ui;
  ModelEdit edit(model, "Auto-Assign Weights");
  AutoAssignOptions options;
  options.Method = AutoAssignMethod::AlongSkeleton;
  options.AllVertices = all;
  EXPECT_EQ(AutoAssign(edit, state, ui, mesh, options), AutoAssignResult::Done);
  return BonesOf(model, mesh);
}

TEST(AutoAssignAlongSkeleton, SplitsATwoBoneBarAtTheJoint) {
  // Upper01 at the bar's start, Lower02 at its middle: the nearest bone point would give
  // Lower02 everything past x = 0.5, the skeleton cuts at the joint x = 1.
  for (bool open : {false, true}) {
    Model model;
    model.Bones.Append(MakeBone("Upper01", {0, 0, 0}));
    model.Bones.Append(MakeBone("Lower02", {1, 0, 0}));
    BarShape shape;
    shape.Axis = 0;
    shape.Caps = !open;
    shape.Hole = open ? 12 : -1;  // a missing ring of faces beyond the joint
    const int32_t mesh = AddBar(model, "Bar", shape);
    const std::vector<int16_t> bones = AlongSkeleton(model, mesh);
    const Mesh& m = model.Meshes[mesh];
    for (int32_t v = 1; v <= m.VertexCount(); ++v) {
      const float x = m.Vertices[v].x;
      const int16_t expected = x < 1 ? 1 : 2;
      EXPECT_EQ(bones[static_cast<size_t>(v - 1)], expected) << "open " << open << " x " << x;
    }
  }
}

TEST(EdgeRings, FindsEachRingAroundATubeOnce) {
  // 17 stations: the two end rings meet the caps' fans (or are the tube's open edge), where
  // no loop goes on, so 15 rings lie between them; the loops along the tube that run over the
  // caps cross them and are no rings. A texture seam (twins) does not cut a ring open.
  struct Case {
    const char* What;
    BarShape Shape;
    size_t Rings;
  };
  BarShape seam;
  seam.Seam = true;
  BarShape open;
  open.Caps = false;
  BarShape sheet;
  sheet.Caps = false;
  sheet.Seam = true;  // the first and last column are twins only: the faces do not close
  for (const Case& c :
       {Case{"capped", BarShape{}, 15}, Case{"seam", seam, 15}, Case{"open", open, 15}}) {
    Model model;
    const int32_t mesh = AddBar(model, "Bar", c.Shape);
    const Mesh& m = model.Meshes[mesh];
    const MeshTopology topology(m);
    const EdgeRings rings = FindEdgeRings(m, topology);
    ASSERT_EQ(rings.Rings.size(), c.Rings) << c.What;
    const double perimeter = 8 * 2 * 0.3 * std::sin(std::numbers::pi / 8);
    for (const EdgeRing& ring : rings.Rings) {
      EXPECT_EQ(ring.Groups.size(), 8u) << c.What;
      EXPECT_NEAR(ring.Centre.y, 0, 1e-6);
      EXPECT_NEAR(ring.Centre.z, 0, 1e-6);
      EXPECT_NEAR(std::abs(ring.Normal.x), 1, 1e-6) << c.What;
      EXPECT_NEAR(ring.Radius, perimeter / (2 * std::numbers::pi), 1e-6);
      const float x = m.Vertices[*topology.GroupMembers(ring.Groups[0]).begin()].x;
      for (int32_t g : ring.Groups) {
        EXPECT_EQ(rings.RingOfGroup[static_cast<size_t>(g)], &ring - rings.Rings.data());
        EXPECT_EQ(m.Vertices[*topology.GroupMembers(g).begin()].x, x) << c.What;
      }
    }
  }
  // The same tube cut open along its length: no loop comes back to its start.
  Model model;
  const int32_t mesh = AddBar(model, "Sheet", sheet);
  Mesh& m = model.Meshes[mesh];
  for (int32_t v = 1; v <= m.VertexCount(); ++v)
    if ((v - 1) % 9 == 8) m.Vertices[v].y += 0.05f;  // the seam's twins move apart
  const MeshTopology topology(m);
  EXPECT_TRUE(FindEdgeRings(m, topology).Rings.empty());
}

TEST(AutoAssignAlongSkeleton, TouchingPiecesTakeTheBoneNearerTheRoot) {
  // A sleeve (x from 0.005 to 1) pushed against the end of a body (x from -1 to 0), the joint
  // between them: the sleeve's first ring lies within the mirroring threshold of the body's
  // last one. As separate pieces the sleeve's touching ring stays with the body's bone; joined
  // into one surface by faces it is simply past the joint.
  for (bool joined : {false, true}) {
    Model model;
    model.Bones.Append(MakeBone("Body01", {-1, 0, 0}));
    model.Bones.Append(MakeBone("Sleeve02", {0.004f, 0, 0}));
    BarShape body;
    body.From = -1;
    body.To = 0;
    body.Rings = 9;
    body.Caps = false;
    const int32_t mesh = AddBar(model, "Bar", body);
    Mesh& m = model.Meshes[mesh];
    const int32_t bodyVertices = m.VertexCount();
    for (int i = 0; i < 9; ++i)
      for (int k = 0; k < 8; ++k) {
        Vec3 p = m.Vertices[i * 8 + k + 1];
        p.x = i == 0 ? 0.005f : static_cast<float>(i) / 8;
        m.Vertices.Append(p);
      }
    auto at = [&](int i, int k) { return static_cast<int16_t>(bodyVertices + i * 8 + k % 8 + 1); };
    auto face = [&](int16_t a, int16_t b, int16_t c) {
      Face f;
      f.VertexIndex = {a, b, c};
      m.Faces.Append(f);
    };
    for (int i = 0; i < 8; ++i)
      for (int k = 0; k < 8; ++k) {
        face(at(i, k), at(i, k + 1), at(i + 1, k + 1));
        face(at(i, k), at(i + 1, k + 1), at(i + 1, k));
      }
    if (joined)
      for (int k = 0; k < 8; ++k) {
        const auto last = [&](int kk) { return static_cast<int16_t>(8 * 8 + kk % 8 + 1); };
        face(last(k), last(k + 1), at(0, k + 1));
        face(last(k), at(0, k + 1), at(0, k));
      }
    m.VertexBones.Resize(m.VertexCount());
    const std::vector<int16_t> bones = AlongSkeleton(model, mesh);
    for (int k = 0; k < 8; ++k) {
      EXPECT_EQ(bones[static_cast<size_t>(8 * 8 + k)], 1) << "body's last ring, joined " << joined;
      EXPECT_EQ(bones[static_cast<size_t>(at(0, k) - 1)], joined ? 2 : 1)
          << "sleeve's first ring, joined " << joined;
      EXPECT_EQ(bones[static_cast<size_t>(at(4, k) - 1)], 2) << "sleeve, joined " << joined;
    }
  }
}

TEST(AutoAssignAlongSkeleton, TheRingOnAJointGoesToTheBoneBeyondIt) {
  // Rings every 0.125 along x, radius 0.3. A joint placed a hair past the ring at x = 1 (less
  // than 1% of the ring's radius, the rounding of a file) still has that ring as its own: the
  // whole ring goes to the bone beyond. A joint clearly past it leaves the ring to the parent.
  struct Case {
    float Joint;
    int16_t RingAtOne;
  };
  for (const Case& c : {Case{1.002f, 2}, Case{1.004f, 1}, Case{0.998f, 2}}) {
    Model model;
    model.Bones.Append(MakeBone("Upper01", {0, 0, 0}));
    model.Bones.Append(MakeBone("Lower02", {c.Joint, 0, 0}));
    const int32_t mesh = AddBar(model, "Bar", BarShape{});
    const std::vector<int16_t> bones = AlongSkeleton(model, mesh);
    const Mesh& m = model.Meshes[mesh];
    for (int32_t v = 1; v <= m.VertexCount(); ++v) {
      const float x = m.Vertices[v].x;
      const int16_t b = bones[static_cast<size_t>(v - 1)];
      if (x == 1.0f) {
        EXPECT_EQ(b, c.RingAtOne) << "joint at " << c.Joint;
      } else {
        EXPECT_EQ(b, x < 1 ? 1 : 2) << "joint at " << c.Joint << ", x " << x;
      }
    }
  }
}

// Appends the bar of `shape` (along x) to mesh `into`, each vertex turned by `angle` about z
// and moved by `at`, as a piece of its own.
void AppendTurnedBar(Mesh& into, const BarShape& shape, double angle, const Vec3& at) {
  Model scratch;
  AddBar(scratch, "part", shape);
  const Mesh& part = scratch.Meshes[1];
  const int16_t offset = static_cast<int16_t>(into.VertexCount());
  const double c = std::cos(angle), s = std::sin(angle);
  for (const Vec3& v : part.Vertices)
    into.Vertices.Append(Vec3{static_cast<float>(at.x + c * v.x - s * v.y),
                              static_cast<float>(at.y + s * v.x + c * v.y), at.z + v.z});
  for (const Face& f : part.Faces) {
    Face g = f;
    for (int16_t& i : g.VertexIndex) i = static_cast<int16_t>(i + offset);
    into.Faces.Append(g);
  }
  into.VertexBones.Resize(into.VertexCount());
}

TEST(AutoAssignAlongSkeleton, APieceTakesOnlyItsOwnBonesAndTheChainTheyHangFrom) {
  // A body along x and a thick limb pushed into it from above down to its middle, a piece of
  // its own along y, hanging from the body's first bone. The limb's bone starts inside the
  // body, so the body's upper half around it is nearer to it than to the body's bones and sees
  // it from inside the limb; it is still the body's. The limb, out of the body, is the limb's.
  Model model;
  model.Bones.Append(MakeBone("Body01", {-1, 0, 0}));
  model.Bones.Append(MakeBone("Body02", {1.1f, 0, 0}));
  model.Bones.Append(MakeBone("Limb03", {0, 0.05f, 0}));
  model.Bones.Append(MakeBone("Limb04", {0, 1, 0}));
  BarShape body;
  body.From = -1.2f;
  body.To = 1.2f;
  body.Rings = 49;
  body.Around = 24;
  const int32_t mesh = AddBar(model, "Body", body);
  Mesh& m = model.Meshes[mesh];
  const int32_t bodyVertices = m.VertexCount();
  BarShape limb;
  limb.From = 0;
  limb.To = 1.5f;
  limb.Radius = 0.26f;
  limb.Around = 12;
  AppendTurnedBar(m, limb, std::numbers::pi / 2, {0, 0, 0});
  const std::vector<int16_t> bones = AlongSkeleton(model, mesh);
  for (int32_t v = 1; v <= m.VertexCount(); ++v) {
    const int16_t b = bones[static_cast<size_t>(v - 1)];
    if (v <= bodyVertices) {
      EXPECT_TRUE(b == 1 || b == 2)
          << "body vertex at " << m.Vertices[v].x << ", " << m.Vertices[v].y << " took " << b;
    } else if (m.Vertices[v].y > 0.45f) {
      EXPECT_TRUE(b == 3 || b == 4) << "limb vertex at y " << m.Vertices[v].y << " took " << b;
    }
  }
}

TEST(AutoAssignAlongSkeleton, AJawOfItsOwnBranchesOffAndTheHeadGoesOnToItsSnout) {
  // The jaw is a piece of its own below the snout, its hinge ahead of the head's point and
  // nearly in line with the neck: as a child of the head it would seem to carry the chain on,
  // and everything of the snout past the hinge would be the jaw's. Being at home in another
  // piece it branches off, and the snout stays the head's.
  Model model;
  model.Bones.Append(MakeBone("Neck01", {0, 0, 0}));
  model.Bones.Append(MakeBone("Head02", {1, 0, 0}));
  model.Bones.Append(MakeBone("Jaw03", {1.6f, -0.15f, 0}));
  BarShape head;
  head.From = -0.5f;
  head.To = 2.5f;
  head.Rings = 31;
  const int32_t mesh = AddBar(model, "Head", head);
  Mesh& m = model.Meshes[mesh];
  const int32_t headVertices = m.VertexCount();
  BarShape jaw;
  jaw.From = 0;
  jaw.To = 0.8f;
  jaw.Radius = 0.08f;
  AppendTurnedBar(m, jaw, 0, {1.6f, -0.15f, 0});
  const std::vector<int16_t> bones = AlongSkeleton(model, mesh);
  for (int32_t v = 1; v <= m.VertexCount(); ++v) {
    const float x = m.Vertices[v].x;
    const int16_t b = bones[static_cast<size_t>(v - 1)];
    if (v <= headVertices && x > 1.1f) {
      EXPECT_EQ(b, 2) << "snout at x " << x;
    } else if (v > headVertices && x > 1.7f) {
      EXPECT_EQ(b, 3) << "jaw at x " << x;
    }
  }
}

TEST(AutoAssignAlongSkeleton, AKneeBentPastARightAngleStillCarriesTheLegOn) {
  // A thigh rising from the hip to a knee and a shin falling steeply from it, each a tube of
  // its own: the knee bends by more than 90 degrees, yet the shin goes on the leg's chain and
  // its tube is the shin bone's, not the thigh's.
  Model model;
  model.Bones.Append(MakeBone("Hip01", {0, 0, 0}));
  model.Bones.Append(MakeBone("Knee02", {1, 1, 0}));
  model.Bones.Append(MakeBone("Ankle03", {1.8f, 0, 0}));
  Mesh& m = model.Meshes.Append();
  m.Name = "Leg";
  m.IsSkin = true;
  BarShape tube;
  tube.From = 0;
  tube.Radius = 0.12f;
  tube.To = static_cast<float>(std::sqrt(2.0)) + 0.2f;  // the thigh's knee cap reaches on
  AppendTurnedBar(m, tube, std::numbers::pi / 4, {0, 0, 0});
  const int32_t thighVertices = m.VertexCount();
  tube.From = -0.1f;
  tube.To = static_cast<float>(std::hypot(0.8, 1.0));
  AppendTurnedBar(m, tube, std::atan2(-1.0, 0.8), {1, 1, 0});
  const int32_t mesh = static_cast<int32_t>(model.MeshCount());
  const std::vector<int16_t> bones = AlongSkeleton(model, mesh);
  for (int32_t v = thighVertices + 1; v <= m.VertexCount(); ++v) {
    const float y = m.Vertices[v].y;
    if (y < 0.8f && y > 0.2f) {
      EXPECT_EQ(bones[static_cast<size_t>(v - 1)], 2) << "shin at y " << y;
    }
  }
}

TEST(AutoAssignAlongSkeleton, AnEndBoneReachesWhereItsBodyTurns) {
  // An L: Upper01 along a bar on x, Lower02 at its end where a second bar turns off along y.
  // Far out on the second bar a vertex lies nearer Upper01's stretch than any stretch that
  // went on along x; the end bone's own stretch follows the bar it sits in.
  Model model;
  model.Bones.Append(MakeBone("Upper01", {0, 0, 0}));
  model.Bones.Append(MakeBone("Lower02", {1, 0, 0}));
  BarShape along;
  along.From = -0.5f;
  along.To = 1.3f;
  const int32_t mesh = AddBar(model, "L", along);
  BarShape turn;
  turn.Axis = 1;
  turn.From = 0.2f;
  turn.To = 2.5f;
  Model scratch;
  AddBar(scratch, "turn", turn);
  Mesh& m = model.Meshes[mesh];
  const Mesh& t = scratch.Meshes[1];
  const int16_t offset = static_cast<int16_t>(m.VertexCount());
  for (int32_t v = 1; v <= t.VertexCount(); ++v)
    m.Vertices.Append(Vec3{t.Vertices[v].x + 1, t.Vertices[v].y, t.Vertices[v].z});
  for (const Face& f : t.Faces) {
    Face g = f;
    for (int16_t& i : g.VertexIndex) i = static_cast<int16_t>(i + offset);
    m.Faces.Append(g);
  }
  m.VertexBones.Resize(m.VertexCount());
  const std::vector<int16_t> bones = AlongSkeleton(model, mesh);
  for (int32_t v = 1; v <= m.VertexCount(); ++v) {
    const Vec3& p = m.Vertices[v];
    if (v > offset && p.y >= 0.6f) {
      EXPECT_EQ(bones[static_cast<size_t>(v - 1)], 2) << "turned bar at y " << p.y;
    }
    if (v <= offset && p.x <= 0.6f) {
      EXPECT_EQ(bones[static_cast<size_t>(v - 1)], 1) << "first bar at x " << p.x;
    }
  }
}

TEST(AutoAssignAlongSkeleton, GivesAMirrorSymmetricBodyAMirrorSymmetricResult) {
  // A bar across the centre line with a leg bone each side and the hips above the middle. The
  // lower centre-line vertices lie nearer the legs than the hips, as near the left leg as the
  // right one; the nearest point gives them the lower index and the check then finds the pair
  // unequal.
  Model model;
  model.Bones.Append(MakeBone("Hips01", {0, 0.25f, 0}));
  model.Bones.Append(MakeBone("LegL02", {-0.4f, 0, 0}));
  model.Bones.Append(MakeBone("LegR03", {0.4f, 0, 0}));
  BarShape shape;
  shape.From = -2;
  shape.To = 2;
  shape.Rings = 21;
  shape.Seam = true;
  const int32_t mesh = AddBar(model, "Bar", shape);
  Model pointModel = model;
  const std::vector<int16_t> bones = AlongSkeleton(model, mesh);
  const Mesh& m = model.Meshes[mesh];
  std::map<std::tuple<float, float, float>, int16_t> at;
  for (int32_t v = 1; v <= m.VertexCount(); ++v)
    at[{m.Vertices[v].x, m.Vertices[v].y, m.Vertices[v].z}] = bones[static_cast<size_t>(v - 1)];
  const int16_t mirror[] = {0, 1, 3, 2};
  for (int32_t v = 1; v <= m.VertexCount(); ++v) {
    const Vec3& p = m.Vertices[v];
    const int16_t b = bones[static_cast<size_t>(v - 1)];
    ASSERT_NE(b, 0);
    EXPECT_EQ(at.at({p.x == 0 ? 0.0f : -p.x, p.y, p.z}), mirror[b]) << p.x << " " << p.y;
    if (p.x == 0) {
      EXPECT_EQ(b, 1);
    } else if (std::abs(p.x) > 1) {
      EXPECT_EQ(b, p.x < 0 ? 2 : 3);
    }
  }
  AliasTable noAliases;
  const SkinCheck check = CheckSkin(model, mesh, noAliases, 0.01f);
  EXPECT_TRUE(check.Passed());
  EXPECT_TRUE(check.Mismatches.empty());

  // The nearest bone point, for comparison, leans left.
  EditState state;
  test::ScriptedUi ui;
  ModelEdit edit(pointModel, "Auto-Assign Weights");
  AutoAssign(edit, state, ui, mesh);
  EXPECT_FALSE(CheckSkin(pointModel, mesh, noAliases, 0.01f).Mismatches.empty());
}

TEST(AutoAssignAlongSkeleton, GivesSeamTwinsOneBoneAndKeepsAssignedVertices) {
  Model model;
  model.Bones.Append(MakeBone("Upper01", {0, 0, 0}));
  model.Bones.Append(MakeBone("Lower02", {0, 1, 0}));
  BarShape shape;
  shape.Axis = 1;
  shape.Seam = true;
  shape.Rings = 9;  // a ring lies exactly on the joint
  const int32_t mesh = AddBar(model, "Bar", shape);
  // One vertex carries a hand-made bone that only "every vertex" may replace.
  model.Meshes[mesh].VertexBones[1] = 2;
  const std::vector<int16_t> kept = AlongSkeleton(model, mesh, false);
  EXPECT_EQ(kept[0], 2);
  model.Meshes[mesh].VertexBones[1] = 2;
  const std::vector<int16_t> bones = AlongSkeleton(model, mesh, true);
  EXPECT_EQ(bones[0], 1);
  const MeshTopology topology(model.Meshes[mesh]);
  int32_t twinGroups = 0;
  for (int32_t g = 0; g < topology.GroupCount(); ++g) {
    const auto members = topology.GroupMembers(g);
    if (members.size() < 2) continue;
    ++twinGroups;
    for (int32_t v : members)
      EXPECT_EQ(bones[static_cast<size_t>(v - 1)],
                bones[static_cast<size_t>(*members.begin() - 1)]);
  }
  EXPECT_GT(twinGroups, 0);
  AliasTable noAliases;
  EXPECT_TRUE(CheckSkin(model, mesh, noAliases, 0.01f).Disagreements.empty());
}

TEST(AutoAssignAlongSkeleton, AssignsAShadowMeshToTheShadowBones) {
  Model model;
  model.Bones.Append(MakeBone("Upper01", {0, 0, 0}));
  model.Bones.Append(MakeBone("Lower02", {1, 0, 0}));
  model.Bones.Append(MakeBone("$J$Upper01", {0, 0, 0.01f}));
  model.Bones.Append(MakeBone("$J$Lower02", {1, 0, 0.01f}));
  model.Bones[3].IsShadow = model.Bones[4].IsShadow = true;
  const int32_t mesh = AddBar(model, "$Bar", BarShape{});
  Model pointModel = model;
  for (int16_t b : AlongSkeleton(model, mesh)) EXPECT_TRUE(b == 3 || b == 4) << b;
  EditState state;
  test::ScriptedUi ui;
  ModelEdit edit(pointModel, "Auto-Assign Weights");
  AutoAssign(edit, state, ui, mesh);
  for (int16_t b : BonesOf(pointModel, mesh)) EXPECT_TRUE(b == 1 || b == 2) << b;
}

TEST(AutoAssign, ReportsTheCountAndAssignsEveryVertexOnRequest) {
  Model model;
  model.Bones.Append(MakeBone("Hip", {0, 0, 0}));
  model.Bones.Append(MakeBone("Tail", {2, 0, 0}));
  test::AddSkin(model, "Raptor", {{{0.1f, 0, 0}, 2}, {{1.9f, 0, 0}, 0}});
  EditState state;
  test::ScriptedUi ui;
  ModelEdit edit(model, "Auto-Assign Weights");
  int32_t assigned = -1;
  AutoAssignOptions options;
  EXPECT_EQ(AutoAssign(edit, state, ui, 1, options, &assigned), AutoAssignResult::Done);
  EXPECT_EQ(assigned, 1);
  EXPECT_EQ(BonesOf(model, 1), (std::vector<int16_t>{2, 2}));
  options.AllVertices = true;
  EXPECT_EQ(AutoAssign(edit, state, ui, 1, options, &assigned), AutoAssignResult::Done);
  EXPECT_EQ(assigned, 2);
  EXPECT_EQ(BonesOf(model, 1), (std::vector<int16_t>{1, 2}));
  EXPECT_EQ(AutoAssignReportText(AutoAssignMethod::NearestBonePoint, 2),
            "Auto-assigned 2 vertices to the nearest bone point.");
  EXPECT_EQ(AutoAssignReportText(AutoAssignMethod::AlongSkeleton, 7),
            "Auto-assigned 7 vertices along the skeleton.");
}

TEST(AutoAssignAlongSkeleton, AHeadsStretchGrowsAlongItsSnout) {
  // A long snout beyond the head, and a jaw bone hanging just below and behind the head's
  // point. Both own stretches start at their points; the head's grows along the snout (its
  // far vertices count for more than the many close to the joint), and the jaw keeps only the
  // underside at its point. A stretch held to the length it began with leaves the jaw the
  // snout's underside up to x = 1.4.
  Model model;
  model.Bones.Append(MakeBone("Neck01", {0, 0, 0}));
  model.Bones.Append(MakeBone("Head02", {1, 0.1f, 0}));
  model.Bones.Append(MakeBone("Jaw03", {0.97f, -0.12f, 0}));
  BarShape shape;
  shape.From = -0.5f;
  shape.To = 3;
  shape.Rings = 36;
  const int32_t mesh = AddBar(model, "Snout", shape);
  const std::vector<int16_t> bones = AlongSkeleton(model, mesh);
  const Mesh& m = model.Meshes[mesh];
  int32_t jaw = 0;
  for (int32_t v = 1; v <= m.VertexCount(); ++v) {
    const float x = m.Vertices[v].x;
    const int16_t b = bones[static_cast<size_t>(v - 1)];
    jaw += b == 3;
    if (x <= 0.6f) {
      EXPECT_EQ(b, 1) << "x " << x;
    } else if (x >= 1.25f) {
      EXPECT_EQ(b, 2) << "x " << x;
    }
  }
  EXPECT_GT(jaw, 0);
}

// Bones of a small creature: a spine of three, a leg each side of the hips, a tail.
Model Skeleton() {
  Model model;
  model.Bones.Append(MakeBone("Tail05", {0, 1, -1.2f}));
  model.Bones.Append(MakeBone("Hips01", {0, 1, 0}));
  model.Bones.Append(MakeBone("Spine02", {0, 1, 0.5f}));
  model.Bones.Append(MakeBone("Chest03", {0, 1, 1}));
  model.Bones.Append(MakeBone("LegL06", {-0.3f, 0.9f, 0}));
  model.Bones.Append(MakeBone("LegR07", {0.3f, 0.9f, 0}));
  model.Bones.Append(MakeBone("FootL08", {-0.3f, 0.1f, 0}));
  model.Bones.Append(MakeBone("FootR09", {0.3f, 0.1f, 0}));
  model.Bones.Append(MakeBone("$J$Hips01", {0, 1, 0}));
  model.Bones[9].IsShadow = true;
  return model;
}

TEST(SkeletonTree, InfersARiggersTreeWithTheHipsAtTheRoot) {
  const Model model = Skeleton();
  const SkeletonTree tree = BuildSkeletonTree(model, {});
  EXPECT_EQ(tree.Bones, (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(tree.Root, 2);
  const std::vector<int16_t> parents(tree.Parent.begin() + 1, tree.Parent.begin() + 9);
  EXPECT_EQ(parents, (std::vector<int16_t>{2, 0, 2, 3, 2, 2, 5, 6}));
  EXPECT_EQ(tree.Children[2], (std::vector<int16_t>{1, 3, 5, 6}));
  const std::vector<int16_t> mirrors(tree.Mirror.begin() + 1, tree.Mirror.begin() + 9);
  EXPECT_EQ(mirrors, (std::vector<int16_t>{1, 2, 3, 4, 6, 5, 8, 7}));
  EXPECT_FALSE(tree.Contains(9));

  const SkeletonTree shadow = BuildSkeletonTree(model, {true});
  EXPECT_EQ(shadow.Bones, (std::vector<int16_t>{9}));
  EXPECT_EQ(shadow.Root, 9);
}

TEST(SkeletonTree, KeepsAliasParentsAndHangsTheRestOnTheNearestBone) {
  Model model = Skeleton();
  // The alias file makes the chest the root and leaves the feet without a parent; a loop
  // between the tail and the hips is broken.
  model.Bones[2].Parent = 3;  // Hips01 under Spine02
  model.Bones[3].Parent = 4;  // Spine02 under Chest03
  model.Bones[1].Parent = 2;  // Tail05 under Hips01
  model.Bones[5].Parent = 2;
  model.Bones[6].Parent = 2;
  model.Bones[4].Parent = 1;  // Chest03 under Tail05: would close a loop
  model.Bones[7].Parent = 9;  // a shadow bone is no parent of a skin bone
  model.Bones[5].Mirror = 6;
  model.Bones[6].Mirror = 5;
  const SkeletonTree tree = BuildSkeletonTree(model, {});
  const std::vector<int16_t> parents(tree.Parent.begin() + 1, tree.Parent.begin() + 9);
  EXPECT_EQ(parents[0], 2);
  EXPECT_EQ(parents[1], 3);
  EXPECT_EQ(parents[2], 4);
  EXPECT_EQ(parents[6], 5);  // FootL08, inferred
  EXPECT_EQ(parents[7], 6);
  // Exactly one of Tail05 -> Hips01 -> Spine02 -> Chest03 -> Tail05 was dropped.
  int32_t roots = 0;
  for (int16_t b : tree.Bones) roots += tree.Parent[b] == 0;
  EXPECT_EQ(roots, 1);
  EXPECT_TRUE(tree.ParentFromAlias[2]);
  EXPECT_FALSE(tree.ParentFromAlias[7]);
  // With partners from the alias file, no others are guessed.
  EXPECT_EQ(tree.Mirror[5], 6);
  EXPECT_EQ(tree.Mirror[7], 0);
}

// Parents of bones 1..n of a tree, in index order.
std::vector<int16_t> ParentsOf(const SkeletonTree& tree, size_t n) {
  return {tree.Parent.begin() + 1, tree.Parent.begin() + 1 + static_cast<std::ptrdiff_t>(n)};
}

TEST(SkeletonTree, InfersTheTrunkAsTheContinuationAndHangsBranchesWhereTheyRise) {
  // An upper body: a trunk of hips, chest, neck and head, a jaw just below and in front of the
  // head but nearer the neck than the head is, arms beside the neck that rise from the chest.
  Model model;
  model.Bones.Append(MakeBone("Hips01", {0, 0, 0}));
  model.Bones.Append(MakeBone("Chest02", {0, 1, 0}));
  model.Bones.Append(MakeBone("Neck03", {0, 1.4f, 0}));
  model.Bones.Append(MakeBone("Head04", {0, 1.8f, 0}));
  model.Bones.Append(MakeBone("Jaw05", {0, 1.72f, 0.12f}));
  model.Bones.Append(MakeBone("ArmL06", {-0.4f, 1.25f, 0}));
  model.Bones.Append(MakeBone("ArmR07", {0.4f, 1.25f, 0}));
  model.Bones.Append(MakeBone("HandL08", {-0.8f, 1, 0}));
  model.Bones.Append(MakeBone("HandR09", {0.8f, 1, 0}));
  const SkeletonTree tree = BuildSkeletonTree(model, {});
  EXPECT_EQ(tree.Root, 1);
  EXPECT_EQ(ParentsOf(tree, 9), (std::vector<int16_t>{0, 1, 2, 3, 4, 2, 2, 6, 7}));

  // Without joint numbers the tree grows by nearest links; still the neck, which lies nearer
  // to the shoulders than to the chest, hangs on the centre line, and the sides mirror.
  Model plain;
  for (const char* name : {"Hips", "Chest", "Neck", "Head", "ArmL", "ArmR"})
    plain.Bones.Append(MakeBone(name, {}));
  plain.Bones[1].Position = {0, 0, 0};
  plain.Bones[2].Position = {0, 1, 0};
  plain.Bones[3].Position = {0, 1.4f, 0};
  plain.Bones[4].Position = {0, 1.75f, 0};
  plain.Bones[5].Position = {-0.2f, 1.3f, 0.1f};
  plain.Bones[6].Position = {0.2f, 1.3f, 0.1f};
  const SkeletonTree grown = BuildSkeletonTree(plain, {});
  EXPECT_EQ(grown.Parent[3], 2);
  EXPECT_EQ(grown.Parent[4], 3);
  EXPECT_EQ(grown.Parent[5], 2);
  EXPECT_EQ(grown.Parent[6], 2);
}

TEST(SkeletonTree, LegsOnABodysRimHangOnTheBodyNotOnEachOther) {
  // A spider's body with two legs on each side: the second leg's first joint lies nearer to
  // the first leg's first joint, beside it on the rim, than to the body's centre. The first
  // leg's femur already carries its shin; the second leg leaves it sideways, and a rigger hangs
  // it on the body.
  Model model;
  model.Bones.Append(MakeBone("Body01", {0, 0, 0}));
  const float sides[2] = {-1, 1};
  int number = 2;
  for (float side : sides)
    for (float y : {0.1f, -0.1f}) {
      const std::string n = (side < 0 ? "L" : "R") + std::string(y > 0 ? "Front" : "Rear");
      model.Bones.Append(MakeBone(n + "Femur" + (number < 10 ? "0" : "") + std::to_string(number),
                                  {side * 0.3f, y, 0}));
      ++number;
      model.Bones.Append(MakeBone(n + "Tibia" + (number < 10 ? "0" : "") + std::to_string(number),
                                  {side * 0.5f, y * 2, 0.2f}));
      ++number;
    }
  const SkeletonTree tree = BuildSkeletonTree(model, {});
  for (int16_t b = 2; b <= model.BoneCount(); b += 2) {
    EXPECT_EQ(tree.Parent[b], 1) << model.Bones[b].Name;
    EXPECT_EQ(tree.Parent[b + 1], b) << model.Bones[b + 1].Name;
  }
}

TEST(SkeletonTree, NumberedSidesMirrorEachOther) {
  // The left leg is numbered before the centre's tail, the right leg after it: the right leg
  // may not hang on the tail's tip, which its left partner could not.
  Model model;
  model.Bones.Append(MakeBone("Hips01", {0, 1, 0}));
  model.Bones.Append(MakeBone("LegL02", {-0.3f, 0.5f, 0}));
  model.Bones.Append(MakeBone("Tail03", {0, 0.6f, -0.3f}));
  model.Bones.Append(MakeBone("LegR04", {0.3f, 0.5f, 0}));
  model.Bones.Append(MakeBone("FootL05", {-0.3f, 0, 0}));
  model.Bones.Append(MakeBone("FootR06", {0.3f, 0, 0}));
  const SkeletonTree tree = BuildSkeletonTree(model, {});
  EXPECT_EQ(ParentsOf(tree, 6), (std::vector<int16_t>{0, 1, 1, 1, 2, 4}));
}

}  // namespace
}  // namespace kav
