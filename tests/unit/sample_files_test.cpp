// The committed sample files: they are what the generator makes, their bitmaps carry the fields
// the texture loader reads, the preset and the skin model file make the sample again through
// the New command's two loads, and the alias files name real bones.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <set>

#include "model/strings.h"
#include "model/vhm_reader.h"
#include "model/vhm_writer.h"
#include "platform/files.h"
#include "samples/raptor.h"
#include "tests/support/fakes.h"
#include "tests/support/load_session.h"
#include "weights/skin_select.h"

namespace kav {
namespace {

const std::string kRoot = KAV_SAMPLES "/..";

std::string ReadFile(const std::string& path) {
  std::string text, error;
  EXPECT_TRUE(ReadWholeFile(path, text, error)) << error;
  return text;
}

TEST(SampleFiles, CommittedFilesAreTheGeneratorsOutput) {
  // After a change to the generator: cmake --build <build> --target sample_update, and commit.
  for (const sample::SampleFile& file : sample::SampleFiles()) {
    const std::string committed = ReadFile(kRoot + "/" + file.Path);
    if (committed == file.Bytes) continue;
    size_t at = 0;
    while (at < committed.size() && at < file.Bytes.size() && committed[at] == file.Bytes[at]) ++at;
    ADD_FAILURE() << file.Path << " differs from the generator's output at byte " << at
                  << " (committed " << committed.size() << " bytes, generated " << file.Bytes.size()
                  << ")";
  }
}

int32_t Le32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + i]);
  return static_cast<int32_t>(v);
}
int16_t Le16(const std::string& b, size_t at) {
  return static_cast<int16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
bool PowerOfTwo(int32_t n) { return n >= 2 && (n & (n - 1)) == 0; }

// The header fields the texture loader reads at their fixed offsets, and enough pixel bytes after
// them.
TEST(SampleFiles, BitmapsCarryTheFieldsTheTextureLoaderReads) {
  Model model;
  ReadVhmText(model, ReadFile(KAV_SAMPLES "/raptor.vhm"), nullptr);
  std::set<int> colourBits;
  int opacityMaps = 0;
  for (const Material& m : model.Materials) {
    SCOPED_TRACE(m.Name);
    ASSERT_FALSE(m.ColorMap.empty());
    const std::string colour = ReadFile(KAV_SAMPLES "/" + FileTitle(m.ColorMap));
    ASSERT_GE(colour.size(), 54u);
    EXPECT_EQ(colour.substr(0, 2), "BM");
    const int32_t width = Le32(colour, 18), height = Le32(colour, 22);
    EXPECT_TRUE(PowerOfTwo(width)) << width;
    EXPECT_TRUE(PowerOfTwo(height)) << height;  // also rules out a top-down bitmap
    const int16_t bits = Le16(colour, 28);
    colourBits.insert(bits);
    const size_t texels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (bits == 8) {
      const int32_t used = Le32(colour, 46);
      EXPECT_GE(used, 1);  // 0 would be logged as corrupted
      EXPECT_LE(used, 256);
      const size_t data = 54 + 4 * static_cast<size_t>(used);
      EXPECT_GE(colour.size(), data + texels);
      EXPECT_EQ(Le32(colour, 10), static_cast<int32_t>(data));
      // A pure blue first entry would be shown as dark grey.
      EXPECT_FALSE(colour[54] == '\xff' && colour[55] == 0 && colour[56] == 0);
      for (size_t i = data; i < data + texels; ++i)
        ASSERT_LT(static_cast<uint8_t>(colour[i]), used) << "pixel " << i - data;
    } else {
      EXPECT_EQ(bits, 24);
      EXPECT_GE(colour.size(), 54 + 3 * texels);
    }
    if (m.OpacityMap.empty()) continue;
    ++opacityMaps;
    const std::string opacity = ReadFile(KAV_SAMPLES "/" + FileTitle(m.OpacityMap));
    ASSERT_GE(opacity.size(), 1078u);
    EXPECT_EQ(Le32(opacity, 18), width);
    EXPECT_EQ(Le32(opacity, 22), height);
    EXPECT_EQ(Le32(opacity, 28), 8);  // 8 bits and no compression, read as one field
    EXPECT_EQ(Le32(opacity, 46), 256);
    EXPECT_GE(opacity.size(), 1078 + texels);
  }
  EXPECT_EQ(colourBits, (std::set<int>{8, 24}));
  EXPECT_EQ(opacityMaps, 1);
}

using SampleSession = test::LoadSession;

TEST(SampleFiles, PresetThenSkinModelFileMakeTheSampleAgain) {
  // The New command loads the preset and then the skin model file into one model.
  SampleSession s;
  ASSERT_TRUE(s.Load(kRoot + "/resources/presets/raptor.preset"));
  EXPECT_EQ(s.TheModel.MeshCount(), 0);
  EXPECT_EQ(s.TheModel.MaterialCount(), 0);
  EXPECT_EQ(s.TheModel.BoneCount(), 2 * sample::kSkinBones);
  EXPECT_EQ(s.TheModel.InstanceCount(), 2);
  ASSERT_TRUE(s.Load(KAV_SAMPLES "/raptor_skin.vhm"));
  EXPECT_TRUE(s.Report.Lines.empty()) << s.Report.Lines.front();
  EXPECT_TRUE(s.Dialogs.Messages.empty()) << s.Dialogs.Messages.front().Text;
  EXPECT_EQ(s.TheModel.SkinMesh, 1);
  EXPECT_EQ(s.TheModel.ShadowMesh, 2);
  EXPECT_TRUE(VhmText(s.TheModel) == ReadFile(KAV_SAMPLES "/raptor.vhm"));

  Model skinOnly;
  ReadVhmText(skinOnly, ReadFile(KAV_SAMPLES "/raptor_skin.vhm"), nullptr);
  EXPECT_EQ(skinOnly.BoneCount(), 0);
  EXPECT_EQ(skinOnly.InstanceCount(), 0);
}

std::vector<std::string> Split(const std::string& line, char at) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == at)
      out.emplace_back();
    else
      out.back().push_back(c);
  }
  return out;
}

// The alias format: name;alias;parent;mirror;value, applied to the mesh whose name
// is the file's name.
TEST(SampleFiles, AliasFilesNameTheBonesOfTheirMesh) {
  Model model;
  ReadVhmText(model, ReadFile(KAV_SAMPLES "/raptor.vhm"), nullptr);
  ResolveModel(model);
  std::map<std::string, int16_t> bones;
  for (int16_t k = 1; k <= model.BoneCount(); ++k) bones[model.Bones[k].Name] = k;

  for (const char* meshName : {"Raptor", "$Raptor"}) {
    SCOPED_TRACE(meshName);
    const bool shadow = meshName[0] == '$';
    const std::string text =
        ReadFile(kRoot + "/resources/alias/" + std::string(meshName) + ".alias");
    ASSERT_FALSE(text.empty());
    std::map<std::string, std::string> mirror, parent;
    std::set<std::string> aliases;
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find("\r\n", pos);
      ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
      const std::vector<std::string> f = Split(text.substr(pos, end - pos), ';');
      pos = end + 2;
      ASSERT_EQ(f.size(), 5u);
      ASSERT_TRUE(bones.count(f[0])) << f[0];
      EXPECT_EQ(model.Bones[bones[f[0]]].IsShadow, shadow) << f[0];
      EXPECT_FALSE(f[1].empty()) << f[0];
      EXPECT_TRUE(aliases.insert(f[1]).second) << "alias " << f[1] << " used twice";
      if (!f[2].empty()) {
        EXPECT_TRUE(bones.count(f[2])) << f[2];
      }
      ASSERT_TRUE(bones.count(f[3])) << f[3];
      EXPECT_DOUBLE_EQ(ReadNumber(f[4]), 0);
      parent[f[0]] = f[2];
      mirror[f[0]] = f[3];
    }
    EXPECT_EQ(mirror.size(), static_cast<size_t>(sample::kSkinBones));
    for (auto& [name, partner] : mirror) {
      EXPECT_EQ(mirror[partner], name) << "mirror partners name each other";
      const Vec3 a = model.Bones[bones[name]].Position, b = model.Bones[bones[partner]].Position;
      EXPECT_EQ(b.x, -a.x) << name;
      EXPECT_EQ(b.y, a.y) << name;
      EXPECT_EQ(b.z, a.z) << name;
    }
    // Parents form one tree: following them from any bone reaches the single root.
    int roots = 0;
    for (auto& [name, up] : parent) {
      if (up.empty()) ++roots;
      std::string at = name;
      for (int steps = 0; !at.empty(); ++steps) {
        ASSERT_LT(steps, sample::kSkinBones) << "parent cycle through " << name;
        at = parent[at];
      }
    }
    EXPECT_EQ(roots, 1);
  }
}

}  // namespace
}  // namespace kav
