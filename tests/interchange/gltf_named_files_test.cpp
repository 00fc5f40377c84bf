// The files a .gltf names: read only when they are ordinary files inside its folder, without
// waiting on a pipe and without the shell's expansion of their names.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>

#include "interchange/gltf_import.h"
#include "tests/interchange/gltf_fixture.h"

namespace kav {
namespace {

using test::ScratchFolder;

// The bytes of five points at the fixture's places (in glTF's frame), all bound to joint 0.
std::string PointsBin() {
  std::string bin(160, '\0');
  const float places[15] = {-1, 3, 2, 0, 0, 0, -1, 0, 0, 0, 0, 1, -5, 5, 5};
  std::memcpy(&bin[0], places, sizeof places);
  const float one = 1;
  for (int v = 0; v < 5; ++v) std::memcpy(&bin[80 + v * 16], &one, sizeof one);
  return bin;
}

// A .gltf over one buffer named by uri (as it stands in the JSON text).
std::string GltfNaming(const std::string& uri) {
  return R"({"asset":{"version":"2.0"},"buffers":[{"uri":")" + uri +
         R"(","byteLength":160}],)"
         R"("bufferViews":[{"buffer":0,"byteLength":60},{"buffer":0,"byteOffset":60,)"
         R"("byteLength":20},{"buffer":0,"byteOffset":80,"byteLength":80}],"accessors":[)"
         R"({"bufferView":0,"componentType":5126,"count":5,"type":"VEC3"},)"
         R"({"bufferView":1,"componentType":5121,"count":5,"type":"VEC4"},)"
         R"({"bufferView":2,"componentType":5126,"count":5,"type":"VEC4"}],"meshes":[)"
         R"({"primitives":[{"attributes":{"POSITION":0,"JOINTS_0":1,"WEIGHTS_0":2},"mode":0}]}],)"
         R"("nodes":[{"name":"Tip02"},{"mesh":0,"skin":0}],"skins":[{"joints":[0]}]})";
}

struct NamedFiles : ::testing::Test {
  ScratchFolder folder;
  test::LoadSession session;
  void SetUp() override {
    ASSERT_TRUE(session.Load(test::WriteGltfFixture(folder)));
    std::filesystem::create_directories(folder.File("sub"));
  }
  // Imports the .gltf sub/creature.gltf naming uri; the message shown, empty when it was read.
  std::string Import(const std::string& uri) {
    const std::string path = folder.Write("sub/creature.gltf", GltfNaming(uri));
    session.Dialogs.Messages.clear();
    for (int16_t& b : session.TheModel.Meshes[1].VertexBones) b = 0;
    ModelEdit edit(session.TheModel, "Import Weights from glTF");
    const bool read =
        ImportGltfWeights(edit, 1, path, GltfMatch::ByIndex, session.Dialogs, session.Report);
    EXPECT_EQ(read, session.Dialogs.Messages.empty());
    EXPECT_EQ(read, edit.Changed());
    return read ? std::string() : session.Dialogs.Messages.at(0).Text;
  }
  std::string Refusal(const std::string& why) {
    return "Cannot read the glTF file \"" + folder.File("sub/creature.gltf") + "\":\n" + why;
  }
};

TEST_F(NamedFiles, OnlyFilesInsideTheFolderAreRead) {
  folder.Write("sub/points.bin", PointsBin());
  folder.Write("outside.bin", PointsBin());
  std::filesystem::create_directories(folder.File("sub/deeper"));
  folder.Write("sub/deeper/points.bin", PointsBin());
  std::filesystem::create_symlink(folder.File("outside.bin"), folder.File("sub/away.bin"));
  std::filesystem::create_symlink("points.bin", folder.File("sub/near.bin"));
  std::filesystem::create_symlink(folder.Path(), folder.File("sub/up"));

  EXPECT_EQ(Import("points.bin"), "");
  EXPECT_EQ(Import("deeper/points.bin"), "");
  EXPECT_EQ(Import("./deeper/../points.bin"), "");
  EXPECT_EQ(Import("near.bin"), "");  // a link to a file beside it
  const std::string outside =
      " it names lies outside the glTF file's folder; only files beside it are read";
  EXPECT_EQ(Import("../outside.bin"), Refusal("the file \"../outside.bin\"" + outside));
  EXPECT_EQ(Import("away.bin"), Refusal("the file \"away.bin\"" + outside));
  EXPECT_EQ(Import("up/outside.bin"), Refusal("the file \"up/outside.bin\"" + outside));
  EXPECT_EQ(Import("%2E%2E/outside.bin"), Refusal("the file \"../outside.bin\"" + outside));
  const std::string absolute = Import(folder.File("sub/points.bin"));
  EXPECT_EQ(absolute.substr(0, Refusal("").size() + 11), Refusal("the file \"/"));
  EXPECT_NE(absolute.find("\" it names is named by an absolute path; only files beside the glTF "
                          "file are read"),
            std::string::npos)
      << absolute;
  EXPECT_EQ(Import("missing.bin"), Refusal("File not found : missing.bin"));
  EXPECT_EQ(session.TheModel.Meshes[1].VertexBones.Raw(), (std::vector<int16_t>(5, 0)));
}

// A pipe where the buffer should be once made the import wait for a writer for ever; a folder
// or a device is no buffer either.
TEST_F(NamedFiles, APipeIsRefusedWithoutWaiting) {
  const std::string pipe = folder.File("sub/points.bin");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Should the reader open the pipe after all, a writer comes along and closes it again, so a
  // fault shows as a wrong message rather than a test that never ends.
  std::atomic<bool> done{false};
  std::thread writer([&] {
    while (!done) {
      const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  const std::string message = Import("points.bin");
  done = true;
  writer.join();
  EXPECT_EQ(message, Refusal("the file \"points.bin\" it names is not an ordinary file"));

  std::filesystem::create_directories(folder.File("sub/folder.bin"));
  EXPECT_EQ(Import("folder.bin"),
            Refusal("the file \"folder.bin\" it names is not an ordinary file"));
  EXPECT_EQ(Import("../../../../../../../../dev/zero"),
            Refusal("the file \"../../../../../../../../dev/zero\" it names lies outside the "
                    "glTF file's folder; only files beside it are read"));
}

// Built on some systems, the reader's own lookup runs the shell's word expansion over a name,
// command substitution and all; the import's lookup takes every name as it is written.
TEST_F(NamedFiles, NamesAreNotExpanded) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  folder.Write("sub/$HOME.bin", PointsBin());
  const std::string substituted = Import("$(touch ran).bin");
  const std::string variable = Import("$HOME.bin");
  std::filesystem::current_path(before);
  EXPECT_FALSE(std::filesystem::exists(folder.File("ran")));
  EXPECT_FALSE(std::filesystem::exists(folder.File("sub/ran")));
  EXPECT_EQ(substituted, Refusal("File not found : $(touch ran).bin"));
  EXPECT_EQ(variable, "");
}

}  // namespace
}  // namespace kav
