#include "interchange/gltf_import.h"

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>

#include "editor/editor.h"
#include "interchange/gltf_export.h"
#include "interchange/gltf_steps.h"
#include "platform/files.h"
#include "tests/interchange/gltf_fixture.h"
#include "tests/support/choosers_fake.h"
#include "tests/support/run_cli.h"

namespace kav {
namespace {

using test::LoadSession;
using test::ScratchFolder;

// A vertex as another package might write it: several joints with weights.
struct ForeignVertex {
  Vec3 Position;
  // Positions in the skin's joint list, not node or bone numbers. A slot counts only through its
  // weight, so unused slots hold joint 0 with weight 0.
  std::array<uint8_t, 4> Joints;
  std::array<float, 4> Weights;
};

// Appends the values to buffer 0 and describes them with a new view and accessor, whose index is
// returned for use as an attribute. The caller must create buffer 0 first and pass a component
// type that agrees with T, since nothing here compares them.
template <typename T>
int AddAccessor(tinygltf::Model& g, const std::vector<T>& values, int componentType, int type,
                size_t count) {
  // Each view starts on a multiple of 4 bytes, as glTF asks for float data.
  std::vector<unsigned char>& data = g.buffers[0].data;
  while (data.size() % 4) data.push_back(0);
  tinygltf::BufferView view;
  view.buffer = 0;
  // Taken after the padding and before the insert, so it is the start of these values.
  view.byteOffset = data.size();
  view.byteLength = values.size() * sizeof(T);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(values.data());
  data.insert(data.end(), p, p + view.byteLength);
  g.bufferViews.push_back(view);
  tinygltf::Accessor a;
  a.bufferView = static_cast<int>(g.bufferViews.size() - 1);
  a.componentType = componentType;
  a.type = type;
  // Counts whole elements, not numbers: 5 positions are 15 floats in 60 bytes, with a count of 5.
  a.count = count;
  g.accessors.push_back(a);
  return static_cast<int>(g.accessors.size() - 1);
}

// One skinned mesh "Creature" (the name matches no mesh of the fixture) over the joints named.
// With floatJoints, the joints are stored as these floats instead, as no package should.
std::string WriteForeign(const ScratchFolder& folder, const std::vector<std::string>& jointNames,
                         const std::vector<ForeignVertex>& vertices, bool skinned = true,
                         const std::vector<float>& floatJoints = {}) {
  // Float joints replace the byte joints of all vertices at once, so they need four per vertex: 20
  // for five vertices.
  tinygltf::Model g;
  g.asset.version = "2.0";
  // AddAccessor writes into this buffer, so it must exist before the first attribute is added.
  g.buffers.emplace_back();
  std::vector<float> pos, weights;
  std::vector<uint8_t> joints;
  for (const ForeignVertex& v : vertices) {
    pos.insert(pos.end(), {v.Position.x, v.Position.y, v.Position.z});
    joints.insert(joints.end(), v.Joints.begin(), v.Joints.end());
    weights.insert(weights.end(), v.Weights.begin(), v.Weights.end());
  }
  tinygltf::Primitive p;
  // Points need no faces or indices; the import is only tested on vertices here.
  p.mode = TINYGLTF_MODE_POINTS;
  p.attributes["POSITION"] =
      AddAccessor(g, pos, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, vertices.size());
  p.attributes["JOINTS_0"] = floatJoints.empty()
                                 ? AddAccessor(g, joints, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                                               TINYGLTF_TYPE_VEC4, vertices.size())
                                 : AddAccessor(g, floatJoints, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                               TINYGLTF_TYPE_VEC4, vertices.size());
  p.attributes["WEIGHTS_0"] =
      AddAccessor(g, weights, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, vertices.size());
  tinygltf::Mesh mesh;
  mesh.name = "Creature";
  mesh.primitives.push_back(p);
  g.meshes.push_back(mesh);
  tinygltf::Skin skin;
  // JOINTS_0 numbers index skin.joints, which in turn holds node indices. The joint nodes are
  // added first, so both numbers agree in these files.
  for (const std::string& name : jointNames) {
    tinygltf::Node joint;
    joint.name = name;
    g.nodes.push_back(joint);
    skin.joints.push_back(static_cast<int>(g.nodes.size() - 1));
  }
  tinygltf::Node node;
  node.mesh = 0;
  // Without the skin the mesh still carries joints and weights, but nothing says which nodes the
  // joints are.
  if (skinned) {
    g.skins.push_back(skin);
    node.skin = 0;
  }
  g.nodes.push_back(node);
  // The name is fixed, so a second call with the same folder overwrites the earlier file.
  const std::string path = folder.File("foreign.glb");
  tinygltf::TinyGLTF writer;
  // The flags embed images and buffers, leave out pretty printing and write binary, giving one
  // .glb. EXPECT is used because ASSERT cannot return from a function with a result.
  EXPECT_TRUE(writer.WriteGltfSceneToFile(&g, path, true, true, false, true));
  return path;
}

struct ImportFixture : ::testing::Test {
  ScratchFolder folder;
  LoadSession session;
  void SetUp() override {
    ASSERT_TRUE(session.Load(test::WriteGltfFixture(folder)));
    // The model text assigns bones 1, 2, 2, 0, 1. With all of them cleared to 0, unassigned, a
    // bone found after an import must have come from the glTF file.
    for (int16_t& b : Body().VertexBones) b = 0;
  }
  Mesh& Body() { return session.TheModel.Meshes[1]; }
  // Opens a new edit for each import, always of mesh 1, the one Body() returns. Tests that need to
  // look at the edit afterwards make their own.
  bool Import(const std::string& path, GltfMatch match) {
    ModelEdit edit(session.TheModel, "Import Weights from glTF");
    return ImportGltfWeights(edit, 1, path, match, session.Dialogs, session.Report);
  }
};

// Fixture vertices in glTF's frame: (-1,3,2), (0,0,0), (-1,0,0), (0,0,1), (-5,5,5).
TEST_F(ImportFixture, StrongestJointNamesTheBoneMatchedByPosition) {
  // Joint 0 is Tip02, joint 1 Root01.
  const std::string path =
      WriteForeign(folder, {"Tip02", "Root01"},
                   {
                       // A tie: the lower joint index wins, whatever slot.
                       {{0.001f, 0, -0.001f}, {1, 0, 0, 0}, {0.5f, 0.5f, 0, 0}},
                       {{-1, 3, 2}, {0, 1, 0, 0}, {0.3f, 0.7f, 0, 0}},
                       {{-1, 3.001f, 2}, {1, 0, 0, 0}, {1, 0, 0, 0}},
                       {{-1.0025f, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}},
                       {{0, 0, 1}, {0, 0, 0, 0}, {1, 0, 0, 0}},
                   });
  // Vertex 1 takes Root01, bone 1, by 0.7 against 0.3. Vertex 2 is matched from about 0.0014 away,
  // and its tie between joints 0 and 1 goes to joint 0, Tip02, which is bone 2. Vertex 4 is
  // matched exactly and gets Tip02 too.
  ASSERT_TRUE(Import(path, GltfMatch::ByPosition));
  // Vertex 3 lies 0.0025 from the nearest glTF vertex and vertex 5 far from all: both keep 0.
  EXPECT_EQ(Body().VertexBones.Raw(), (std::vector<int16_t>{1, 2, 0, 2, 0}));
  EXPECT_EQ(session.Report.Lines.back(),
            "2 of 5 vertices matched no glTF vertex and keep their bone.");
  EXPECT_TRUE(session.Dialogs.Messages.empty());
}

constexpr const char* kTooManyVertices =
    "The glTF mesh has more vertices than the 5 vertices and 2 faces of the mesh can give (11). "
    "Nothing was changed.";

TEST_F(ImportFixture, RefusalsChangeNothing) {
  const ForeignVertex heavy{{0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
  const std::vector<ForeignVertex> five(5, heavy);
  struct Case {
    std::string Name;
    std::function<std::string()> Write;
    GltfMatch Match;
    std::string Message;  // the start of the one message shown
  };
  const std::vector<Case> cases = {
      {"unknown joint",
       [&] {
         return WriteForeign(folder, {"Root01", "Nope"}, five);
       },
       GltfMatch::ByIndex,
       "The glTF joint \"Nope\" matches no bone of the model. Nothing was changed."},
      {"no skin",
       [&] {
         return WriteForeign(folder, {"Root01", "Tip02"}, five, false);
       },
       GltfMatch::ByIndex, "The glTF file has no skinned mesh"},
      {"too few vertices",
       [&] {
         return WriteForeign(folder, {"Root01", "Tip02"}, {heavy});
       },
       GltfMatch::ByIndex,
       "The glTF mesh has 1 vertices, fewer than the 5 of the mesh. Import it by position "
       "instead (\"Assign By Position\"). Nothing was changed."},
      {"joint outside the skin", [&] { return WriteForeign(folder, {"Root01"}, five); },
       GltfMatch::ByPosition, "Runtime error in ImportGltfWeights\na vertex names joint 1"},
      // Joints stored as floats: a weighted one that is no whole number in range is refused
      // (the huge one used to be made an int, which is undefined).
      {"joint beyond any int",
       [&] {
         std::vector<float> joints(20, 0.0f);
         joints[8] = 1.88865e31f;
         return WriteForeign(folder, {"Root01", "Tip02"}, five, true, joints);
       },
       GltfMatch::ByIndex,
       "Runtime error in ImportGltfWeights\na vertex names joint 1.88865e+31, which is not a "
       "joint number"},
      {"negative joint",
       [&] {
         std::vector<float> joints(20, 0.0f);
         joints[4] = -1.0f;
         return WriteForeign(folder, {"Root01", "Tip02"}, five, true, joints);
       },
       GltfMatch::ByIndex,
       "Runtime error in ImportGltfWeights\na vertex names joint -1, which is not a joint number"},
      {"fractional joint",
       [&] {
         std::vector<float> joints(20, 0.0f);
         joints[0] = 0.5f;
         return WriteForeign(folder, {"Root01", "Tip02"}, five, true, joints);
       },
       GltfMatch::ByIndex,
       "Runtime error in ImportGltfWeights\na vertex names joint 0.5, which is not a joint "
       "number"},
      // An accessor without data stands for zeros: its count alone must not take memory, nor
      // may many primitives of a few bytes each, which together asked for gigabytes.
      {"four billion zeros",
       [&] {
         return folder.Write(
             "zeros.gltf",
             R"({"asset":{"version":"2.0"},"accessors":[{"componentType":5126,)"
             R"("count":4000000000,"type":"VEC3"}],"meshes":[{"primitives":[{"attributes":)"
             R"({"POSITION":0}}]}],"nodes":[{"name":"Root01"},{"mesh":0,"skin":0}],)"
             R"("skins":[{"joints":[0]}]})");
       },
       GltfMatch::ByPosition, kTooManyVertices},
      {"two hundred primitives of a million zeros",
       [&] {
         std::string accessors, primitives;
         for (int i = 0; i < 200; ++i) {
           const std::string n = std::to_string(i);
           accessors += std::string(i ? "," : "") +
                        R"({"componentType":5126,"count":1000000,"type":"VEC3"})";
           primitives += std::string(i ? "," : "") + R"({"attributes":{"POSITION":)" + n + "}}";
         }
         return folder.Write("zeros.gltf",
                             R"({"asset":{"version":"2.0"},"accessors":[)" + accessors +
                                 R"(],"meshes":[{"primitives":[)" + primitives +
                                 R"(]}],"nodes":[{"name":"Root01"},{"mesh":0,"skin":0}],)"
                                 R"("skins":[{"joints":[0]}]})");
       },
       GltfMatch::ByPosition, kTooManyVertices},
      // The fixture's skin has 5 vertices and 2 faces: 11 glTF vertices are all it can give.
      {"one vertex too many",
       [&] {
         return WriteForeign(folder, {"Root01", "Tip02"}, std::vector(12, heavy));
       },
       GltfMatch::ByPosition, kTooManyVertices},
      {"not glTF", [&] { return folder.Write("foreign.glb", "solid cube\nendsolid\n"); },
       GltfMatch::ByIndex, "Cannot read the glTF file"},
      {"cut short",
       [&] {
         const std::string whole = test::ReadBytes(WriteForeign(folder, {"Root01", "Tip02"}, five));
         return folder.Write("foreign.glb", whole.substr(0, whole.size() - 40));
       },
       GltfMatch::ByIndex, "Cannot read the glTF file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    session.Dialogs.Messages.clear();
    const std::vector<int16_t> before = Body().VertexBones.Raw();
    ModelEdit edit(session.TheModel, "Import Weights from glTF");
    EXPECT_FALSE(ImportGltfWeights(edit, 1, c.Write(), c.Match, session.Dialogs, session.Report));
    EXPECT_FALSE(edit.Changed());
    EXPECT_EQ(Body().VertexBones.Raw(), before);
    ASSERT_EQ(session.Dialogs.Messages.size(), 1u);
    EXPECT_EQ(session.Dialogs.Messages[0].Text.substr(0, c.Message.size()), c.Message);
  }
}

// The fixture's vertices in glTF's frame, each bound to one joint (0 is Tip02, 1 Root01).
std::vector<ForeignVertex> FixtureInGltf() {
  const Vec3 places[5] = {{-1, 3, 2}, {0, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {-5, 5, 5}};
  std::vector<ForeignVertex> out;
  for (int v = 0; v < 5; ++v)
    out.push_back({places[v], {static_cast<uint8_t>(v % 2), 0, 0, 0}, {1, 0, 0, 0}});
  return out;
}

// A package that reorders the vertices on a round trip keeps their number: by index each would
// take another vertex's bone. The import compares every place first and changes nothing.
TEST_F(ImportFixture, ByIndexRefusesVerticesInAnotherOrder) {
  std::vector<ForeignVertex> shuffled = FixtureInGltf();
  std::swap(shuffled[0], shuffled[3]);
  const std::string path = WriteForeign(folder, {"Tip02", "Root01"}, shuffled);
  EXPECT_FALSE(Import(path, GltfMatch::ByIndex));
  EXPECT_EQ(Body().VertexBones.Raw(), (std::vector<int16_t>(5, 0)));
  ASSERT_EQ(session.Dialogs.Messages.size(), 1u);
  EXPECT_EQ(session.Dialogs.Messages[0].Text,
            "Vertex 1 of the mesh is at (1, 2, 3), but glTF vertex 0 is at (0, 1, 0): the file "
            "holds the vertices in another order. Import it by position instead (\"Assign By "
            "Position\"). Nothing was changed.");

  // By position the same file gives every vertex its own bone.
  session.Dialogs.Messages.clear();
  ASSERT_TRUE(Import(path, GltfMatch::ByPosition));
  EXPECT_EQ(Body().VertexBones.Raw(), (std::vector<int16_t>{2, 1, 2, 1, 2}));
}

// In order, a vertex may lie anywhere within the match distance of its mesh vertex, as a
// package that rounds the places writes it; one step further is another place.
TEST_F(ImportFixture, ByIndexAcceptsPlacesWithinTheMatchDistance) {
  std::vector<ForeignVertex> near = FixtureInGltf();
  near[2].Position = Vec3{-1.0019f, 0.0019f, -0.0019f};
  ASSERT_TRUE(Import(WriteForeign(folder, {"Tip02", "Root01"}, near), GltfMatch::ByIndex));
  EXPECT_EQ(Body().VertexBones.Raw(), (std::vector<int16_t>{2, 1, 2, 1, 2}));

  for (int16_t& b : Body().VertexBones) b = 0;
  near[4].Position.y = 5.0021f;
  EXPECT_FALSE(Import(WriteForeign(folder, {"Tip02", "Root01"}, near), GltfMatch::ByIndex));
  EXPECT_EQ(Body().VertexBones.Raw(), (std::vector<int16_t>(5, 0)));
  ASSERT_EQ(session.Dialogs.Messages.size(), 1u);
  const std::string want =
      "Vertex 5 of the mesh is at (5, 5, 5), but glTF vertex 4 is at (5, 5, 5.0021):";
  EXPECT_EQ(session.Dialogs.Messages[0].Text.substr(0, want.size()), want);
}

// The export writes a coordinate that is not finite as 0; read back by index, such a vertex is
// where the file put it.
TEST_F(ImportFixture, ByIndexTakesBackVerticesExportedFromPlacesThatAreNotFinite) {
  Body().Vertices[2] = Vec3{std::numeric_limits<float>::quiet_NaN(), 1, 2};
  Body().Vertices[4] = Vec3{0, std::numeric_limits<float>::infinity(), 0};
  const std::vector<int16_t> bones{1, 2, 2, 1, 2};
  Body().VertexBones.Raw() = bones;
  const std::string glb = folder.File("body.glb");
  ASSERT_TRUE(ExportGltf(session.TheModel,
                         ExportOptionsFor(session.Edit, folder.File("m.vhm"), true), glb,
                         session.Dialogs, session.Report));
  for (int16_t& b : Body().VertexBones) b = 0;
  ASSERT_TRUE(Import(glb, GltfMatch::ByIndex));
  EXPECT_EQ(Body().VertexBones.Raw(), bones);
}

// The window's File > "Import Weights from glTF..." refuses the same way: a message box, and no
// step to take back.
TEST_F(ImportFixture, TheWindowsImportRefusesAnotherOrderWithoutAStep) {
  std::vector<ForeignVertex> shuffled = FixtureInGltf();
  std::swap(shuffled[1], shuffled[2]);
  const std::string path = WriteForeign(folder, {"Tip02", "Root01"}, shuffled);
  Settings settings;
  AliasTable aliases;
  test::ScriptedChoosers choosers;
  Editor editor{session.TheModel,
                session.Edit,
                settings,
                aliases,
                {session.Dialogs, session.Report, choosers}};
  session.Dialogs.Files.push_back(path);
  choosers.WeightsAnswers.push_back(WeightsMode::ByIndex);
  std::string dialogPath;
  EXPECT_FALSE(ImportGltfWeightsAsking(editor, dialogPath));
  EXPECT_EQ(editor.History().StepCount(), 0u);
  EXPECT_EQ(Body().VertexBones.Raw(), (std::vector<int16_t>(5, 0)));
  ASSERT_EQ(session.Dialogs.Messages.size(), 1u);
  EXPECT_EQ(session.Dialogs.Messages[0].Text.substr(0, 30), "Vertex 2 of the mesh is at (0,");
  EXPECT_NE(session.Dialogs.Messages[0].Text.find("(\"Assign By Position\")"), std::string::npos);
}

// On the command line the refusal is exit status 1 with no file written, and names the option.
TEST(GltfCli, ImportByIndexOfAnotherOrderWritesNothing) {
  ScratchFolder folder;
  const std::string model = test::WriteGltfFixture(folder);
  std::vector<ForeignVertex> shuffled = FixtureInGltf();
  std::rotate(shuffled.begin(), shuffled.begin() + 1, shuffled.end());
  const std::string glb = WriteForeign(folder, {"Tip02", "Root01"}, shuffled);
  const test::CliResult refused =
      test::RunCli({"import-weights", model, glb, folder.File("out.vhm")});
  EXPECT_EQ(refused.Status, 1);
  EXPECT_NE(refused.Err.find("Vertex 1 of the mesh is at (1, 2, 3), but glTF vertex 0 is at (0, "
                             "0, 0)"),
            std::string::npos)
      << refused.Err;
  EXPECT_NE(refused.Err.find("Import it by position instead (--by position)."), std::string::npos)
      << refused.Err;
  EXPECT_FALSE(FileExists(folder.File("out.vhm")));
  EXPECT_EQ(test::RunCli({"import-weights", model, glb, folder.File("out.vhm"), "--by", "position"})
                .Status,
            0);
}

// Export followed by import by index gives back every assignment of the sample, for the skin
// and the shadow skin, from either kind of file.
// A file written without the shadow skin holds only the skin: read into the shadow skin by
// index it would hand the shadow vertices the skin's bones vertex for vertex.
TEST_F(ImportFixture, TheOtherSkinOfTheModelIsNotTakenForTheEditedOne) {
  const std::string glb = folder.File("skin_only.glb");
  // The last option, false, leaves out the shadow skin; the round trip below passes true to
  // include it.
  ASSERT_TRUE(ExportGltf(session.TheModel,
                         ExportOptionsFor(session.Edit, folder.File("m.vhm"), false), glb,
                         session.Dialogs, session.Report));
  Mesh& shadow = session.TheModel.Meshes[2];
  // A wrong import would therefore turn these 1s into 0s and be seen. The skin has 5 vertices and
  // the shadow skin 3, so a check for too few vertices would not stop it.
  for (int16_t& b : shadow.VertexBones) b = 1;  // the file's skin vertices are all unassigned
  const std::vector<int16_t> before = shadow.VertexBones.Raw();
  ModelEdit edit(session.TheModel, "Import Weights from glTF");
  // The name decides here: "Creature" belongs to no mesh of the model and is accepted in the tests
  // above, while "Body" belongs to a different mesh than the one edited.
  EXPECT_FALSE(
      ImportGltfWeights(edit, 2, glb, GltfMatch::ByIndex, session.Dialogs, session.Report));
  EXPECT_FALSE(edit.Changed());
  EXPECT_EQ(shadow.VertexBones.Raw(), before);
  ASSERT_EQ(session.Dialogs.Messages.size(), 1u);
  EXPECT_EQ(session.Dialogs.Messages[0].Text,
            "The glTF file has no mesh \"$Body\"; its skinned mesh \"Body\" is another mesh of "
            "the model. Nothing was changed.");
}

// A .gltf whose buffer lies in a file of its own, as other packages write them: five vertices
// all bound to joint 0, "Tip02".
std::string WriteWithOuterBuffer(const ScratchFolder& folder, const std::string& name) {
  std::string bin(160, '\0');
  // The fixture's vertices in glTF's frame, so that they match by index too.
  const float places[15] = {-1, 3, 2, 0, 0, 0, -1, 0, 0, 0, 0, 1, -5, 5, 5};
  std::memcpy(&bin[0], places, sizeof places);
  for (int v = 0; v < 5; ++v) {
    bin[60 + v * 4] = 0;  // joint 0
    const float one = 1;
    std::memcpy(&bin[80 + v * 16], &one, sizeof one);
  }
  std::filesystem::create_directories(folder.File("sub"));
  folder.Write("sub/points.bin", bin);
  return folder.Write(
      name,
      R"({"asset":{"version":"2.0"},"buffers":[{"uri":"points.bin","byteLength":160}],)"
      R"("bufferViews":[{"buffer":0,"byteLength":60},{"buffer":0,"byteOffset":60,)"
      R"("byteLength":20},{"buffer":0,"byteOffset":80,"byteLength":80}],"accessors":[)"
      R"({"bufferView":0,"componentType":5126,"count":5,"type":"VEC3"},)"
      R"({"bufferView":1,"componentType":5121,"count":5,"type":"VEC4"},)"
      R"({"bufferView":2,"componentType":5126,"count":5,"type":"VEC4"}],"meshes":[)"
      R"({"primitives":[{"attributes":{"POSITION":0,"JOINTS_0":1,"WEIGHTS_0":2},"mode":0}]}],)"
      R"("nodes":[{"name":"Tip02"},{"mesh":0,"skin":0}],"skins":[{"joints":[0]}]})");
}

// The buffer is looked for beside the .gltf only: a file of the same name in the working
// folder belongs to something else and must not be read in its place.
TEST_F(ImportFixture, BufferFileIsReadFromBesideTheGltfOnly) {
  const std::string path = WriteWithOuterBuffer(folder, "sub/creature.gltf");
  ASSERT_TRUE(Import(path, GltfMatch::ByIndex));
  EXPECT_EQ(Body().VertexBones.Raw(), (std::vector<int16_t>(5, 2)));

  // Clears the bones 2 from the first import, so the second can be seen to have written nothing.
  for (int16_t& b : Body().VertexBones) b = 0;
  // The buffer now lies in what becomes the working folder, where opening the bare name
  // "points.bin" would find it.
  std::filesystem::rename(folder.File("sub/points.bin"), folder.File("points.bin"));
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  const bool imported = Import("sub/creature.gltf", GltfMatch::ByIndex);
  // The working folder belongs to the whole process, so it is restored before any check can fail.
  std::filesystem::current_path(before);
  EXPECT_FALSE(imported);
  EXPECT_EQ(Body().VertexBones.Raw(), (std::vector<int16_t>(5, 0)));
  ASSERT_EQ(session.Dialogs.Messages.size(), 1u);
  EXPECT_EQ(session.Dialogs.Messages[0].Text,
            "Cannot read the glTF file \"sub/creature.gltf\":\nFile not found : points.bin");
}

// The reader's complaint about a broken file is shown, but not the file's content it quotes:
// a .gltf cut inside its embedded data would otherwise fill the screen with base64.
TEST_F(ImportFixture, BrokenFileMessagesStayShort) {
  // The JSON ends inside the URI string, so the parser fails while holding some 5000 characters of
  // it.
  const std::string cut =
      folder.Write("cut.gltf", R"({"asset":{"version":"2.0"},"buffers":[{"uri":"data:application/)"
                               R"(octet-stream;base64,)" +
                                   std::string(5000, 'A'));
  // Starts with bytes that are neither the .glb signature nor valid UTF-8, which a quoted excerpt
  // would carry into the message.
  const std::string noise = folder.Write("noise.glb", "\xff\xfe\x80 not json at all");
  for (const std::string& path : {cut, noise}) {
    SCOPED_TRACE(path);
    session.Dialogs.Messages.clear();
    EXPECT_FALSE(Import(path, GltfMatch::ByIndex));
    ASSERT_EQ(session.Dialogs.Messages.size(), 1u);
    const std::string& text = session.Dialogs.Messages[0].Text;
    const std::string head = "Cannot read the glTF file \"" + path + "\":\n";
    ASSERT_EQ(text.substr(0, head.size()), head);
    // The path is cut off first, so the limit of 200 applies to the reader's complaint alone,
    // however long the scratch folder's name is.
    const std::string detail = text.substr(head.size());
    EXPECT_NE(detail.find("parse error"), std::string::npos) << detail;
    EXPECT_LE(detail.size(), 200u) << detail;
    EXPECT_EQ(detail.find("AAAA"), std::string::npos);
    EXPECT_EQ(detail.find('\xff'), std::string::npos);
  }
}

// A name or a reference of any length in the file is quoted by its first few dozen characters.
TEST_F(ImportFixture, MessagesQuoteAFewDozenCharactersOfTheFile) {
  const std::string longName(5000, 'Q');
  const ForeignVertex heavy{{0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
  const std::string buffer =
      R"(,"bufferViews":[{"buffer":0,"byteLength":12}],"accessors":[{"bufferView":0,)"
      R"("componentType":5126,"count":1,"type":"VEC3"}],"meshes":[{"primitives":[{"attributes":)"
      R"({"POSITION":0}}]}],"nodes":[{"name":"Root01"},{"mesh":0,"skin":0}],)"
      R"("skins":[{"joints":[0]}]})";
  const std::vector<std::pair<std::string, std::string>> files = {
      {WriteForeign(folder, {"Root01", longName}, std::vector(5, heavy)), "The glTF joint \"QQQQ"},
      {folder.Write("missing.gltf", R"({"asset":{"version":"2.0"},"buffers":[{"uri":")" + longName +
                                        R"(.bin","byteLength":12}])" + buffer),
       "File not found : QQQQ"},
      // Twelve bytes promised, far more given.
      {folder.Write("data.gltf",
                    R"({"asset":{"version":"2.0"},"buffers":[{"uri":"data:application/)"
                    R"(octet-stream;base64,)" +
                        std::string(5000, 'Q') + R"(","byteLength":12}])" + buffer),
       "Failed to decode 'uri' : data:application/"},
  };
  for (const auto& [path, start] : files) {
    SCOPED_TRACE(start);
    session.Dialogs.Messages.clear();
    EXPECT_FALSE(Import(path, GltfMatch::ByIndex));
    ASSERT_EQ(session.Dialogs.Messages.size(), 1u);
    const std::string& text = session.Dialogs.Messages[0].Text;
    EXPECT_NE(text.find(start), std::string::npos) << text;
    EXPECT_LE(text.size(), path.size() + 160) << text;
    EXPECT_EQ(text.find(std::string(41, 'Q')), std::string::npos) << text;
  }
}

TEST(GltfRoundTrip, SampleAssignmentsComeBackExactly) {
  ScratchFolder folder;
  const std::string sample = std::string(KAV_SAMPLES) + "/raptor.vhm";
  for (const char* kind : {".glb", ".gltf"}) {
    SCOPED_TRACE(kind);
    LoadSession original;
    ASSERT_TRUE(original.Load(sample));
    const std::string file = folder.File(std::string("raptor") + kind);
    ASSERT_TRUE(ExportGltf(original.TheModel, ExportOptionsFor(original.Edit, sample, true), file,
                           original.Dialogs, original.Report));
    for (int16_t mesh : {original.TheModel.SkinMesh, original.TheModel.ShadowMesh}) {
      // Each skin gets a newly loaded model, so one import cannot help or disturb the other.
      LoadSession cleared;
      ASSERT_TRUE(cleared.Load(sample));
      // A reference, not a copy: it is cleared through here and shows the imported bones
      // afterwards.
      std::vector<int16_t>& bones = cleared.TheModel.Meshes[mesh].VertexBones.Raw();
      std::fill(bones.begin(), bones.end(), 0);
      ModelEdit edit(cleared.TheModel, "Import Weights from glTF");
      ASSERT_TRUE(
          ImportGltfWeights(edit, mesh, file, GltfMatch::ByIndex, cleared.Dialogs, cleared.Report));
      EXPECT_EQ(bones, original.TheModel.Meshes[mesh].VertexBones.Raw());
      EXPECT_TRUE(cleared.Dialogs.Messages.empty());
    }
  }
}

TEST(GltfCli, ExportAndImportFromTheCommandLine) {
  ScratchFolder folder;
  const std::string sample = std::string(KAV_SAMPLES) + "/raptor.vhm";
  const std::string glb = folder.File("raptor.glb");
  ASSERT_EQ(test::RunCli({"export-gltf", sample, glb}).Status, 0);
  ASSERT_EQ(test::RunCli({"convert", sample, folder.File("plain.vhm")}).Status, 0);
  ASSERT_EQ(test::RunCli({"import-weights", sample, glb, folder.File("index.vhm")}).Status, 0);
  EXPECT_EQ(test::ReadBytes(folder.File("index.vhm")), test::ReadBytes(folder.File("plain.vhm")));

  // By position the import agrees with loading a weights file by position, seams and all.
  ASSERT_EQ(test::RunCli({"weights-save", sample, folder.File("raptor.wif")}).Status, 0);
  ASSERT_EQ(test::RunCli({"weights-load", sample, folder.File("raptor.wif"), folder.File("wif.vhm"),
                          "--by", "position"})
                .Status,
            0);
  ASSERT_EQ(test::RunCli({"import-weights", sample, glb, folder.File("position.vhm"), "--by",
                          "position", "--mesh", "Raptor"})
                .Status,
            0);
  EXPECT_EQ(test::ReadBytes(folder.File("position.vhm")), test::ReadBytes(folder.File("wif.vhm")));

  const test::CliResult bad =
      test::RunCli({"import-weights", sample, sample, folder.File("bad.vhm")});
  EXPECT_EQ(bad.Status, 1);
  EXPECT_NE(bad.Err.find("Cannot read the glTF file"), std::string::npos) << bad.Err;
  EXPECT_FALSE(FileExists(folder.File("bad.vhm")));
}

}  // namespace
}  // namespace kav
