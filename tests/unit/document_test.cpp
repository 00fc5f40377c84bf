#include "editor/document.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>

#include "model/vhm_reader.h"
#include "platform/files.h"
#include "platform/save_dialog.h"
#include "tests/support/choosers_fake.h"
#include "tests/support/failing_calls.h"
#include "tests/support/fakes.h"

namespace kav {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const std::string& path) {
  std::string text, error;
  EXPECT_TRUE(ReadWholeFile(path, text, error)) << error;
  return text;
}

void Spit(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

class TempFolder {
 public:
  TempFolder() {
    char name[] = "/tmp/kav_doc_XXXXXX";
    path_ = ::mkdtemp(name);
  }
  ~TempFolder() { fs::remove_all(path_); }
  std::string operator/(const std::string& file) const { return path_ + "/" + file; }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(path_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};

// Records what the document told its front, as the window shows it: the caption and the File
// menu entries follow the document state at every change.
class FakeFront : public DocumentListener {
 public:
  explicit FakeFront(const DocumentState& state) : state_(state) {}
  std::string Caption = "unset";
  bool SaveEntries = false, RevertEntry = false;
  int Loads = 0, Opens = 0, Discards = 0, Closes = 0, Refreshes = 0, Saves = 0, NewDialogs = 0;

  void ModelChanged(const ModelChange&) override {}
  void DocumentChanged(DocumentEvent event) override {
    if (event == DocumentEvent::Discarding) {
      ++Discards;
      return;
    }
    if (event == DocumentEvent::Opened || event == DocumentEvent::NotOpened) ++Loads;
    if (event == DocumentEvent::Opened) ++Opens;
    if (event == DocumentEvent::Closed) ++Closes;
    if (event == DocumentEvent::Saved) ++Saves;
    if (event != DocumentEvent::Saved) ++Refreshes;
    Caption = state_.FileName;
    SaveEntries = state_.FileOpen;
    RevertEntry = state_.FileOpen && state_.FromFile;
  }

 private:
  const DocumentState& state_;
};

// Disk files whose steps can be made to fail one by one.
class FailingFiles : public DiskFiles {
 public:
  std::string FailCopyTo;  // fail the copy whose target is this path
  std::string FailDelete;  // fail deleting this path
  bool FailWrite = false;
  std::vector<std::string> Steps;

  bool Copy(const std::string& from, const std::string& to, std::string& why) override {
    Steps.push_back("copy " + fs::path(from).filename().string() + " " +
                    fs::path(to).filename().string());
    if (to == FailCopyTo) {
      why = "copy refused";
      return false;
    }
    return DiskFiles::Copy(from, to, why);
  }
  bool Delete(const std::string& path, std::string& why) override {
    Steps.push_back("delete " + fs::path(path).filename().string());
    if (path == FailDelete) {
      why = "delete refused";
      return false;
    }
    return DiskFiles::Delete(path, why);
  }
  bool Write(const Model& model, const std::string& path, Ui& ui) override {
    Steps.push_back("write " + fs::path(path).filename().string());
    if (FailWrite) {  // as the writer fails: the file as it was, and its own message
      ui.MessageBox("Runtime error in WriteVHM\nno space", MsgIcon::Critical, MsgButtons::Ok);
      return false;
    }
    return DiskFiles::Write(model, path, ui);
  }
};

struct Session {
  test::ScriptedUi ui;
  test::RecordingReporter report;
  test::ScriptedChoosers choosers;
  FailingFiles files;
  Document doc{{ui, report, choosers, files, nullptr, [this] { ++host.NewDialogs; }}};
  Model& model = doc.TheModel();
  DocumentState& state = doc.State();
  FakeFront host{state};
  Session() { doc.SetListener(&host); }
  // A change of the user's, as one command.
  void Change() {
    doc.Commands().Run("Change", [](ModelEdit& edit) {
      edit.ChangeMesh(1)->Name += " changed";
      return true;
    });
  }
};

const std::string kExampleModel = KAV_FIXTURES "/worked_example.vhm";

TEST(DocumentCommands, OpenSetsTheStateOfAModelFromAFile) {
  Session s;
  s.doc.OpenFile(kExampleModel);
  EXPECT_TRUE(s.state.FileOpen);
  EXPECT_EQ(s.state.FileName, kExampleModel);
  EXPECT_EQ(s.state.DialogPath, kExampleModel);
  EXPECT_EQ(s.host.Caption, kExampleModel);
  EXPECT_TRUE(s.host.SaveEntries);
  EXPECT_TRUE(s.host.RevertEntry);
  EXPECT_EQ(s.model.MeshCount(), 1);
}

// The question comes only when the model holds unsaved changes; without them every closing
// command goes ahead at once (no answer is given then, so an asked question would say Cancel).
TEST(DocumentCommands, DiscardQuestionAnswersDecideEveryClosingCommand) {
  struct Case {
    const char* command;
    bool changed;
    MsgAnswer answer;
    bool closes;
  };
  const Case cases[] = {
      {"close", true, MsgAnswer::Yes, true},     {"close", true, MsgAnswer::No, false},
      {"close", true, MsgAnswer::Cancel, false}, {"new", true, MsgAnswer::Yes, true},
      {"new", true, MsgAnswer::No, false},       {"revert", true, MsgAnswer::Cancel, false},
      {"drop", true, MsgAnswer::No, false},      {"quit", true, MsgAnswer::Cancel, false},
      {"quit", true, MsgAnswer::Yes, true},      {"close", false, MsgAnswer::Cancel, true},
      {"new", false, MsgAnswer::Cancel, true},   {"revert", false, MsgAnswer::Cancel, true},
      {"drop", false, MsgAnswer::Cancel, true},  {"quit", false, MsgAnswer::Cancel, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + (c.changed ? " changed" : " unchanged") + " answered " +
                 std::to_string(int(c.answer)));
    Session s;
    s.doc.OpenFile(kExampleModel);
    if (c.changed) s.Change();
    s.ui.Messages.clear();
    if (c.changed) s.ui.Answers = {c.answer};
    std::string cmd = c.command;
    bool allowed = true;
    if (cmd == "close") s.doc.CommandClose();
    if (cmd == "new") s.doc.CommandNew();
    if (cmd == "revert") s.doc.CommandRevert();
    if (cmd == "drop") s.doc.DropFile(kExampleModel);
    if (cmd == "quit") allowed = s.doc.ConfirmQuit();
    if (c.changed) {
      ASSERT_EQ(s.ui.Messages.size(), 1u);
      EXPECT_EQ(s.ui.Messages[0].Text, "Any changes to open files will be lost.\nContinue?");
      EXPECT_EQ(s.ui.Messages[0].Icon, MsgIcon::Exclamation);
      EXPECT_EQ(s.ui.Messages[0].Buttons, MsgButtons::YesNoCancelDefaultNo);
    } else {
      EXPECT_TRUE(s.ui.Messages.empty()) << s.ui.Messages[0].Text;
    }
    if (cmd == "quit") {
      EXPECT_EQ(allowed, c.closes);
      continue;
    }
    if (cmd == "revert" || cmd == "drop") {
      // Closed and opened again from the file.
      EXPECT_EQ(s.host.Loads, c.closes ? 2 : 1);
      EXPECT_EQ(s.state.FileName, kExampleModel);
      EXPECT_EQ(s.model.MeshCount(), 1);
      EXPECT_EQ(s.doc.HasUnsavedChanges(), !c.closes);
      continue;
    }
    if (c.closes) {
      EXPECT_FALSE(s.state.FileOpen);
      EXPECT_EQ(s.state.FileName, "");
      EXPECT_EQ(s.host.Caption, "");
      EXPECT_FALSE(s.host.SaveEntries);
      EXPECT_EQ(s.model.MeshCount(), 0);
      EXPECT_EQ(s.host.NewDialogs, cmd == "new" ? 1 : 0);
    } else {
      EXPECT_TRUE(s.state.FileOpen);
      EXPECT_EQ(s.state.FileName, kExampleModel);
      EXPECT_EQ(s.host.Caption, kExampleModel);
      EXPECT_TRUE(s.host.SaveEntries);
      EXPECT_EQ(s.model.MeshCount(), 1);
      EXPECT_EQ(s.host.NewDialogs, 0);
      EXPECT_EQ(s.host.Loads, 1);
    }
  }
}

TEST(DocumentCommands, WithoutAModelNothingAsks) {
  Session s;
  s.doc.CommandNew();
  EXPECT_EQ(s.host.NewDialogs, 1);
  EXPECT_TRUE(s.doc.ConfirmQuit());
  s.ui.Files = {kExampleModel};
  s.doc.CommandOpen();
  EXPECT_TRUE(s.state.FileOpen);
  EXPECT_TRUE(s.ui.Messages.empty());
}

TEST(DocumentCommands, CloseEmptiesTheLogAndTheEditingState) {
  Session s;
  s.doc.OpenFile(kExampleModel);
  s.report.LogLine("a warning");
  s.Change();
  s.ui.Answers = {MsgAnswer::Yes};
  EXPECT_TRUE(s.doc.CloseFile());
  EXPECT_FALSE(s.report.LogPending());
  EXPECT_EQ(s.host.Closes, 1);
  EXPECT_EQ(s.model.MeshCount(), 0);
  EXPECT_EQ(s.doc.Edit().ActiveBone, 0);
  EXPECT_FALSE(s.doc.Commands().History().CanUndo()) << "the closed model's steps went with it";
  EXPECT_GE(s.host.Refreshes, 2);  // once after the load, once after the close
}

TEST(DocumentCommands, RevertReloadsTheFileFromDisk) {
  Session s;
  s.doc.OpenFile(kExampleModel);
  s.model.Meshes[1].VertexBones[1] = 0;
  s.model.Meshes[1].Name = "changed";
  s.Change();
  s.ui.Answers = {MsgAnswer::Yes};
  s.doc.CommandRevert();
  EXPECT_EQ(s.host.Loads, 2);
  EXPECT_EQ(s.model.MeshCount(), 1);
  EXPECT_EQ(s.model.Meshes[1].Name, "Raptor");
  EXPECT_EQ(s.state.FileName, kExampleModel);
}

TEST(DocumentCommands, OpenDialogAsksAgainForAMissingFileAndCancelSetsReady) {
  Session s;
  s.ui.Files = {std::string("/nonexistent/x.vhm"), std::nullopt};
  s.doc.CommandOpen();
  ASSERT_EQ(s.ui.Prompts.size(), 2u);
  EXPECT_EQ(s.ui.Prompts[0], "Open File");
  ASSERT_EQ(s.ui.Messages.size(), 1u);
  EXPECT_EQ(s.ui.Messages[0].Text, "File does not exist.");
  EXPECT_EQ(s.state.DialogPath, "/nonexistent/x.vhm");
  EXPECT_FALSE(s.state.FileOpen);
  ASSERT_FALSE(s.report.Statuses.empty());
  EXPECT_EQ(s.report.Statuses.back(), "toolhelp=Ready...");
}

TEST(DocumentCommands, OpenFileReportsAMissingFile) {
  Session s;
  s.doc.OpenFile("/nonexistent/raptor.vhm");
  ASSERT_EQ(s.ui.Messages.size(), 1u);
  EXPECT_EQ(s.ui.Messages[0].Text, "Cannot find file \"/nonexistent/raptor.vhm\".");
  EXPECT_EQ(s.host.Loads, 0);
}

// A pipe or a folder is there, but is no file to read: it is named for what it is, and nothing
// waits for a writer.
TEST(DocumentCommands, OpenFileNamesWhatIsThereButIsNoFile) {
  TempFolder dir;
  const std::string fifo = dir / "pipe.vhm", folder = dir / "folder.vhm";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(folder);
  for (const std::string& path : {fifo, folder}) {
    Session s;
    s.doc.OpenFile(path);
    ASSERT_EQ(s.ui.Messages.size(), 1u) << path;
    EXPECT_EQ(s.ui.Messages[0].Text, "Cannot read file \"" + path + "\": not an ordinary file.");
    EXPECT_EQ(s.host.Loads, 0);
    EXPECT_FALSE(s.state.FileOpen);
  }
}

TEST(DocumentCommands, DropOpensOnlyExistingModelFilesWhateverTheCase) {
  TempFolder dir;
  std::string upper = dir / "RAPTOR.VHM", text = dir / "raptor.txt";
  Spit(upper, Slurp(kExampleModel));
  Spit(text, Slurp(kExampleModel));
  Session s;
  s.doc.DropFile(text);
  s.doc.DropFile(dir / "missing.vhm");
  EXPECT_EQ(s.host.Loads, 0);
  EXPECT_TRUE(s.ui.Messages.empty());
  s.doc.DropFile(upper);
  EXPECT_EQ(s.state.FileName, upper);
}

TEST(DocumentCommands, AFailedLoadLeavesNoDocumentAndTheNextOpenStartsClean) {
  TempFolder dir;
  std::string bad = dir / "bad.vhm";
  // A whole model followed by a block that cannot be read.
  Spit(bad, Slurp(kExampleModel) +
                "skin \"Broken\"\r\n{\r\n f = (1,2,99999),(1,1,1),(1,1,1),1\r\n}\r\n");
  Session s;
  s.doc.OpenFile(bad);
  ASSERT_FALSE(s.state.FileOpen) << "the fixture should fail to load";
  EXPECT_EQ(s.state.FileName, "");
  EXPECT_FALSE(s.host.SaveEntries);
  ASSERT_FALSE(s.ui.Messages.empty());
  EXPECT_EQ(s.ui.Messages.back().Icon, MsgIcon::Critical);
  EXPECT_NE(s.ui.Messages.back().Text.find("Please restart Kavernis before"), std::string::npos);
  s.doc.OpenFile(kExampleModel);
  EXPECT_TRUE(s.state.FileOpen);
  EXPECT_EQ(s.model.MeshCount(), 1) << "records of the failed load must not stay in front";
}

// Files that hold no model block at all: a weights file, a plain text, random bytes, nothing.
// The loader says so, and no document stays open whose Save would put an empty model there.
TEST(DocumentCommands, AFileWithoutModelBlocksLeavesNoDocument) {
  TempFolder dir;
  const std::pair<const char*, std::string> files[] = {
      {"raptor.wif", std::string("\x03\x00\x00\x00\x00\x00\x80\x3f\x01\x00", 10)},
      {"notes.vhm", "These are notes.\r\nNot a model.\r\n"},
      {"noise.vhm", std::string("\x9a\xff\x00\x13\x7b\x22\x0d", 7)},
      {"empty.vhm", ""},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    const std::string path = dir / name;
    Spit(path, bytes);
    Session s;
    s.doc.OpenFile(path);
    ASSERT_FALSE(s.ui.Messages.empty());
    EXPECT_EQ(s.ui.Messages.back().Text, "The file holds no model blocks.");
    EXPECT_EQ(s.ui.Messages.size(), 1u) << "no program-error message after it";
    EXPECT_FALSE(s.state.FileOpen);
    EXPECT_EQ(s.state.FileName, "");
    EXPECT_FALSE(s.host.SaveEntries);
    EXPECT_FALSE(s.host.RevertEntry);
    EXPECT_EQ(s.host.Opens, 0);
    EXPECT_EQ(Slurp(path), bytes);
    s.doc.OpenFile(kExampleModel);
    EXPECT_TRUE(s.state.FileOpen);
    EXPECT_EQ(s.model.MeshCount(), 1);
  }
}

// A file that ends inside a block opens with what is there; Save over that file asks first,
// since it would drop the rest, and No writes nothing. Once the model is written whole (Save
// answered Yes, or Save As to another file) nothing asks any more.
TEST(DocumentCommands, SaveOverAFileThatWasNotReadWholeAsksFirst) {
  TempFolder dir;
  const std::string whole = Slurp(kExampleModel);
  const std::string cut = dir / "cut.vhm", text = whole.substr(0, whole.find(" scale = 1"));
  Spit(cut, text);
  const std::string question =
      "The file \"cut.vhm\" was not read whole: saving writes only the part that was read over "
      "it.\nSave anyway?";
  Session s;
  s.doc.OpenFile(cut);
  ASSERT_TRUE(s.state.FileOpen);
  EXPECT_FALSE(s.state.ReadWhole);
  EXPECT_FALSE(s.doc.HasUnsavedChanges()) << "a file read in part is not changed by the user";
  s.ui.Messages.clear();

  for (MsgAnswer keep : {MsgAnswer::No, MsgAnswer::Cancel}) {
    s.ui.Answers = {keep};
    s.doc.CommandSave();
  }
  ASSERT_EQ(s.ui.Messages.size(), 2u);
  EXPECT_EQ(s.ui.Messages[0].Text, question);
  EXPECT_EQ(s.ui.Messages[0].Icon, MsgIcon::Exclamation);
  EXPECT_EQ(s.ui.Messages[0].Buttons, MsgButtons::YesNoDefaultNo);
  EXPECT_TRUE(s.files.Steps.empty());
  EXPECT_EQ(Slurp(cut), text);
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"cut.vhm"});
  EXPECT_EQ(s.host.Saves, 0) << "nothing was saved";

  // Save As onto the same file, by another spelling, asks the same.
  s.ui.Files = {dir / "./cut.vhm"};
  s.ui.Answers = {MsgAnswer::No};
  s.doc.CommandSaveAs();
  EXPECT_EQ(s.ui.Messages.size(), 3u);
  EXPECT_EQ(s.ui.Messages.back().Text, question);
  EXPECT_EQ(Slurp(cut), text);

  s.ui.Answers = {MsgAnswer::Yes};
  s.doc.CommandSave();
  EXPECT_NE(Slurp(cut), text);
  EXPECT_TRUE(s.state.ReadWhole);
  EXPECT_EQ(s.report.Statuses.back(), "toolhelp=Saved \"" + s.state.FileName + "\".");
  s.ui.Messages.clear();
  s.doc.CommandSave();
  EXPECT_TRUE(s.ui.Messages.empty());

  // Another cut file: Save As elsewhere writes without asking, and so does Save then.
  Spit(cut, text);
  s.doc.CommandRevert();  // nothing changed: no question
  ASSERT_FALSE(s.state.ReadWhole);
  s.ui.Messages.clear();
  s.ui.Files = {dir / "whole.vhm"};
  s.doc.CommandSaveAs();
  s.doc.CommandSave();
  EXPECT_TRUE(s.ui.Messages.empty()) << s.ui.Messages[0].Text;
  EXPECT_EQ(Slurp(cut), text);
  EXPECT_TRUE(FileExists(dir / "whole.vhm"));

  // A cut file deleted meanwhile loses nothing when it is written anew.
  Spit(cut, text);
  s.doc.CommandClose();
  s.doc.OpenFile(cut);
  fs::remove(cut);
  s.ui.Messages.clear();
  s.doc.CommandSave();
  EXPECT_TRUE(s.ui.Messages.empty());
  EXPECT_TRUE(FileExists(cut));
}

// Only a save that wrote the file makes the model count as saved, and it says so.
TEST(DocumentCommands, ASaveThatWroteMarksTheModelSaved) {
  TempFolder dir;
  const std::string path = dir / "m.vhm";
  Spit(path, Slurp(kExampleModel));
  Session s;
  s.doc.OpenFile(path);
  s.Change();
  s.files.FailWrite = true;
  s.doc.CommandSave();
  EXPECT_TRUE(s.doc.HasUnsavedChanges());
  ::chmod(path.c_str(), 0444);
  s.files.FailWrite = false;
  s.doc.CommandSave();
  EXPECT_TRUE(s.doc.HasUnsavedChanges());
  ::chmod(path.c_str(), 0644);
  s.report.Statuses.clear();
  s.doc.CommandSave();
  EXPECT_FALSE(s.doc.HasUnsavedChanges());
  EXPECT_EQ(s.report.Statuses.back(), "toolhelp=Saved \"" + path + "\".");
  EXPECT_EQ(s.host.Caption, path);
}

TEST(SaveModelFile, KeepsNoOldCopyAfterASuccessfulSave) {
  TempFolder dir;
  std::string path = dir / "raptor.vhm";
  Spit(path, "previous");
  Session s;
  s.doc.OpenFile(kExampleModel);
  s.state.FileName = path;
  s.host.Caption.clear();
  s.doc.CommandSave();
  EXPECT_EQ(Slurp(path), Slurp(kExampleModel));
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"raptor.vhm"});
  EXPECT_EQ(s.files.Steps, (std::vector<std::string>{"copy raptor.vhm raptor.vhm.old",
                                                     "write raptor.vhm", "delete raptor.vhm.old"}));
  EXPECT_EQ(s.host.Caption, path);
}

// Saved through a symbolic link, the copy is made beside the file the link names: the link's
// own folder may be one the user cannot write (a link in a shared folder to the user's file).
TEST(SaveModelFile, ThroughALinkTheCopyLiesBesideTheFileItNames) {
  TempFolder links, files;
  const std::string real = files / "m.vhm", link = links / "l.vhm";
  Spit(real, "previous");
  fs::create_symlink(real, link);
  Session s;
  s.doc.OpenFile(kExampleModel);
  s.state.FileName = link;
  s.files.FailDelete = real + ".old";  // keeps the copy where it was made
  s.doc.CommandSave();
  EXPECT_EQ(s.files.Steps,
            (std::vector<std::string>{"copy l.vhm m.vhm.old", "write l.vhm", "delete m.vhm.old"}));
  EXPECT_EQ(Slurp(real + ".old"), "previous");
  EXPECT_EQ(Slurp(real), Slurp(kExampleModel));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(links.Files(), std::vector<std::string>{"l.vhm"});
}

// A name as long as a folder entry may be has no room for ".old": the file is still saved
// (replaced whole, as always), without the copy.
TEST(SaveModelFile, ANameWithNoRoomForTheCopysSuffixIsSavedWithoutIt) {
  TempFolder dir;
  const std::string name = std::string(251, 'a') + ".vhm", path = dir / name;
  Spit(path, "previous");
  Session s;
  s.doc.OpenFile(kExampleModel);
  EXPECT_EQ(SaveModelFile(s.model, path, s.ui, s.files), SaveOutcome::Written);
  EXPECT_TRUE(s.ui.Messages.empty()) << s.ui.Messages.front().Text;
  EXPECT_EQ(s.files.Steps, std::vector<std::string>{"write " + name});
  EXPECT_EQ(Slurp(path), Slurp(kExampleModel));
  EXPECT_EQ(dir.Files(), std::vector<std::string>{name});
}

TEST(SaveModelFile, WritesAFileThatWasDeletedMeanwhileWithoutACopy) {
  TempFolder dir;
  Session s;
  s.doc.OpenFile(kExampleModel);
  s.state.FileName = dir / "gone.vhm";
  s.doc.CommandSave();
  EXPECT_EQ(s.files.Steps, std::vector<std::string>{"write gone.vhm"});
  EXPECT_EQ(Slurp(dir / "gone.vhm"), Slurp(kExampleModel));
}

TEST(SaveModelFile, RefusesAReadOnlyFileAndLeavesItUntouched) {
  TempFolder dir;
  std::string path = dir / "locked.vhm";
  Spit(path, "previous");
  ::chmod(path.c_str(), 0444);
  Session s;
  s.doc.OpenFile(kExampleModel);
  s.state.FileName = path;
  s.host.Caption = "before";
  s.doc.CommandSave();
  ASSERT_EQ(s.ui.Messages.size(), 1u);
  EXPECT_EQ(s.ui.Messages[0].Text, "Can't overwrite file.\nFile is marked read only.");
  EXPECT_EQ(s.ui.Messages[0].Icon, MsgIcon::Exclamation);
  EXPECT_EQ(Slurp(path), "previous");
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"locked.vhm"});
  EXPECT_EQ(s.host.Caption, "before");
}

// Every step of saving over a file may fail; each time the user is told, and the file keeps
// its previous content.
TEST(SaveModelFile, EveryFailingStepKeepsThePreviousContent) {
  struct Case {
    const char* name;
    bool copyOld, write, deleteOld;
    std::vector<std::string> leftFiles;
    const char* lastRoutine;
  };
  const Case cases[] = {
      {"copy to .old", true, false, false, {"m.vhm"}, "SaveFile"},
      {"write", false, true, false, {"m.vhm"}, "WriteVHM"},
      {"write and removing .old", false, true, true, {"m.vhm", "m.vhm.old"}, "SaveFile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    std::string path = dir / "m.vhm", old = path + ".old";
    Spit(path, "previous");
    Model model;
    test::ScriptedUi ui;
    FailingFiles files;
    if (c.copyOld) files.FailCopyTo = old;
    files.FailWrite = c.write;
    if (c.deleteOld) files.FailDelete = old;
    EXPECT_EQ(SaveModelFile(model, path, ui, files), SaveOutcome::Failed);
    EXPECT_EQ(dir.Files(), c.leftFiles);
    EXPECT_EQ(Slurp(path), "previous");
    ASSERT_FALSE(ui.Messages.empty());
    std::string heading = std::string("Runtime error in ") + c.lastRoutine + "\n";
    EXPECT_EQ(ui.Messages.back().Text.rfind(heading, 0), 0u) << ui.Messages.back().Text;
  }
}

// Each system call of a save over a 0640 file fails in turn: at every outcome the file is the
// previous or the new complete model (new only once the rename onto it was made), its mode is
// kept, no temporary file is left, the ".old" copy is gone unless removing it was what failed
// (then it is the whole previous file with the original's mode), and the user is told in the
// system's words.
TEST(SaveModelFile, EachFailingSystemCallLeavesAWholeFileAndIsReported) {
  Model model;
  {
    test::ScriptedUi ui;
    test::RecordingReporter report;
    NoTextures textures;
    EditState edit;
    MeshSelection selection(model, edit, ui);
    ASSERT_TRUE(LoadVHM(model, kExampleModel, LoadServices{report, ui, textures, selection}));
  }
  const std::string written = Slurp(kExampleModel);
  std::set<std::string> failed, harmless;
  for (int k = 1;; ++k) {
    TempFolder dir;
    const std::string path = dir / "m.vhm", old = path + ".old";
    Spit(path, "previous");
    ::chmod(path.c_str(), 0640);
    test::FailingCalls calls(k);
    DiskFiles files(calls);
    test::ScriptedUi ui;
    SaveOutcome outcome = SaveModelFile(model, path, ui, files);
    if (calls.Failed.empty()) {
      EXPECT_EQ(outcome, SaveOutcome::Written);
      EXPECT_EQ(Slurp(path), written);
      EXPECT_EQ(dir.Files(), std::vector<std::string>{"m.vhm"});
      EXPECT_TRUE(ui.Messages.empty());
      break;
    }
    SCOPED_TRACE("call " + std::to_string(k) + " (" + calls.Failed + ") failed");
    failed.insert(calls.Failed);
    const bool replaced = std::count(calls.RenamedOnto.begin(), calls.RenamedOnto.end(), "m.vhm");
    EXPECT_EQ(Slurp(path), replaced ? written : "previous");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (outcome == SaveOutcome::Written && ui.Messages.empty()) {
      harmless.insert(calls.Failed);  // closing the file that was only read
      EXPECT_EQ(dir.Files(), std::vector<std::string>{"m.vhm"});
      continue;
    }
    ASSERT_FALSE(ui.Messages.empty());
    EXPECT_NE(ui.Messages.back().Text.find(calls.FailedText()), std::string::npos)
        << ui.Messages.back().Text;
    if (FileExists(old)) {
      EXPECT_EQ(calls.Failed, "unlink");
      EXPECT_EQ(Slurp(old), "previous");
      ASSERT_EQ(::stat(old.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0640u);
      EXPECT_EQ(dir.Files(), (std::vector<std::string>{"m.vhm", "m.vhm.old"}));
    } else {
      EXPECT_EQ(dir.Files(), std::vector<std::string>{"m.vhm"});
    }
  }
  for (const char* name : {"open", "read", "write", "fsync", "rename", "unlink"})
    EXPECT_TRUE(failed.count(name)) << name;
  EXPECT_EQ(harmless, std::set<std::string>{"close"});
}

// A ".old" left by a save that was killed is older than the file, which is always whole: it is
// replaced by the new copy and goes with it. One that cannot be replaced stops the save, and
// both files stay as they are.
TEST(SaveModelFile, ReplacesAnOldCopyLeftBehindAndRemovesIt) {
  TempFolder dir;
  const std::string path = dir / "m.vhm", old = path + ".old";
  Spit(path, "previous");
  Spit(old, "older still");
  Session s;
  s.doc.OpenFile(kExampleModel);
  EXPECT_EQ(SaveModelFile(s.model, path, s.ui, s.files), SaveOutcome::Written);
  EXPECT_EQ(Slurp(path), Slurp(kExampleModel));
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"m.vhm"});
  EXPECT_EQ(s.files.Steps,
            (std::vector<std::string>{"copy m.vhm m.vhm.old", "write m.vhm", "delete m.vhm.old"}));
  EXPECT_TRUE(s.ui.Messages.empty());

  Spit(path, "previous");
  Spit(old, "protected");
  ::chmod(old.c_str(), 0444);
  s.files.Steps.clear();
  EXPECT_EQ(SaveModelFile(s.model, path, s.ui, s.files), SaveOutcome::Failed);
  EXPECT_EQ(s.files.Steps, std::vector<std::string>{"copy m.vhm m.vhm.old"});
  EXPECT_EQ(Slurp(path), "previous");
  EXPECT_EQ(Slurp(old), "protected");
  ASSERT_EQ(s.ui.Messages.size(), 1u);
  EXPECT_EQ(s.ui.Messages[0].Text.rfind("Runtime error in SaveFile\n", 0), 0u);
  EXPECT_NE(s.ui.Messages[0].Text.find("it is unchanged"), std::string::npos);
}

TEST(SaveModelFile, AFailureToRemoveTheCopyAfterAGoodWriteIsReportedButSaved) {
  TempFolder dir;
  std::string path = dir / "m.vhm";
  Spit(path, "previous");
  Session s;
  s.doc.OpenFile(kExampleModel);
  s.files.FailDelete = path + ".old";
  EXPECT_EQ(SaveModelFile(s.model, path, s.ui, s.files), SaveOutcome::Written);
  EXPECT_EQ(Slurp(path), Slurp(kExampleModel));
  ASSERT_FALSE(s.ui.Messages.empty());
  EXPECT_NE(s.ui.Messages.back().Text.find("was saved"), std::string::npos);
}

TEST(DocumentCommands, SaveAsAsksAgainForAReadOnlyFileAndKeepsRevertAsItWas) {
  TempFolder dir;
  std::string locked = dir / "locked.vhm", target = dir / "new.vhm";
  Spit(locked, "previous");
  ::chmod(locked.c_str(), 0444);
  Session s;
  s.doc.OpenFile(kExampleModel);
  s.state.FromFile = false;  // as for a model made from a preset
  s.ui.Files = {locked, target};
  s.doc.CommandSaveAs();
  EXPECT_EQ(s.ui.Prompts, (std::vector<std::string>{"Save File", "Save File"}));
  EXPECT_EQ(Slurp(locked), "previous");
  EXPECT_EQ(s.state.FileName, target);
  EXPECT_EQ(s.state.DialogPath, target);
  EXPECT_EQ(Slurp(target), Slurp(kExampleModel));
  EXPECT_FALSE(s.host.RevertEntry);
}

TEST(DocumentCommands, SaveWithoutANameRunsSaveAsAndCancelWritesNothing) {
  Session s;
  s.doc.OpenFile(kExampleModel);
  s.state.FileName.clear();
  s.doc.CommandSave();
  EXPECT_EQ(s.ui.Prompts, std::vector<std::string>{"Save File"});
  EXPECT_TRUE(s.files.Steps.empty());
}

TEST(SaveDialog, AddsTheExtensionOnlyToANameWithout) {
  const std::pair<const char*, const char*> cases[] = {
      {"/m/raptor", "/m/raptor.vhm"},     {"/m/raptor.vhm", "/m/raptor.vhm"},
      {"/m/raptor.V2", "/m/raptor.V2"},   {"/m/raptor.", "/m/raptor.vhm"},
      {"/m.d/raptor", "/m.d/raptor.vhm"}, {"/m/.raptor", "/m/.raptor.vhm"},
      {"raptor", "raptor.vhm"},           {"C:\\a.b\\raptor", "C:\\a.b\\raptor.vhm"},
  };
  for (const auto& [chosen, saved] : cases) EXPECT_EQ(WithDefaultExtension(chosen, "vhm"), saved);
}

// A name typed without extension is saved with ".vhm"; when that file exists the dialog never
// asked about it, so Save As does: No shows the dialog again, Yes replaces it.
TEST(DocumentCommands, SaveAsAddsTheExtensionAndAsksBeforeReplacingThatFile) {
  TempFolder dir;
  Spit(dir / "hide.bmp", "BM");  // the model's texture is found beside the new file
  Session s;
  s.doc.OpenFile(kExampleModel);
  s.ui.Files = {dir / "raptor"};
  s.doc.CommandSaveAs();
  EXPECT_EQ(s.state.FileName, dir / "raptor.vhm");
  EXPECT_EQ(s.state.DialogPath, dir / "raptor.vhm");
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"hide.bmp", "raptor.vhm"}));
  EXPECT_TRUE(s.ui.Messages.empty());

  Spit(dir / "other.vhm", "previous");
  s.ui.Files = {dir / "other", dir / "other"};
  s.ui.Answers = {MsgAnswer::No, MsgAnswer::Yes};
  s.doc.CommandSaveAs();
  EXPECT_EQ(s.ui.Prompts.size(), 3u);
  ASSERT_EQ(s.ui.Messages.size(), 2u);
  EXPECT_EQ(s.ui.Messages[0].Text, "\"other.vhm\" already exists.\nDo you want to replace it?");
  EXPECT_EQ(s.ui.Messages[0].Buttons, MsgButtons::YesNoCancel);
  EXPECT_EQ(Slurp(dir / "other.vhm"), Slurp(kExampleModel));
  EXPECT_EQ(s.state.FileName, dir / "other.vhm");

  Spit(dir / "third.vhm", "previous");
  s.ui.Files = {dir / "third"};
  s.ui.Answers = {MsgAnswer::Cancel};
  s.doc.CommandSaveAs();
  EXPECT_EQ(Slurp(dir / "third.vhm"), "previous");
  EXPECT_EQ(s.state.FileName, dir / "other.vhm");
}

// Texture paths stay as written; after a Save As into another folder the user learns which
// maps the new folder does not reach: one log line each, the log, one message.
TEST(DocumentCommands, SaveAsIntoAnotherFolderNamesTheTexturesItDoesNotReach) {
  TempFolder from, to;
  Spit(from / "m.vhm", Slurp(kExampleModel));
  Spit(from / "hide.bmp", "BM");
  Spit(from / "mask.bmp", "BM");
  Spit(to / "bump.bmp", "BM");
  Session s;
  s.doc.OpenFile(from / "m.vhm");
  ASSERT_TRUE(s.state.FileOpen);
  s.model.Materials[1].OpacityMap = "C:\\art\\Mask.BMP";  // found by its title beside the file
  s.model.Materials[1].BumpMap = to / "bump.bmp";         // found as written from anywhere
  s.model.Materials.Append().ColorMap = "hide.bmp";       // the same map once more

  s.ui.Files = {from / "renamed.vhm"};
  s.doc.CommandSaveAs();  // the same folder: everything is still found
  EXPECT_TRUE(s.report.Lines.empty());
  EXPECT_TRUE(s.ui.Messages.empty());

  s.ui.Files = {to / "moved.vhm"};
  s.doc.CommandSaveAs();
  EXPECT_EQ(s.report.Lines,
            (std::vector<std::string>{
                "Texture \"hide.bmp\" is not found from the folder \"" + to / "\".",
                "Texture \"C:\\art\\Mask.BMP\" is not found from the folder \"" + to / "\"."}));
  EXPECT_EQ(s.report.ShowCount, 1);
  ASSERT_EQ(s.ui.Messages.size(), 1u);
  EXPECT_EQ(s.ui.Messages[0].Text.rfind("2 textures of the model are not found", 0), 0u);
  EXPECT_EQ(s.ui.Messages[0].Icon, MsgIcon::Exclamation);
  EXPECT_NE(Slurp(to / "moved.vhm").find(" colormap = \"hide.bmp\"\r\n"), std::string::npos);
  EXPECT_EQ(s.state.FileName, to / "moved.vhm");

  s.ui.Files = {to / "again.vhm"};  // a plain Save As within the new folder says nothing more
  s.doc.CommandSaveAs();
  EXPECT_EQ(s.ui.Messages.size(), 1u);
}

// Started in the model's folder (`kavernis m.vhm`), the program's working folder is the old
// folder: a relative map path is reached from the new folder only when it lies below that
// folder, not because the working folder still holds it.
TEST(DocumentCommands, SaveAsLooksForRelativeMapPathsFromTheNewFolderNotTheWorkingFolder) {
  TempFolder from, to;
  Spit(from / "m.vhm", Slurp(kExampleModel));
  Spit(from / "hide.bmp", "BM");
  fs::create_directory(from / "art");
  Spit(from / "art/mask.bmp", "BM");
  fs::create_directory(to / "maps");
  Spit(to / "maps/bump.bmp", "BM");
  const fs::path before = fs::current_path();
  fs::current_path(from / "");
  Session s;
  s.doc.OpenFile("m.vhm");
  s.model.Materials[1].OpacityMap = "art\\mask.bmp";  // below the old folder only
  s.model.Materials[1].BumpMap = "MAPS\\Bump.bmp";    // below the new folder, other case
  s.ui.Files = {to / "moved.vhm"};
  s.doc.CommandSaveAs();
  fs::current_path(before);
  EXPECT_EQ(s.report.Lines,
            (std::vector<std::string>{
                "Texture \"hide.bmp\" is not found from the folder \"" + to / "\".",
                "Texture \"art\\mask.bmp\" is not found from the folder \"" + to / "\"."}));
  ASSERT_EQ(s.ui.Messages.size(), 1u);
  EXPECT_EQ(s.ui.Messages[0].Text.rfind("2 textures of the model are not found", 0), 0u);
}

}  // namespace
}  // namespace kav
