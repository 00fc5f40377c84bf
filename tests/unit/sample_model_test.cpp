// The sample creature as the tools meet it: it loads cleanly, every vertex has a bone, its two
// halves mirror each other exactly, its surfaces face outwards; and the largest legal model
// loads at its full size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numeric>
#include <tuple>

#include "model/vhm_reader.h"
#include "model/vhm_writer.h"
#include "platform/files.h"
#include "samples/raptor.h"
#include "tests/support/fakes.h"
#include "tests/support/load_session.h"
#include "weights/alias.h"
#include "weights/mirror.h"
#include "weights/skin_select.h"

namespace kav {
namespace {

const std::string kSample = KAV_SAMPLES "/raptor.vhm";

using LoadedSample = test::LoadSession;

class SampleModel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    loaded_ = new LoadedSample;
    loadedOk_ = loaded_->Load(kSample);
  }
  static void TearDownTestSuite() { delete loaded_; }
  const Model& M() const { return loaded_->TheModel; }

  static LoadedSample* loaded_;
  static bool loadedOk_;
};
LoadedSample* SampleModel::loaded_ = nullptr;
bool SampleModel::loadedOk_ = false;

// The name of a bone's left/right partner: "LThigh07" pairs with the "RThigh" bone, "$J$LThigh07"
// with "$J$RThigh"; bones on the centre line have no such partner (empty).
// Where a bone's own name starts, after the "$J$" of a shadow bone.
size_t StemStart(const std::string& name) {
  const size_t dollar = name.rfind('$');
  return dollar == std::string::npos ? 0 : dollar + 1;
}

std::string PartnerStem(const std::string& name) {
  const size_t at = StemStart(name);
  if (name.size() < at + 4) return {};
  const char side = name[at];
  if ((side != 'L' && side != 'R') || !std::isupper(static_cast<unsigned char>(name[at + 1])))
    return {};
  std::string stem = name.substr(0, name.size() - 2);
  stem[at] = side == 'L' ? 'R' : 'L';
  return stem;
}

// The index of a bone's mirror partner found by name, the bone itself on the centre line;
// 0 when a side bone has no partner.
int16_t PartnerByName(const Model& m, int16_t bone) {
  const std::string stem = PartnerStem(m.Bones[bone].Name);
  if (stem.empty()) return bone;
  for (int16_t k = 1; k <= m.BoneCount(); ++k)
    if (m.Bones[k].Name.size() == stem.size() + 2 && m.Bones[k].Name.starts_with(stem)) return k;
  return 0;
}

using Key = std::tuple<float, float, float>;
Key KeyOf(const Vec3& v) { return {v.x, v.y, v.z}; }

TEST_F(SampleModel, LoadsWithoutAnyLogLineOrMessage) {
  ASSERT_TRUE(loadedOk_);
  EXPECT_EQ(loaded_->Report.Lines, std::vector<std::string>{});
  EXPECT_TRUE(loaded_->Dialogs.Messages.empty()) << loaded_->Dialogs.Messages.front().Text;
  ASSERT_EQ(M().MeshCount(), 2);
  EXPECT_EQ(M().SkinMesh, 1);
  EXPECT_EQ(M().ShadowMesh, 2);
  EXPECT_EQ(M().Meshes[1].Name, "Raptor");
  EXPECT_EQ(M().Meshes[2].Name, "$Raptor");
  // A few thousand skin vertices, a few hundred shadow vertices.
  EXPECT_GE(M().Meshes[1].VertexCount(), 2000);
  EXPECT_LE(M().Meshes[1].VertexCount(), 5000);
  EXPECT_GE(M().Meshes[2].VertexCount(), 200);
  EXPECT_LE(M().Meshes[2].VertexCount(), 800);
  for (const MaterialRef& ref : M().Meshes[1].MaterialRefs) EXPECT_NE(ref.MaterialIndex, 0);
  EXPECT_EQ(loaded_->Edit.SkinScale, 1.0f);
}

TEST_F(SampleModel, WritesBackToTheSameBytes) {
  // Every value of the file survives reading and writing: the generator keeps positions on a
  // grid that 7 significant digits hold exactly.
  std::string text, error;
  ASSERT_TRUE(ReadWholeFile(kSample, text, error)) << error;
  EXPECT_TRUE(VhmText(M()) == text);
}

TEST_F(SampleModel, SkeletonHasTwentyTwoSkinBonesAndTheirShadowTwins) {
  ASSERT_EQ(M().BoneCount(), 2 * sample::kSkinBones);
  std::map<double, std::string> skinJoints;
  for (int16_t k = 1; k <= sample::kSkinBones; ++k) {
    const Bone& skin = M().Bones[k];
    const Bone& shadow = M().Bones[k + sample::kSkinBones];
    EXPECT_FALSE(skin.IsShadow) << skin.Name;
    EXPECT_TRUE(shadow.IsShadow) << shadow.Name;
    EXPECT_EQ(shadow.Name, "$J$" + skin.Name);
    const double joint = JointNumber(skin.Name);
    EXPECT_GE(joint, 1) << skin.Name;
    EXPECT_TRUE(skinJoints.emplace(joint, skin.Name).second)
        << skin.Name << " shares its joint number with " << skinJoints[joint];
  }
}

TEST_F(SampleModel, LeftAndRightBonesStandAtExactMirrorImages) {
  int pairs = 0;
  for (int16_t k = 1; k <= M().BoneCount(); ++k) {
    const Bone& b = M().Bones[k];
    const int16_t partner = PartnerByName(M(), k);
    ASSERT_NE(partner, 0) << b.Name << " has no partner";
    const Vec3 p = b.Position, q = M().Bones[partner].Position;
    EXPECT_EQ(q.x, -p.x) << b.Name;
    EXPECT_EQ(q.y, p.y) << b.Name;
    EXPECT_EQ(q.z, p.z) << b.Name;
    if (partner != k) {
      ++pairs;
      const bool left = b.Name[StemStart(b.Name)] == 'L';
      EXPECT_EQ(p.x < 0, left) << b.Name << ": seen from behind, the left side has x < 0";
    } else {
      EXPECT_EQ(p.x, 0.0f) << b.Name << " is on the centre line";
    }
  }
  EXPECT_EQ(pairs, 24);  // six pairs in each skeleton, counted from both sides
}

TEST_F(SampleModel, MirroringByBonePositionPairsEachBoneWithItsNamesake) {
  // Mirroring in position mode: a bone on the x > 0 side takes as partner the first bone in
  // index order at its mirror image, within 0.01 on each axis.
  constexpr float kThreshold = 0.01f;
  for (int16_t b = 1; b <= M().BoneCount(); ++b) {
    const Vec3 p = M().Bones[b].Position;
    if (!(p.x > 0)) continue;
    int16_t found = 0;
    for (int16_t c = 1; c <= M().BoneCount() && !found; ++c) {
      const Vec3 q = M().Bones[c].Position;
      if (q.x > 0) continue;
      if (std::fabs(p.x + q.x) < kThreshold && std::fabs(p.y - q.y) < kThreshold &&
          std::fabs(p.z - q.z) < kThreshold)
        found = c;
    }
    EXPECT_EQ(found, PartnerByName(M(), b)) << M().Bones[b].Name;
  }
}

// Mirroring the symmetric creature onto itself, either way, replacing or keeping, by the alias
// file's partners (un-assigning where none is found) or by bone positions, changes no vertex
// of the skin or the shadow skin. By position the centre bones have no partner, so there
// un-assigning would clear the centre line; that is what the option is for.
TEST_F(SampleModel, MirroringOntoItselfChangesNothing) {
  test::ScriptedUi ui;
  test::RecordingReporter report;
  AliasTable aliases;
  LoadAlias(aliases, AliasFolderIn(KAV_SAMPLES "/../resources"), ui, report);
  Model model = M();
  ApplyAliases(model, aliases);
  ASSERT_TRUE(HasAliasFileFor(aliases, model.Meshes[model.SkinMesh].Name));
  for (int16_t mesh : {model.SkinMesh, model.ShadowMesh})
    for (MirrorDirection direction : {MirrorDirection::LeftToRight, MirrorDirection::RightToLeft})
      for (bool keep : {true, false})
        for (bool byAlias : {true, false}) {
          MirrorRequest request;
          request.Mesh = mesh;
          request.Options = {direction, keep, !keep && byAlias};
          request.BoneAliasNames = byAlias;
          request.Aliases = &aliases;
          ModelEdit edit(model, "Mirror Weights");
          MirrorCounts counts;
          ASSERT_TRUE(MirrorWeights(edit, request, report, ui, &counts));
          EXPECT_EQ(counts.Mirrored, 0)
              << mesh << " " << static_cast<int>(direction) << keep << byAlias;
          EXPECT_EQ(counts.NoMirrorVertex, 0);
          EXPECT_FALSE(edit.Changed());
        }
}

TEST_F(SampleModel, EverySkinAndShadowVertexHasABoneOfItsOwnSkeleton) {
  for (int16_t mesh : {M().SkinMesh, M().ShadowMesh}) {
    const Mesh& m = M().Meshes[mesh];
    ASSERT_EQ(m.VertexBones.Count(), m.VertexCount());
    for (int32_t v = 1; v <= m.VertexCount(); ++v) {
      const int16_t bone = m.VertexBones[v];
      ASSERT_TRUE(M().IsValidBone(bone)) << m.Name << " vertex " << v;
      EXPECT_EQ(M().Bones[bone].IsShadow, mesh == M().ShadowMesh) << m.Name << " vertex " << v;
    }
  }
}

TEST_F(SampleModel, VerticesAtOnePositionShareTheirBoneAndSeamsExist) {
  for (int16_t mesh : {M().SkinMesh, M().ShadowMesh}) {
    const Mesh& m = M().Meshes[mesh];
    std::map<Key, int32_t> first;
    int seams = 0;
    for (int32_t v = 1; v <= m.VertexCount(); ++v) {
      auto [it, fresh] = first.emplace(KeyOf(m.Vertices[v]), v);
      if (fresh) continue;
      EXPECT_EQ(m.VertexBones[v], m.VertexBones[it->second])
          << m.Name << " vertices " << it->second << " and " << v;
      if (!(m.TexCoords[v] == m.TexCoords[it->second])) ++seams;
    }
    EXPECT_GT(seams, 20) << m.Name << ": texture seams are duplicated vertices";
  }
}

TEST_F(SampleModel, EveryVertexHasAMirrorImageWithTheMirroredBone) {
  // So mirroring the assignments in either direction changes nothing.
  for (int16_t mesh : {M().SkinMesh, M().ShadowMesh}) {
    const Mesh& m = M().Meshes[mesh];
    std::map<Key, int32_t> at;
    for (int32_t v = 1; v <= m.VertexCount(); ++v) at.emplace(KeyOf(m.Vertices[v]), v);
    for (int32_t v = 1; v <= m.VertexCount(); ++v) {
      const Vec3 p = m.Vertices[v];
      auto mirror = at.find(Key{-p.x, p.y, p.z});
      ASSERT_NE(mirror, at.end()) << m.Name << " vertex " << v;
      EXPECT_EQ(m.VertexBones[mirror->second], PartnerByName(M(), m.VertexBones[v]))
          << m.Name << " vertex " << v;
    }
  }
}

// Signed volume of each connected piece (pieces joined where vertices share a position) and
// the agreement of every face with its vertex normals.
TEST_F(SampleModel, FacesRunCounterClockwiseSeenFromOutside) {
  for (int16_t mesh : {M().SkinMesh, M().ShadowMesh}) {
    const Mesh& m = M().Meshes[mesh];
    std::vector<int32_t> parent(static_cast<size_t>(m.VertexCount()) + 1);
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&](int32_t v) {
      while (parent[v] != v) v = parent[v] = parent[parent[v]];
      return v;
    };
    std::map<Key, int32_t> at;
    for (int32_t v = 1; v <= m.VertexCount(); ++v) {
      auto [it, fresh] = at.emplace(KeyOf(m.Vertices[v]), v);
      if (!fresh) parent[root(v)] = root(it->second);
    }
    for (const Face& f : m.Faces) {
      parent[root(f.VertexIndex[1])] = root(f.VertexIndex[0]);
      parent[root(f.VertexIndex[2])] = root(f.VertexIndex[0]);
    }
    std::map<int32_t, double> volume;
    int32_t faceNo = 0;
    for (const Face& f : m.Faces) {
      ++faceNo;
      for (int c = 0; c < 3; ++c) {
        ASSERT_TRUE(m.Vertices.IsValid(f.VertexIndex[c]));
        ASSERT_TRUE(m.Normals.IsValid(f.NormalIndex[c]));
        ASSERT_TRUE(m.TexCoords.IsValid(f.TexCoordIndex[c]));
      }
      ASSERT_TRUE(m.MaterialRefs.IsValid(f.MaterialRefIndex));
      const Vec3 a = m.Vertices[f.VertexIndex[0]], b = m.Vertices[f.VertexIndex[1]],
                 c = m.Vertices[f.VertexIndex[2]];
      const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
      const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
      const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
      EXPECT_GT(nx * nx + ny * ny + nz * nz, 0) << m.Name << " face " << faceNo << " is degenerate";
      volume[root(f.VertexIndex[0])] +=
          (a.x * (b.y * c.z - b.z * c.y) + a.y * (b.z * c.x - b.x * c.z) +
           a.z * (b.x * c.y - b.y * c.x)) /
          6;
      for (int k = 0; k < 3; ++k) {
        const Vec3 n = m.Normals[f.NormalIndex[k]];
        EXPECT_GT(n.x * nx + n.y * ny + n.z * nz, 0)
            << m.Name << " face " << faceNo << " turns against its normals";
      }
    }
    // Skin: body, jaw, crest, two legs, two arms; shadow: body and two legs.
    EXPECT_EQ(volume.size(), mesh == M().SkinMesh ? 7u : 3u) << m.Name;
    for (auto [piece, v] : volume) EXPECT_GT(v, 0) << m.Name << ", piece of vertex " << piece;
  }
}

TEST_F(SampleModel, NormalsAreUnitLength) {
  for (int16_t mesh : {M().SkinMesh, M().ShadowMesh})
    for (const Vec3& n : M().Meshes[mesh].Normals)
      EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0, 2e-4);
}

TEST(SampleMaxModel, LoadsWithExactlyTheLargestLegalCounts) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("kav_max_" + std::to_string(::getpid()) + ".vhm");
  const std::string text = VhmText(sample::BuildMaxModel());
  {
    std::FILE* f = std::fopen(file.string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), f), text.size());
    std::fclose(f);
  }
  LoadedSample loaded;
  const bool ok = loaded.Load(file.string());
  std::filesystem::remove(file);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(loaded.Report.Lines.empty());
  EXPECT_TRUE(loaded.Dialogs.Messages.empty());
  ASSERT_EQ(loaded.TheModel.MeshCount(), 1);
  const Mesh& m = loaded.TheModel.Meshes[1];
  EXPECT_EQ(m.VertexCount(), 32767);
  EXPECT_EQ(m.FaceCount(), 32767);
  EXPECT_EQ(m.NormalCount(), 32767);
  EXPECT_EQ(m.TexCoordCount(), 32767);
  EXPECT_EQ(loaded.TheModel.SkinMesh, 1);
  for (int32_t v = 1; v <= m.VertexCount(); ++v) {
    ASSERT_TRUE(loaded.TheModel.IsValidBone(m.VertexBones[v])) << "vertex " << v;
    ASSERT_FALSE(loaded.TheModel.Bones[m.VertexBones[v]].IsShadow) << "vertex " << v;
  }
  int32_t top = 0;
  for (const Face& f : m.Faces)
    for (int c = 0; c < 3; ++c) top = std::max<int32_t>(top, f.VertexIndex[c]);
  EXPECT_EQ(top, 32767);  // the last vertex is in use too
  EXPECT_TRUE(VhmText(loaded.TheModel) == text);
}

}  // namespace
}  // namespace kav
