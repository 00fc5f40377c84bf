#include "interchange/gltf_export.h"

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cstring>
#include <filesystem>

#include "platform/files.h"
#include "tests/interchange/gltf_fixture.h"
#include "tests/support/failing_calls.h"
#include "tests/support/run_cli.h"

namespace kav {
namespace {

using test::LoadSession;
using test::ScratchFolder;

tinygltf::Model ReadBack(const std::string& path) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model gltf;
  std::string error, warning;
  const bool binary = path.size() > 4 && path.substr(path.size() - 4) == ".glb";
  const bool ok = binary ? loader.LoadBinaryFromFile(&gltf, &error, &warning, path)
                         : loader.LoadASCIIFromFile(&gltf, &error, &warning, path);
  EXPECT_TRUE(ok) << error;
  return gltf;
}

template <typename T>
std::vector<T> Values(const tinygltf::Model& gltf, int accessor) {
  const tinygltf::Accessor& a = gltf.accessors.at(accessor);
  const tinygltf::BufferView& v = gltf.bufferViews.at(a.bufferView);
  const size_t n = a.count * tinygltf::GetNumComponentsInType(a.type);
  std::vector<T> out(n);
  std::memcpy(out.data(), gltf.buffers.at(v.buffer).data.data() + v.byteOffset + a.byteOffset,
              n * sizeof(T));
  return out;
}

int NodeNamed(const tinygltf::Model& gltf, const std::string& name) {
  for (size_t i = 0; i < gltf.nodes.size(); ++i)
    if (gltf.nodes[i].name == name) return static_cast<int>(i);
  ADD_FAILURE() << "no node " << name;
  return -1;
}

struct ExportFixture : ::testing::TestWithParam<const char*> {
  ScratchFolder folder;
  LoadSession session;
  std::string modelPath = test::WriteGltfFixture(folder);

  tinygltf::Model Export(bool shadow = true) {
    EXPECT_TRUE(session.Load(modelPath));
    session.TheModel.Bones[2].Parent = 1;  // as an alias file would set it
    const std::string out = folder.File(std::string("body") + GetParam());
    EXPECT_TRUE(ExportGltf(session.TheModel, ExportOptionsFor(session.Edit, modelPath, shadow), out,
                           session.Dialogs, session.Report));
    EXPECT_TRUE(session.Dialogs.Messages.empty());
    return ReadBack(out);
  }
};

// glTF is +Y up with the front towards +Z; the model file is Z up with the front towards +Y. A
// file triple (X, Y, Z) must come out as (-X, Z, Y), and a texture coordinate (u, v) as
// (u, 1 - v).
TEST_P(ExportFixture, AxesCornersAndPrimitives) {
  const tinygltf::Model gltf = Export();
  ASSERT_EQ(gltf.meshes.size(), 2u);
  const tinygltf::Mesh& body = gltf.meshes[0];
  EXPECT_EQ(body.name, "Body");
  ASSERT_EQ(body.primitives.size(), 2u);  // one per material
  EXPECT_EQ(gltf.materials.at(body.primitives[0].material).name, "hide");
  EXPECT_EQ(gltf.materials.at(body.primitives[1].material).name, "horn");

  const auto pos = Values<float>(gltf, body.primitives[0].attributes.at("POSITION"));
  const auto uv = Values<float>(gltf, body.primitives[0].attributes.at("TEXCOORD_0"));
  const auto normal = Values<float>(gltf, body.primitives[0].attributes.at("NORMAL"));
  // Five mesh vertices in their order, then the one corner the seam splits off vertex 1.
  ASSERT_EQ(pos.size(), 6u * 3);
  EXPECT_EQ(std::vector<float>(pos.begin(), pos.begin() + 3), (std::vector<float>{-1, 3, 2}));
  EXPECT_EQ(std::vector<float>(pos.begin() + 15, pos.end()), (std::vector<float>{-1, 3, 2}));
  EXPECT_EQ(std::vector<float>(uv.begin(), uv.begin() + 2), (std::vector<float>{0, 1}));
  EXPECT_EQ(std::vector<float>(uv.begin() + 10, uv.end()), (std::vector<float>{0.5f, 0.75f}));
  // The file normal (0,0,2) of vertex 4 arrives turned and of unit length.
  EXPECT_EQ(std::vector<float>(normal.begin() + 9, normal.begin() + 12),
            (std::vector<float>{0, 1, 0}));
  EXPECT_EQ(Values<uint16_t>(gltf, body.primitives[0].indices), (std::vector<uint16_t>{0, 1, 2}));
  EXPECT_EQ(Values<uint16_t>(gltf, body.primitives[1].indices), (std::vector<uint16_t>{5, 2, 3}));
}

TEST_P(ExportFixture, SkeletonStandsInTheSkinsSpace) {
  const tinygltf::Model gltf = Export();
  ASSERT_EQ(gltf.skins.size(), 1u);
  const tinygltf::Skin& skin = gltf.skins[0];
  const int root = NodeNamed(gltf, "Root01"), tip = NodeNamed(gltf, "Tip02"),
            none = NodeNamed(gltf, UnassignedJointName);
  EXPECT_EQ(skin.joints, (std::vector<int>{root, tip, none}));
  // The instance stands at file (0,0,1) with scale 2: Root01 at file (0,0,1) is the skin's
  // origin, and Tip02 at file (0,2,1), two file units ahead of it, lies one unit towards +Z.
  EXPECT_EQ(gltf.nodes[root].translation, (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(gltf.nodes[tip].translation, (std::vector<double>{0, 0, 1}));
  EXPECT_EQ(gltf.nodes[root].children, (std::vector<int>{tip}));
  ASSERT_EQ(skin.skeleton, 0);
  EXPECT_EQ(gltf.nodes[0].children, (std::vector<int>{root, none}));
  const auto matrices = Values<float>(gltf, skin.inverseBindMatrices);
  ASSERT_EQ(matrices.size(), 3u * 16);
  EXPECT_EQ(std::vector<float>(matrices.begin() + 16 + 12, matrices.begin() + 16 + 15),
            (std::vector<float>{0, 0, -1}));

  // Each vertex's bone as one joint with weight 1; vertex 4 has none and goes to "Unassigned".
  const auto& attributes = gltf.meshes[0].primitives[0].attributes;
  const auto joints = Values<uint16_t>(gltf, attributes.at("JOINTS_0"));
  const auto weights = Values<float>(gltf, attributes.at("WEIGHTS_0"));
  std::vector<uint16_t> first;
  for (size_t v = 0; v < joints.size(); v += 4) {
    first.push_back(joints[v]);
    EXPECT_EQ(std::vector<float>(weights.begin() + v, weights.begin() + v + 4),
              (std::vector<float>{1, 0, 0, 0}));
  }
  EXPECT_EQ(first, (std::vector<uint16_t>{0, 1, 1, 2, 0, 0}));
  for (const int node : {NodeNamed(gltf, "Body"), NodeNamed(gltf, "$Body")})
    EXPECT_EQ(gltf.nodes.at(node).skin, 0);
}

TEST_P(ExportFixture, MaterialsCarryTheMapsAsPng) {
  const tinygltf::Model gltf = Export();
  ASSERT_EQ(gltf.materials.size(), 2u);
  const tinygltf::Material& hide = gltf.materials[0];
  EXPECT_EQ(hide.alphaMode, "MASK");
  EXPECT_EQ(hide.alphaCutoff, 0.5);
  EXPECT_EQ(hide.pbrMetallicRoughness.metallicFactor, 0.0);
  const tinygltf::Material& horn = gltf.materials[1];
  EXPECT_EQ(horn.pbrMetallicRoughness.baseColorTexture.index, -1);
  EXPECT_EQ(horn.alphaMode, "OPAQUE");

  const int texture = hide.pbrMetallicRoughness.baseColorTexture.index;
  ASSERT_GE(texture, 0);
  const tinygltf::Image& image = gltf.images.at(gltf.textures.at(texture).source);
  ASSERT_EQ(image.width, 2);
  ASSERT_EQ(image.height, 2);
  ASSERT_EQ(image.component, 4);
  // PNG rows run top down: blue and white first, with the opacity map's top row as alpha.
  EXPECT_EQ(image.image, (std::vector<unsigned char>{0, 0, 255, 10, 255, 255, 255, 200,  //
                                                     255, 0, 0, 0, 0, 255, 0, 255}));
  if (std::string(GetParam()) == ".gltf") {
    EXPECT_EQ(image.uri, "body_hide.png");
    EXPECT_TRUE(FileExists(folder.File("body_hide.png")));
  } else {
    EXPECT_TRUE(image.uri.empty());
    EXPECT_EQ(image.mimeType, "image/png");
  }
}

TEST_P(ExportFixture, ShadowSkinCanBeLeftOut) {
  const tinygltf::Model gltf = Export(false);
  ASSERT_EQ(gltf.meshes.size(), 1u);
  EXPECT_EQ(gltf.meshes[0].name, "Body");
}

INSTANTIATE_TEST_SUITE_P(BinaryAndText, ExportFixture, ::testing::Values(".glb", ".gltf"));

// The sample creature looks along +Y of its file with its left bones at -X; in glTF it looks
// along +Z, and its left stays its left, which for a creature facing +Z is +X.
TEST(GltfExport, TheSampleFacesPlusZ) {
  ScratchFolder folder;
  LoadSession session;
  const std::string sample = std::string(KAV_SAMPLES) + "/raptor.vhm";
  ASSERT_TRUE(session.Load(sample));
  const std::string out = folder.File("raptor.glb");
  ASSERT_TRUE(ExportGltf(session.TheModel, ExportOptionsFor(session.Edit, sample, true), out,
                         session.Dialogs, session.Report));
  const tinygltf::Model gltf = ReadBack(out);
  // Without alias files every bone hangs under the root, so its translation is its place.
  const auto at = [&](const char* bone) {
    return gltf.nodes.at(NodeNamed(gltf, bone)).translation;
  };
  EXPECT_GT(at("Head05")[2], at("Pelvis01")[2] + 0.2);
  EXPECT_GT(at("LThigh07")[0], 0.05);
  EXPECT_GT(at("Head05")[1], at("LFoot09")[1]);
}

TEST(GltfExport, ParentLoopsHangUnderTheRoot) {
  ScratchFolder folder;
  LoadSession session;
  const std::string modelPath = test::WriteGltfFixture(folder);
  ASSERT_TRUE(session.Load(modelPath));
  session.TheModel.Bones[1].Parent = 2;
  session.TheModel.Bones[2].Parent = 1;
  const std::string out = folder.File("loop.glb");
  ASSERT_TRUE(ExportGltf(session.TheModel, ExportOptionsFor(session.Edit, modelPath, true), out,
                         session.Dialogs, session.Report));
  const tinygltf::Model gltf = ReadBack(out);
  EXPECT_EQ(gltf.nodes[0].children,
            (std::vector<int>{NodeNamed(gltf, "Root01"), NodeNamed(gltf, "Tip02"),
                              NodeNamed(gltf, UnassignedJointName)}));
}

// export-gltf gives the joints the hierarchy the alias files set, as the window does with Bone
// Alias Names on; --no-alias hangs every bone under the root.
TEST(GltfCli, ExportHangsBonesUnderTheirAliasParents) {
  ScratchFolder folder;
  const std::string sample = std::string(KAV_SAMPLES) + "/raptor.vhm";
  const std::string tree = folder.File("tree.glb"), flat = folder.File("flat.glb");
  ASSERT_EQ(test::RunCli({"export-gltf", sample, tree, "--alias-dir", KAV_ALIAS_DIR}).Status, 0);
  ASSERT_EQ(test::RunCli({"export-gltf", sample, flat, "--alias-dir", KAV_ALIAS_DIR, "--no-alias"})
                .Status,
            0);
  const tinygltf::Model t = ReadBack(tree), f = ReadBack(flat);
  const int pelvis = NodeNamed(t, "Pelvis01"), spine = NodeNamed(t, "Spine02");
  const int shin = NodeNamed(t, "LShin08"), thigh = NodeNamed(t, "LThigh07");
  EXPECT_EQ(t.nodes[pelvis].children,
            (std::vector<int>{spine, thigh, NodeNamed(t, "RThigh11"), NodeNamed(t, "Tail19")}));
  EXPECT_EQ(t.nodes[thigh].children, std::vector<int>{shin});
  // A child's translation is its place less its parent's: the flat file has the places.
  const auto place = [&](const char* bone) { return f.nodes.at(NodeNamed(f, bone)).translation; };
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(t.nodes[shin].translation[c], place("LShin08")[c] - place("LThigh07")[c], 1e-6);
  EXPECT_EQ(f.nodes[0].children.size(), f.nodes.size() - 3);  // every joint, not the meshes
}

TEST(GltfExport, FailureLeavesNoFileAndSaysWhy) {
  ScratchFolder folder;
  LoadSession session;
  ASSERT_TRUE(session.Load(test::WriteGltfFixture(folder)));
  const std::string out = folder.File("missing/body.glb");
  EXPECT_FALSE(ExportGltf(session.TheModel, ExportOptionsFor(session.Edit, "", true), out,
                          session.Dialogs, session.Report));
  ASSERT_EQ(session.Dialogs.Messages.size(), 1u);
  EXPECT_EQ(session.Dialogs.Messages[0].Text.rfind("Runtime error in ExportGltf\n", 0), 0u);
  EXPECT_FALSE(FileExists(out));
}

// Each system call of a .gltf export over a previous one fails in turn. The .gltf and its two
// pictures are then all the previous files or all the new ones, never new pictures beside the
// previous .gltf; nothing else is left in the folder, and the failure is told in the system's
// words.
TEST(GltfExport, EachFailingCallLeavesThePreviousExportOrTheNewOneWhole) {
  ScratchFolder folder;
  LoadSession session;
  ASSERT_TRUE(session.Load(test::WriteGltfFixture(folder)));
  session.TheModel.Materials[2].ColorMap = "hide.bmp";  // a second picture
  const GltfExportOptions options = ExportOptionsFor(session.Edit, folder.File("body.vhm"), true);
  const std::vector<std::string> names{"body.gltf", "body_hide.png", "body_hide_2.png"};
  std::filesystem::create_directories(folder.File("new"));
  std::filesystem::create_directories(folder.File("out"));
  ASSERT_TRUE(ExportGltf(session.TheModel, options, folder.File("new/body.gltf"), session.Dialogs,
                         session.Report));
  ASSERT_EQ(test::FolderNames(folder.File("new")), names);
  auto contents = [&](const std::string& sub) {
    std::vector<std::string> all;
    for (const std::string& name : names)
      all.push_back(ScratchFolder::Read(folder.File(sub + name)));
    return all;
  };
  const std::vector<std::string> fresh = contents("new/");
  const std::vector<std::string> previous{"previous gltf", "previous picture", "previous too"};
  for (int k = 1;; ++k) {
    for (size_t i = 0; i < names.size(); ++i) folder.Write("out/" + names[i], previous[i]);
    test::FailingCalls calls(k);
    session.Dialogs.Messages.clear();
    const bool exported = ExportGltf(session.TheModel, options, folder.File("out/body.gltf"),
                                     session.Dialogs, session.Report, calls);
    if (calls.Failed.empty()) {
      EXPECT_TRUE(exported);
      EXPECT_EQ(contents("out/"), fresh);
      EXPECT_GT(k, 20);  // every file's calls were seen failing
      break;
    }
    SCOPED_TRACE("call " + std::to_string(k) + " (" + calls.Failed + ") failed");
    const std::vector<std::string> now = contents("out/");
    EXPECT_TRUE(now == previous || now == fresh);
    std::vector<std::string> left = test::FolderNames(folder.File("out"));
    // A second name kept for a previous file while the new ones took their places stays only
    // when removing it failed; the next write of that file clears it away.
    if (calls.Failed == "unlink")
      std::erase_if(left, [](const std::string& name) { return name[0] == '.'; });
    EXPECT_EQ(left, names);
    if (exported) {
      EXPECT_EQ(now, fresh);
      EXPECT_TRUE(session.Dialogs.Messages.empty());
    } else {
      ASSERT_EQ(session.Dialogs.Messages.size(), 1u);
      EXPECT_EQ(session.Dialogs.Messages[0].Text.rfind("Runtime error in ExportGltf\n", 0), 0u);
      EXPECT_NE(session.Dialogs.Messages[0].Text.find(calls.FailedText()), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace kav
