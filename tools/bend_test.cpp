/*
 * Turns one bone at a time and looks for vertices that end up apart from everything they touched
 * at bind. RunBendTest builds its neighbour lists and face list once from the bind positions, then
 * poses the mesh three times per bone and compares the posed distances with those lists.
 * BendTestReport runs it on the skin mesh and on a separate shadow mesh, and passes each result
 * through BendTestLines for the text. The model and the edit state are only read.
 */
#include "tools/bend_test.h"

#include <algorithm>
#include <array>

#include "weights/pose.h"

namespace kav {
namespace {

// Squared, so no root is taken; limits compared with it must be squared too.
double Distance2(const Vec3& a, const Vec3& b) {
  const double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y,
               dz = static_cast<double>(a.z) - b.z;
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace

// Only torn faces count: a stray vertex that no drawable face uses, known just through a twin, is
// listed but does not fail the test. An empty bone list passes.
bool BendTest::Passed() const {
  return std::all_of(Bones.begin(), Bones.end(),
                     [](const BoneBend& b) { return b.TornFaces == 0; });
}

BendTest RunBendTest(const Model& model, const EditState& edit, int32_t mesh) {
  BendTest test;
  test.Mesh = mesh;
  if (!model.IsValidMesh(mesh) || !model.Meshes[mesh].IsSkin) return test;
  const Mesh& m = model.Meshes[mesh];
  // A mesh that is both skin and shadow mesh is bent with the skin bones.
  const bool shadow = mesh == model.ShadowMesh && mesh != model.SkinMesh;
  // Vertices count from 1, so slot 0 stays unused.
  const size_t slots = static_cast<size_t>(m.VertexCount()) + 1;

  // The edges of each drawable face, and every vertex's neighbours: along an edge, or at the
  // very same place (seam twins, and parts that meet there). A collapsed edge joins twins.
  struct Neighbour {
    int32_t Other;
    double Bind2;  // squared bind distance, 0 for a twin
  };
  std::vector<std::vector<Neighbour>> neighbours(slots);
  std::vector<std::array<int16_t, 3>> faces;
  for (const Face& f : m.Faces) {
    const auto& v = f.VertexIndex;
    if (!m.Vertices.IsValid(v[0]) || !m.Vertices.IsValid(v[1]) || !m.Vertices.IsValid(v[2]))
      continue;
    faces.push_back(v);
    for (int k = 0; k < 3; ++k) {
      const int32_t a = v[k], b = v[(k + 1) % 3];
      // A vertex listed as its own neighbour would always be at distance 0 and could never be
      // found stray.
      if (a == b) continue;
      // An edge shared by two faces is entered twice, which changes nothing: the test below asks
      // about all neighbours.
      const double bind2 = Distance2(m.Vertices[a], m.Vertices[b]);
      neighbours[static_cast<size_t>(a)].push_back({b, bind2});
      neighbours[static_cast<size_t>(b)].push_back({a, bind2});
    }
  }
  {
    std::vector<int32_t> order;
    for (int32_t v = 1; v <= m.VertexCount(); ++v) order.push_back(v);
    auto key = [&](int32_t v) {
      const Vec3& p = m.Vertices[v];
      return std::array<float, 3>{p.x, p.y, p.z};
    };
    // Sorting by position puts twins side by side, so each run i..j-1 is one place; a run of three
    // vertices gives six entries, two for each vertex.
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return key(a) < key(b); });
    for (size_t i = 0; i < order.size();) {
      size_t j = i + 1;
      while (j < order.size() && key(order[j]) == key(order[i])) ++j;
      for (size_t a = i; a < j; ++a)
        for (size_t b = i; b < j; ++b)
          if (a != b) neighbours[static_cast<size_t>(order[a])].push_back({order[b], 0});
      i = j;
    }
  }
  // 1.25 squared is 1.5625: an edge of bind length 2 (Bind2 4) tears once posed2 exceeds 6.25, a
  // length of 2.5.
  const double factor2 = TearFactor * TearFactor;

  List1<Vec3> vertices, normals;
  for (int32_t b = 1; b <= model.BoneCount(); ++b) {
    if (model.Bones[b].IsShadow != shadow) continue;
    BoneBend bend;
    bend.Bone = static_cast<int16_t>(b);
    // Shared by the three bends of this bone, so a mark from one axis survives the others; the
    // next bone starts clean.
    std::vector<char> stray(slots, 0);
    for (int axis = 0; axis < 3; ++axis) {
      // A new pose for each axis keeps the turns from adding up.
      Pose pose;
      pose.SetTurn(b, FileAxesRotation(axis == 0 ? BendDegrees : 0, axis == 1 ? BendDegrees : 0,
                                       axis == 2 ? BendDegrees : 0));
      PoseMesh(m, PoseFrames(model, edit, pose), vertices, normals);
      for (size_t v = 1; v < slots; ++v) {
        const auto& around = neighbours[v];
        // all_of is true for an empty list, so a vertex without neighbours would otherwise be
        // marked stray.
        if (around.empty()) continue;
        const bool far = std::all_of(around.begin(), around.end(), [&](const Neighbour& n) {
          const double posed2 = Distance2(vertices[static_cast<int64_t>(v)], vertices[n.Other]);
          // A twin is far once the two are apart at all; an edge once it tore.
          return n.Bind2 > 0 ? posed2 > factor2 * n.Bind2 : posed2 > 1e-12;
        });
        if (far) stray[v] = 1;
      }
    }
    // The whole condition adds 0 or 1, so a face with three stray corners still counts once.
    for (const auto& f : faces)
      bend.TornFaces += stray[static_cast<size_t>(f[0])] || stray[static_cast<size_t>(f[1])] ||
                        stray[static_cast<size_t>(f[2])];
    for (size_t v = 1; v < slots; ++v)
      if (stray[v]) bend.StrayVertices.push_back(static_cast<int32_t>(v));
    test.Bones.push_back(std::move(bend));
  }
  return test;
}

std::vector<std::string> BendTestLines(const Model& model, const BendTest& test) {
  std::vector<std::string> lines;
  for (const BoneBend& b : test.Bones) {
    lines.push_back("Faces torn by bending " + model.Bones[b.Bone].Name + ": " +
                    std::to_string(b.TornFaces));
    if (b.StrayVertices.empty()) continue;
    // Enough of them to find the first few; a badly weighted limb can leave hundreds.
    constexpr size_t Shown = 10;
    std::string line =
        "  vertices left far from every neighbour: " + std::to_string(b.StrayVertices.size()) +
        " (";
    // The count above is the full one; with 12 strays, ten are named and the line ends in ",
    // ...)".
    for (size_t i = 0; i < b.StrayVertices.size() && i < Shown; ++i)
      line += (i ? ", " : "") + std::to_string(b.StrayVertices[i]);
    lines.push_back(line + (b.StrayVertices.size() > Shown ? ", ...)" : ")"));
  }
  return lines;
}

std::vector<std::string> BendTestReport(const Model& model, const EditState& edit, bool& passed) {
  passed = true;
  std::vector<std::string> lines;
  std::vector<int32_t> meshes;
  if (model.IsValidMesh(model.SkinMesh)) meshes.push_back(model.SkinMesh);
  if (model.IsValidMesh(model.ShadowMesh) && model.ShadowMesh != model.SkinMesh)
    meshes.push_back(model.ShadowMesh);
  for (int32_t mesh : meshes) {
    const BendTest test = RunBendTest(model, edit, mesh);
    lines.push_back("bend test of " + std::string(mesh == model.SkinMesh ? "skin" : "shadow") +
                    " mesh " + std::to_string(mesh) + " \"" + model.Meshes[mesh].Name +
                    "\": every bone " + std::to_string(static_cast<int>(BendDegrees)) +
                    " degrees about X, Y, Z");
    const std::vector<std::string> bones = BendTestLines(model, test);
    lines.insert(lines.end(), bones.begin(), bones.end());
    // Stays true when there was no mesh to bend.
    passed = passed && test.Passed();
  }
  return lines;
}

}  // namespace kav
