// libFuzzer target: an arbitrary model through each fast procedure and the literal one it
// stands in for, which must agree exactly: the mirror matches (every pair, and the deciding pairs
// against those picked from every pair), mirroring itself, matching weights by position, and
// vertex normals.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "model/normals.h"
#include "model/vhm_reader.h"
#include "weights/mirror.h"
#include "weights/mirror_match.h"
#include "weights/position_match.h"

namespace {

using namespace kav;

// The literal procedures look at every pair: larger meshes would only slow the search down.
constexpr int32_t MaxVertices = 3000;

void Check(bool same) {
  if (!same) __builtin_trap();
}

using PairList = std::vector<std::pair<int32_t, int32_t>>;

// Each source vertex is of one of three kinds, by its index.
MirrorKinds KindOf(int32_t w) { return static_cast<MirrorKinds>(1u << (w % 3)); }

PairList Pairs(const List1<Vec3>& vertices, MirrorDirection direction, float threshold,
               MirrorMatcher matcher, bool deciding) {
  PairList pairs;
  auto visit = [&](int32_t v, int32_t w) { pairs.emplace_back(v, w); };
  if (deciding)
    ForEachDecidingMirrorMatch(vertices, direction, threshold, matcher, KindOf, visit);
  else
    ForEachMirrorMatch(vertices, direction, threshold, matcher, visit);
  return pairs;
}

// From every matching pair: for each destination vertex, the first and the last source vertex
// of each kind, in index order.
PairList DecidingPairs(const PairList& all) {
  PairList deciding;
  for (size_t begin = 0; begin < all.size();) {
    size_t end = begin;
    while (end < all.size() && all[end].first == all[begin].first) ++end;
    for (size_t i = begin; i < end; ++i) {
      bool first = true, last = true;
      for (size_t j = begin; j < end; ++j) {
        if (KindOf(all[j].second) != KindOf(all[i].second)) continue;
        if (j < i) first = false;
        if (j > i) last = false;
      }
      if (first || last) deciding.push_back(all[i]);
    }
    begin = end;
  }
  return deciding;
}

bool SameBits(const List1<Vec3>& a, const List1<Vec3>& b) {
  if (a.Count() != b.Count()) return false;
  for (int32_t i = 1; i <= a.Count(); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(Vec3)) != 0) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Model model;
  try {
    ReadVhmText(model, std::string_view(reinterpret_cast<const char*>(data), size), nullptr);
  } catch (const FormatError&) {
    return 0;
  }
  ResolveModel(model);
  for (int32_t m = 1; m <= model.MeshCount(); ++m) {
    const Mesh& mesh = model.Meshes[m];
    if (mesh.VertexCount() > MaxVertices) continue;
    Check(SameBits(VertexNormals(mesh), VertexNormalsLiteral(mesh)));

    const Mesh& other = model.Meshes[m % model.MeshCount() + 1];
    std::vector<Vec3> records(other.Vertices.begin(), other.Vertices.end());
    Check(LastMatchingRecords(mesh.Vertices, records) ==
          LastMatchingRecordsLiteral(mesh.Vertices, records));

    for (MirrorDirection direction : {MirrorDirection::LeftToRight, MirrorDirection::RightToLeft})
      for (float threshold : {DefaultMirrorThreshold, 0.5f}) {
        const PairList all =
            Pairs(mesh.Vertices, direction, threshold, MirrorMatcher::Literal, false);
        Check(Pairs(mesh.Vertices, direction, threshold, MirrorMatcher::Grid, false) == all);
        // The literal matcher hands every pair to the deciding visit too.
        Check(Pairs(mesh.Vertices, direction, threshold, MirrorMatcher::Literal, true) == all);
        Check(Pairs(mesh.Vertices, direction, threshold, MirrorMatcher::Grid, true) ==
              DecidingPairs(all));
      }

    if (!mesh.IsSkin) continue;
    for (MirrorDirection direction : {MirrorDirection::LeftToRight, MirrorDirection::RightToLeft})
      for (bool keep : {true, false}) {
        Model grid = model, literal = model;
        MirrorRequest request;
        request.Mesh = m;
        request.Options.Direction = direction;
        request.Options.KeepExisting = keep;
        request.Options.UnassignIfNoMatch = !keep;
        request.BoneAliasNames = false;
        fuzz::YesUi ui;
        fuzz::QuietReporter report;
        ModelEdit gridEdit(grid, "Mirror Weights"), literalEdit(literal, "Mirror Weights");
        request.Matcher = MirrorMatcher::Grid;
        const bool gridDone = MirrorWeights(gridEdit, request, report, ui);
        request.Matcher = MirrorMatcher::Literal;
        const bool literalDone = MirrorWeights(literalEdit, request, report, ui);
        Check(gridDone == literalDone);
        Check(grid.Meshes[m].VertexBones == literal.Meshes[m].VertexBones);
      }
  }
  return 0;
}
