/*
 * Exercises saving and loading of a mesh's bone weights in the binary .wif format, from single
 * bytes up to the dialog buttons. The fixture holds one model, and the scripted user interface,
 * chooser and reporter supply the answers and record what was shown. A typical test writes a file
 * from the model or a changed copy, sometimes patches its bytes, loads it back and compares the
 * bones, messages and log lines. The patches rely on the layout that the byte-for-byte test pins
 * down: a 40-byte header, then 14 bytes for each vertex. Scripted answers have to be set before
 * the call that uses them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <random>

#include "tests/support/choosers_fake.h"
#include "tests/support/failing_calls.h"
#include "tests/support/fakes.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/weights_models.h"
#include "weights/wif.h"
#include "weights/wif_format.h"

namespace kav {
namespace {

using test::CreatureModel;
using test::ScratchFolder;

// Turns pairs of hex digits into bytes. Blanks may stand between pairs but not inside one, and a
// single digit left at the end is dropped because the loop needs two characters. "0100" gives the
// bytes 01 00, which the format reads as the little-endian number 1.
std::string Hex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size();) {
    if (hex[i] == ' ') {
      ++i;
      continue;
    }
    out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    i += 2;
  }
  return out;
}

// Returns a copy of the bones in vertex order, so a result can be compared with a plain vector.
// Mesh 1 is the skin that these tests save and load.
std::vector<int16_t> SkinBones(const Model& model, int32_t mesh = 1) {
  return model.Meshes[mesh].VertexBones.Raw();
}

struct WifFixture : ::testing::Test {
  ScratchFolder folder;
  // The expected values below rest on this model: four bones, and a mesh 1 named "Raptor" with six
  // vertices on bones 1, 1, 2, 0, 4, 2. A test that expects "no change" compares with exactly that
  // list.
  Model model = CreatureModel();
  test::ScriptedUi ui;
  test::RecordingReporter report;
  test::ScriptedChoosers choosers;

  // Replaces the scripted choice with the one mode given and runs the load in a ModelEdit of its
  // own, which ends on return. Tests that look at the edit afterwards, or that script the choice
  // themselves, call the loading functions directly.
  bool Load(const std::string& path, WeightsMode mode, int32_t mesh = 1) {
    choosers.WeightsAnswers = {mode};
    ModelEdit edit(model, "Load Weights");
    return LoadWeights(edit, path, mesh, ui, report, choosers);
  }
  // The skin's weights file with the bones given, written from a copy of the model.
  std::string SavedWith(std::initializer_list<int16_t> bones, const std::string& name = "w.wif") {
    // Only the copy gets the new bones. The fixture's model keeps its own, so a later load has a
    // visible effect to check.
    Model copy = model;
    copy.Meshes[1].VertexBones.Raw().assign(bones);
    return folder.Write(name, WifBytes(copy, 1));
  }
};

// Pins the layout. At offset 0 stands the identifier, at 4, 6 and 8 the version numbers, at 10 the
// bone count, at 12 the name padded with blanks to 24 bytes, at 36 the vertex count. Each record
// is three floats and a 16-bit bone, all little-endian: -2.5 is C0200000 and so stands as
// 000020C0. Bone -1 is written unchanged as FFFF, although loading skips negative bones.
TEST_F(WifFixture, SavesHeaderAndRecordsByteForByte) {
  Mesh& mesh = model.Meshes[1];
  mesh.Vertices.Raw() = {Vec3{1.0f, -2.5f, 0.0f}, Vec3{0.5f, 0.0f, 100.0f}};
  mesh.VertexBones.Raw() = {3, -1};
  std::string path = folder.File("raptor.wif");
  ASSERT_TRUE(SaveWeights(path, model, 1, ui));
  EXPECT_EQ(ScratchFolder::Read(path), Hex("4B56524E 0000 0200 0700 0400"
                                           "526170746F72 202020202020202020202020202020202020"
                                           "02000000"
                                           "0000803F 000020C0 00000000 0300"
                                           "0000003F 00000000 0000C842 FFFF"));
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text, "File saved.");
  EXPECT_EQ(ui.Messages[0].Icon, MsgIcon::Information);
}

// The name field takes 24 bytes, so the 26 letters lose Y and Z. The old file has 1000 bytes and
// the new one 40 + 14 * 6 = 124, so the size check fails if any of the old tail stays behind.
TEST_F(WifFixture, SavingCutsALongNameAndReplacesALongerFile) {
  model.Meshes[1].Name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string path = folder.Write("w.wif", std::string(1000, 'x'));
  ASSERT_TRUE(SaveWeights(path, model, 1, ui));
  std::string bytes = ScratchFolder::Read(path);
  ASSERT_EQ(bytes.size(), 40u + 14u * 6u);
  EXPECT_EQ(bytes.substr(12, 24), "ABCDEFGHIJKLMNOPQRSTUVWX");

  // The stored name no longer matches: the question comes, and Yes loads.
  model.Meshes[1].VertexBones.Raw().assign(6, 0);
  ui.Answers = {MsgAnswer::Yes};
  EXPECT_TRUE(Load(path, WeightsMode::ByIndex));
  EXPECT_EQ(ui.Messages.back().Text,
            "Name of current mesh does not match weight information file.\nWould you like to "
            "continue?");
  EXPECT_EQ(SkinBones(model), (std::vector<int16_t>{1, 1, 2, 0, 4, 2}));
}

// An invalid mesh number gives false without a message, while a failure of the file system also
// shows a critical one. Searching with rfind from position 0 can match only at the start, so these
// checks compare the beginning of the text and leave the system's reason open.
TEST_F(WifFixture, SaveReportsFailuresAndIgnoresAnInvalidMesh) {
  EXPECT_FALSE(SaveWeights(folder.File("w.wif"), model, 9, ui));
  EXPECT_TRUE(ui.Messages.empty());
  EXPECT_FALSE(SaveWeights(folder.File("missing/w.wif"), model, 1, ui));
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text.rfind("Runtime error in SaveWeights\n", 0), 0u);
  EXPECT_EQ(ui.Messages[0].Icon, MsgIcon::Critical);

  // A file that cannot be replaced (here a folder in its place) stays, and no half-written
  // file is left beside it.
  std::filesystem::create_directories(folder.File("taken.wif/inside"));
  EXPECT_FALSE(SaveWeights(folder.File("taken.wif"), model, 1, ui));
  EXPECT_EQ(ui.Messages.back().Text.rfind("Runtime error in SaveWeights\n", 0), 0u);
  EXPECT_TRUE(std::filesystem::exists(folder.File("taken.wif/inside")));
  // Counts the entries of the folder: only "taken.wif" may be there, so a leftover temporary file
  // would make it two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

// Each system call of a save over an existing weights file fails in turn: the file is then the
// previous or the new whole file (new only once the rename was made), nothing is left beside
// it, and the failure is shown in the system's words; never "File saved.".
TEST_F(WifFixture, EachFailingSystemCallOfASaveKeepsAWholeFile) {
  const std::string path = folder.File("w.wif");
  // Round k lets the k-th system call fail. The loop has no fixed end: it stops at the first k
  // beyond the number of calls a save makes, where nothing fails and the save must succeed. The
  // old content is written anew each round because a failure after the rename leaves the new file
  // in place.
  for (int k = 1;; ++k) {
    folder.Write("w.wif", "previous");
    test::FailingCalls calls(k);
    ui.Messages.clear();
    bool saved = SaveWeights(path, model, 1, ui, calls);
    if (calls.Failed.empty()) {
      EXPECT_TRUE(saved);
      EXPECT_EQ(ScratchFolder::Read(path), WifBytes(model, 1));
      break;
    }
    SCOPED_TRACE("call " + std::to_string(k) + " (" + calls.Failed + ") failed");
    EXPECT_FALSE(saved);
    EXPECT_EQ(ScratchFolder::Read(path),
              calls.RenamedOnto.empty() ? "previous" : WifBytes(model, 1));
    EXPECT_EQ(test::FolderNames(folder.Path()), std::vector<std::string>{"w.wif"});
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text.rfind("Runtime error in SaveWeights\n", 0), 0u);
    EXPECT_NE(ui.Messages[0].Text.find(calls.FailedText()), std::string::npos);
  }
}

// Each case patches one header field of a valid file, so exactly one check can object. No answer
// is scripted, and the load must end there: one message, no mode choice, no changed bone.
TEST_F(WifFixture, EachHeaderCheckRefusesOrAsksAndNoStopsWithoutChange) {
  struct Case {
    const char* What;
    size_t Offset;
    std::string Bytes;
    std::string Message;
  };
  const std::string bones =
      "Number of bones in the weight information file do not match loaded number of bones.\n"
      "Would you like to continue?";
  const std::string version =
      "File version is not compatible with this version of Kavernis.\r\nChoosing \"Yes\" may "
      "cause Kavernis to become unstable.\r\n\r\nWould you like to try anyway?";
  // The model has 4 bones and the skin 6 vertices, so 5 and 7 are mismatches. The bytes 04 FF form
  // FF04, which is -252 as a signed 16-bit number; a comparison of the low byte alone would take
  // it for 4.
  const Case cases[] = {
      {"identifier in other case", 0, "kvrn", "File is not an weight information file."},
      {"other major version", 4, Hex("0100"), version},
      {"other minor version", 6, Hex("0300"), version},
      {"other revision", 8, Hex("0800"), version},
      {"other bone count", 10, Hex("0500"), bones},
      {"bone count read sign-extended", 10, Hex("04FF"), bones},
      {"other vertex count", 36, Hex("07000000"),
       "Number of vertices of current mesh does not match weight information file.\nWould you "
       "like to continue?"},
  };
  Model source = CreatureModel();
  // Every record names bone 4, which the model has, so a load that went on by mistake would show
  // in the bones compared below.
  source.Meshes[1].VertexBones.Raw().assign(6, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::string bytes = WifBytes(source, 1);
    bytes.replace(c.Offset, c.Bytes.size(), c.Bytes);
    std::string path = folder.Write("w.wif", bytes);
    ui.Messages.clear();
    choosers.WeightsShown = 0;
    EXPECT_FALSE(Load(path, WeightsMode::ByIndex));
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, c.Message);
    EXPECT_EQ(ui.Messages[0].Icon, MsgIcon::Exclamation);
    EXPECT_EQ(choosers.WeightsShown, 0);
    EXPECT_EQ(SkinBones(model), (std::vector<int16_t>{1, 1, 2, 0, 4, 2}));
  }
}

TEST_F(WifFixture, QuestionsComeInOrderAndYesToAllReachesTheChoice) {
  std::string bytes = SavedWith({4, 4, 4, 4, 4, 4});
  // Up to here the variable holds the path that SavedWith returned; from here on it holds the
  // content of that file.
  bytes = ScratchFolder::Read(bytes);
  bytes.replace(4, 2, Hex("0100"));   // major version
  bytes.replace(10, 2, Hex("0900"));  // bone count
  bytes.replace(12, 6, "Lizard");     // mesh name
  std::string path = folder.Write("w.wif", bytes);
  // Three fields differ, so three answers are needed. The vertex count still matches and raises no
  // question. "Lizard" is as long as "Raptor", which leaves the blanks after the name in place.
  ui.Answers = {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::Yes};
  choosers.WeightsAnswers = {WeightsMode::Cancel};
  ModelEdit edit(model, "Load Weights");
  EXPECT_FALSE(LoadWeights(edit, path, 1, ui, report, choosers));
  ASSERT_EQ(ui.Messages.size(), 3u);
  EXPECT_EQ(ui.Messages[0].Text.rfind("File version", 0), 0u);
  EXPECT_EQ(ui.Messages[1].Text.rfind("Number of bones", 0), 0u);
  EXPECT_EQ(ui.Messages[2].Text.rfind("Name of current mesh", 0), 0u);
  EXPECT_EQ(choosers.WeightsShown, 1);
  EXPECT_EQ(SkinBones(model), (std::vector<int16_t>{1, 1, 2, 0, 4, 2}));  // cancelled choice
}

// Bones 9 and 5 lie above the model's 4, so vertices 2 and 6 keep bones 1 and 2 and are logged.
// Bone -3 is skipped without a log line and vertex 3 keeps bone 2. Bone 0 is a valid value and is
// stored. The report is shown once for both lines.
TEST_F(WifFixture, ByIndexSkipsBonesTheModelLacksAndLogsThem) {
  std::string path = SavedWith({2, 9, -3, 0, 4, 5});
  EXPECT_TRUE(Load(path, WeightsMode::ByIndex));
  EXPECT_EQ(SkinBones(model), (std::vector<int16_t>{2, 1, 2, 0, 4, 2}));
  EXPECT_EQ(report.Lines,
            (std::vector<std::string>{"Cannot assign vertex 2 to bone 9, bone does not exist.",
                                      "Cannot assign vertex 6 to bone 5, bone does not exist."}));
  EXPECT_EQ(report.ShowCount, 1);
}

TEST_F(WifFixture, RoundTripOnAReorderedMeshByIndexAndByPosition) {
  std::string path = folder.File("w.wif");
  ASSERT_TRUE(SaveWeights(path, model, 1, ui));
  // Both loads change the model, so each round starts again from this copy. Reversing the current
  // mesh a second time would bring back the saved order and hide the difference between the modes.
  const Model original = model;
  auto reordered = [&] {
    Mesh& mesh = model.Meshes[1];
    mesh = original.Meshes[1];
    std::reverse(mesh.Vertices.begin(), mesh.Vertices.end());
    mesh.VertexBones.Raw().assign(6, 0);
  };
  reordered();
  EXPECT_TRUE(Load(path, WeightsMode::ByPosition));
  // By position the bones follow their vertices, so 1, 1, 2, 0, 4, 2 comes back reversed. By
  // index, below, they land in file order whatever the vertices are.
  EXPECT_EQ(SkinBones(model), (std::vector<int16_t>{2, 4, 0, 2, 1, 1}));
  reordered();
  EXPECT_TRUE(Load(path, WeightsMode::ByIndex));
  EXPECT_EQ(SkinBones(model), (std::vector<int16_t>{1, 1, 2, 0, 4, 2}));
  EXPECT_TRUE(report.Lines.empty());
  EXPECT_EQ(report.ShowCount, 0);
}

TEST_F(WifFixture, ByPositionSetsEveryMatchLastRecordWinsAndNeverStoresBadBones) {
  // Vertices 1 and 2 share a place; vertex 3 lies just inside the match distance of it,
  // vertex 4 just outside.
  Model source = model;
  Mesh& from = source.Meshes[1];
  from.Vertices.Raw() = {Vec3{0, 0, 0}, Vec3{0, 0, 0}, Vec3{7, 7, 7},
                         Vec3{0, 0, 0}, Vec3{0, 0, 0}, Vec3{9, 9, 9}};
  // Record 2 overwrites what record 1 set, so model vertices 1 to 3 end with bone 2. Record 3
  // gives bone 3 to model vertex 5. Record 6 matches no vertex, and model vertices 4 and 6 keep
  // their bones 0 and 2.
  from.VertexBones.Raw() = {1, 2, 3, 7, -2, 4};
  std::string path = folder.Write("w.wif", WifBytes(source, 1));

  Mesh& to = model.Meshes[1];
  to.Vertices.Raw() = {Vec3{0, 0, 0},       Vec3{0, 0, 0}, Vec3{0.0019f, -0.0019f, 0.0019f},
                       Vec3{0.0021f, 0, 0}, Vec3{7, 7, 7}, Vec3{5, 5, 5}};
  EXPECT_TRUE(Load(path, WeightsMode::ByPosition));
  // Records 4 and 5 (bones 7 and -2) would match vertices 1 to 3 last, but are not stored.
  EXPECT_EQ(SkinBones(model), (std::vector<int16_t>{2, 2, 2, 0, 3, 2}));
  // The number in the message is that of the record, not of a matched vertex: model vertex 4
  // matches nothing here. Record 4 reaches three vertices but is logged once, and the negative
  // bone of record 5 is not logged.
  EXPECT_EQ(report.Lines,
            (std::vector<std::string>{"Cannot assign vertex 4 to bone 7, bone does not exist."}));
  EXPECT_EQ(report.ShowCount, 1);
}

TEST_F(WifFixture, AShortFileIsReadToItsLastWholeRecordOnly) {
  std::string bytes = ScratchFolder::Read(SavedWith({4, 4, 4, 4, 4, 4}));
  // The header still promises 6 records, but the 13 bytes at the end are one short of a third.
  // Loading counts as successful, with a log line for what is lacking.
  bytes.resize(40 + 2 * 14 + 13);  // two records and most of a third
  std::string path = folder.Write("w.wif", bytes);
  for (WeightsMode mode : {WeightsMode::ByIndex, WeightsMode::ByPosition}) {
    // The first mode has already changed the model, so the second needs a fresh one to prove
    // anything.
    model = CreatureModel();
    report.Lines.clear();
    EXPECT_TRUE(Load(path, mode));
    EXPECT_EQ(SkinBones(model), (std::vector<int16_t>{4, 4, 2, 0, 4, 2}));
    EXPECT_EQ(report.Lines, (std::vector<std::string>{"The weights file ends after 2 of 6 "
                                                      "records; the other vertices keep their "
                                                      "bones."}));
  }
}

TEST_F(WifFixture, AFileCutInsideItsHeaderIsRefusedOrReported) {
  std::string full = WifBytes(model, 1);
  // With 3 bytes the identifier cannot be complete, so the file counts as a foreign one. With 39
  // the identifier is right but the header lacks its last byte, which is reported as a read error
  // instead.
  ASSERT_FALSE(Load(folder.Write("a.wif", full.substr(0, 3)), WeightsMode::ByIndex));
  EXPECT_EQ(ui.Messages.back().Text, "File is not an weight information file.");
  ASSERT_FALSE(Load(folder.Write("b.wif", full.substr(0, 39)), WeightsMode::ByIndex));
  EXPECT_EQ(ui.Messages.back().Text.rfind("Runtime error in LoadWeights\n", 0), 0u);
  EXPECT_EQ(ui.Messages.back().Icon, MsgIcon::Critical);
  // A pipe is refused without waiting for a writer (the test's time limit catches a wait).
  ASSERT_EQ(::mkfifo(folder.File("pipe.wif").c_str(), 0600), 0);
  for (const char* unreadable : {"none.wif", "", "pipe.wif"}) {
    ASSERT_FALSE(Load(folder.File(unreadable), WeightsMode::ByIndex));  // "" is the folder
    EXPECT_EQ(ui.Messages.back().Text.rfind("Runtime error in LoadWeights\n", 0), 0u);
  }
  // The pipe comes last in the list, so the latest message is the one about it.
  EXPECT_NE(ui.Messages.back().Text.find("pipe.wif\": not an ordinary file"), std::string::npos);
  EXPECT_EQ(SkinBones(model), (std::vector<int16_t>{1, 1, 2, 0, 4, 2}));
}

// Feeds damaged files to both modes and checks only the outcome that must hold for any input:
// bones from 0 to the bone count. Whether a load succeeds is left open. The fixed seed makes a
// failing round repeatable, and the model is carried from round to round.
TEST_F(WifFixture, AnyBytesGiveOnlyBonesOfTheModel) {
  std::mt19937 random(7);
  const std::string valid = WifBytes(model, 1);
  for (int round = 0; round < 1500; ++round) {
    // The length drawn may exceed the file by up to 19; substr then returns the whole file, so
    // uncut files occur too.
    std::string bytes = valid.substr(0, random() % (valid.size() + 20));
    for (char& c : bytes)
      if (random() % 4 == 0) c = static_cast<char>(random());
    // Restores the identifier in about half the rounds, since a damaged one ends the load before
    // the later fields are read.
    if (random() % 2) bytes.replace(0, std::min<size_t>(4, bytes.size()), "KVRN");
    std::string path = folder.Write("r.wif", bytes);
    // Four answers cover the version, bone count, name and vertex count questions. Assigning them
    // also discards what the previous round left unused.
    ui.Answers.assign(4, MsgAnswer::Yes);
    Load(path, random() % 2 ? WeightsMode::ByIndex : WeightsMode::ByPosition);
    for (int16_t b : SkinBones(model)) ASSERT_TRUE(b >= 0 && b <= model.BoneCount()) << round;
  }
}

TEST_F(WifFixture, LoadButtonAsksAgainForAMissingFile) {
  std::string path = SavedWith({4, 4, 4, 4, 4, 4});
  ui.Files = {folder.File("missing.wif"), path};
  choosers.WeightsAnswers = {WeightsMode::ByIndex};
  std::string dialogPath = "/start";
  ModelEdit edit(model, "Load Weights");
  LoadWeightsButton(edit, 1, dialogPath, ui, report, choosers);
  EXPECT_EQ(ui.Prompts, (std::vector<std::string>{"Load Weights", "Load Weights"}));
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text, "File does not exist.");
  EXPECT_EQ(dialogPath, path);
  EXPECT_EQ(SkinBones(model), (std::vector<int16_t>(6, 4)));
  // Six vertices now have bone 4, but vertex 5 had it before, so only five count as changed.
  EXPECT_EQ(edit.VertexChanges().size(), 5u);

  // Cancel changes nothing, not even the dialog path.
  LoadWeightsButton(edit, 1, dialogPath, ui, report, choosers);
  EXPECT_EQ(dialogPath, path);
}

// The save dialog accepts no read-only file: the refusal of read-only models, then the dialog
// again; the file stays as it was. A name without extension gets ".wif".
TEST_F(WifFixture, SaveRefusesAReadOnlyFileAndTheButtonAsksAgain) {
  const std::string locked = folder.Write("locked.wif", "previous");
  ::chmod(locked.c_str(), 0444);
  // SaveWeights itself has to refuse. Replacing a file by a rename needs rights to the folder, not
  // to the file, so the system would not stop it.
  EXPECT_FALSE(SaveWeights(locked, model, 1, ui));
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text, "Can't overwrite file.\nFile is marked read only.");
  EXPECT_EQ(ui.Messages[0].Icon, MsgIcon::Exclamation);

  ui.Messages.clear();
  std::string dialogPath;
  ui.Files = {locked, folder.File("s")};
  SaveWeightsButton(model, 1, dialogPath, ui);
  EXPECT_EQ(ui.Prompts, (std::vector<std::string>{"Save Weights", "Save Weights"}));
  ASSERT_EQ(ui.Messages.size(), 2u);
  EXPECT_EQ(ui.Messages[0].Text, "Can't overwrite file.\nFile is marked read only.");
  EXPECT_EQ(ui.Messages[1].Text, "File saved.");
  EXPECT_EQ(ScratchFolder::Read(locked), "previous");
  // The remembered path is that of the file really written, with the added extension, and not that
  // of the refused one.
  EXPECT_EQ(dialogPath, folder.File("s.wif"));
  EXPECT_EQ(ScratchFolder::Read(folder.File("s.wif")), WifBytes(model, 1));
}

TEST_F(WifFixture, SaveButtonFollowsTheChosenFile) {
  std::string dialogPath = "/start";
  // No file is scripted yet, which stands for a cancelled dialog; the remembered path must stay as
  // it was.
  SaveWeightsButton(model, 1, dialogPath, ui);  // cancelled
  EXPECT_EQ(dialogPath, "/start");
  ui.Files = {folder.File("s.wif")};
  SaveWeightsButton(model, 1, dialogPath, ui);
  EXPECT_EQ(dialogPath, folder.File("s.wif"));
  EXPECT_EQ(ScratchFolder::Read(folder.File("s.wif")), WifBytes(model, 1));
}

}  // namespace
}  // namespace kav
