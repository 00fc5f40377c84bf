#include <sys/stat.h>

#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <algorithm>
#include <filesystem>

#include "tests/ui/window_fixture.h"

namespace kav::test {
namespace {

std::vector<std::string> ListTexts(frmMain& w, const char* name) {
  std::vector<std::string> texts;
  auto* list = w.findChild<QListWidget*>(name);
  for (int i = 0; i < list->count(); ++i) texts.push_back(list->item(i)->text().toStdString());
  return texts;
}

class DocumentWindow : public WindowTest {
 protected:
  TempFolder dir;
  std::string path;

  void SetUp() override {
    WindowTest::SetUp();
    path = dir / "raptor.vhm";
    Spit(path, Slurp(kExample));
  }

  // The document state as the user sees it: title, file entries, bone list.
  void ExpectModelFromFile(const std::string& file) {
    EXPECT_TRUE(window->State().Doc.FileOpen);
    EXPECT_EQ(window->State().Doc.FileName, file);
    EXPECT_EQ(Title(), "KVRN 0.2.7 - [" + file + "]");
    for (const char* e : {"mnuFileSave", "mnuFileSaveAs", "mnuFileClose", "mnuFileRevert"})
      EXPECT_TRUE(Action(e)->isEnabled()) << e;
    EXPECT_EQ(ListTexts(*window, "lstSkinBones"), (std::vector<std::string>{"NONE", "Bone01"}));
  }
  void ExpectNoModel() {
    EXPECT_FALSE(window->State().Doc.FileOpen);
    EXPECT_EQ(window->State().Doc.FileName, "");
    EXPECT_EQ(Title(), "KVRN 0.2.7");
    for (const char* e : {"mnuFileSave", "mnuFileSaveAs", "mnuFileClose", "mnuFileRevert"})
      EXPECT_FALSE(Action(e)->isEnabled()) << e;
    EXPECT_EQ(ListTexts(*window, "lstSkinBones"), std::vector<std::string>{"NONE"});
    EXPECT_EQ(window->State().TheModel.MeshCount(), 0);
  }

  void Drop(const std::vector<std::string>& files) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const std::string& f : files)
      urls.push_back(QUrl::fromLocalFile(QString::fromStdString(f)));
    data->setUrls(urls);
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());  // a drop reaches only a window that took the drag
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    delete data;
    Settle();
  }
};

TEST_F(DocumentWindow, OpenAndCloseFollowTheDiscardQuestion) {
  Start();
  ui.Files = {path};
  Trigger("mnuFileOpen");
  ExpectModelFromFile(path);
  EXPECT_EQ(window->State().Doc.DialogPath, path);
  ui.Messages.clear();

  for (MsgAnswer keep : {MsgAnswer::No, MsgAnswer::Cancel}) {
    ui.Answers = {keep};
    Trigger("mnuFileClose");
    ExpectModelFromFile(path);
  }
  EXPECT_EQ(ui.Messages.size(), 2u);
  ui.Answers = {MsgAnswer::Yes};
  Trigger("mnuFileClose");
  ExpectNoModel();
  EXPECT_EQ(window->Log().Text(), "") << "closing empties the Info Log";
  EXPECT_EQ(ui.Messages.back().Text, "Any changes to open files will be lost.\nContinue?");
}

TEST_F(DocumentWindow, OpeningAnotherFileAsksFirstAndCancelKeepsTheModel) {
  std::string other = dir / "other.vhm";
  Spit(other, Slurp(kExample));
  Start(path);
  ui.Files = {other};
  ui.Answers = {MsgAnswer::Cancel};
  Trigger("mnuFileOpen");
  ExpectModelFromFile(path);
  ui.Files = {other};
  ui.Answers = {MsgAnswer::Yes};
  Trigger("mnuFileOpen");
  ExpectModelFromFile(other);
  EXPECT_EQ(window->State().TheModel.MeshCount(), 1);
}

TEST_F(DocumentWindow, RevertReloadsAndExitWithNoKeepsRunning) {
  Start(path);
  window->State().TheModel.Bones[1].Name = "Renamed";
  ui.Answers = {MsgAnswer::No};
  Trigger("mnuFileRevert");
  EXPECT_EQ(window->State().TheModel.Bones[1].Name, "Renamed");
  ui.Answers = {MsgAnswer::Yes};
  Trigger("mnuFileRevert");
  ExpectModelFromFile(path);
  EXPECT_EQ(window->State().TheModel.Bones[1].Name, "Bone01");

  ui.Answers = {MsgAnswer::Cancel};
  Trigger("mnuFileExit");
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->State().Doc.FileOpen);
  ui.Answers = {MsgAnswer::Yes};
  Trigger("mnuFileExit");
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(window->State().AppExiting);
  EXPECT_FALSE(window->Log().isVisible());
}

TEST_F(DocumentWindow, ExitWithoutAModelAsksNothing) {
  Start();
  Trigger("mnuFileExit");
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(ui.Messages.empty());
}

TEST_F(DocumentWindow, SaveKeepsNoOldCopyAndWritesTheModel) {
  Start(path);
  window->State().TheModel.Bones[1].Name = "Saved";
  Trigger("mnuFileSave");
  EXPECT_NE(Slurp(path).find("bone \"Saved\""), std::string::npos);
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"raptor.vhm"});
  EXPECT_EQ(Title(), "KVRN 0.2.7 - [" + path + "]");
}

TEST_F(DocumentWindow, SaveRefusesAReadOnlyFile) {
  Start(path);
  ::chmod(path.c_str(), 0444);
  std::string before = Slurp(path);
  window->State().TheModel.Bones[1].Name = "Saved";
  ui.Messages.clear();
  Trigger("mnuFileSave");
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text, "Can't overwrite file.\nFile is marked read only.");
  EXPECT_EQ(Slurp(path), before);
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"raptor.vhm"});
}

// Saving through a symbolic link replaces the file it names, with that file's mode; the link
// stays a link and no ".old" copy or temporary file is left.
TEST_F(DocumentWindow, SaveThroughALinkWritesItsTargetAndKeepsTheMode) {
  const std::string link = dir / "link.vhm";
  std::filesystem::create_symlink(path, link);
  ::chmod(path.c_str(), 0640);
  Start(link);
  window->State().TheModel.Bones[1].Name = "Saved";
  Trigger("mnuFileSave");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_NE(Slurp(path).find("bone \"Saved\""), std::string::npos);
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"link.vhm", "raptor.vhm"}));
}

// A mesh longer than the format allows cannot be written: the file keeps its content.
TEST_F(DocumentWindow, AFailingWriteLeavesThePreviousContent) {
  Start(path);
  std::string before = Slurp(path);
  window->State().TheModel.Meshes[1].Vertices.Resize(MaxListEntries + 1);
  ui.Messages.clear();
  Trigger("mnuFileSave");
  EXPECT_EQ(Slurp(path), before);
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"raptor.vhm"});
  ASSERT_FALSE(ui.Messages.empty());
  EXPECT_EQ(ui.Messages[0].Text.rfind("Runtime error in WriteVHM\n", 0), 0u);
  EXPECT_EQ(ui.Messages[0].Icon, MsgIcon::Critical);
}

TEST_F(DocumentWindow, SaveAsNamesTheFileAndLeavesRevertAlone) {
  Start(path);
  std::string target = dir / "copy.vhm";
  ui.Files = {target};
  Trigger("mnuFileSaveAs");
  EXPECT_EQ(window->State().Doc.FileName, target);
  EXPECT_EQ(Title(), "KVRN 0.2.7 - [" + target + "]");
  EXPECT_EQ(Slurp(target), Slurp(path));
  EXPECT_EQ(ui.Prompts.back(), "Save File");
}

TEST_F(DocumentWindow, OnlyTheFirstDroppedModelFileOpens) {
  std::string second = dir / "second.vhm", text = dir / "raptor.txt";
  Spit(second, Slurp(kExample));
  Spit(text, Slurp(kExample));
  Start();
  Drop({text});
  Drop({dir / "missing.vhm"});
  EXPECT_FALSE(window->State().Doc.FileOpen);
  EXPECT_TRUE(ui.Messages.empty());
  Drop({path, second});
  ExpectModelFromFile(path);
  // A model is open: the drop asks, and No keeps it.
  ui.Answers = {MsgAnswer::No};
  Drop({second});
  ExpectModelFromFile(path);
  ui.Answers = {MsgAnswer::Yes};
  Drop({second});
  ExpectModelFromFile(second);
}

TEST_F(DocumentWindow, AFailedLoadLeavesTheStateWithoutAModel) {
  std::string bad = dir / "bad.vhm";
  Spit(bad,
       Slurp(kExample) + "skin \"Broken\"\r\n{\r\n f = (1,2,99999),(1,1,1),(1,1,1),1\r\n}\r\n");
  Start(bad);
  EXPECT_FALSE(window->State().Doc.FileOpen);
  EXPECT_EQ(Title(), "KVRN 0.2.7");
  EXPECT_FALSE(Action("mnuFileSave")->isEnabled());
  ASSERT_GE(ui.Messages.size(), 2u);
  EXPECT_EQ(ui.Messages[0].Text.rfind("Runtime error in LoadVHM\n", 0), 0u);
  EXPECT_EQ(ui.Messages.back().Icon, MsgIcon::Critical);
}

TEST_F(DocumentWindow, AFileCutShortOpensWithOneBoxAndOneLogLine) {
  const std::string whole = Slurp(kExample);
  const std::string cut = dir / "cut.vhm";
  Spit(cut, whole.substr(0, whole.find(" scale = 1")));
  Start(cut);
  ExpectModelFromFile(cut);
  const std::string notice =
      "The file ends inside the block of instance \"Raptor\" that starts on line 30; the rest "
      "of the model is missing.";
  ASSERT_FALSE(ui.Messages.empty());
  EXPECT_EQ(ui.Messages.front().Text, notice);
  EXPECT_EQ(std::count_if(ui.Messages.begin(), ui.Messages.end(),
                          [&](const ShownMessage& m) { return m.Text == notice; }),
            1);
  EXPECT_NE(window->Log().Text().find(notice), std::string::npos) << window->Log().Text();
  EXPECT_TRUE(window->Log().isVisible());

  // An empty file opens as an empty model and says so the same way.
  ui.Answers = {MsgAnswer::Yes};
  ui.Messages.clear();
  const std::string empty = dir / "empty.vhm";
  Spit(empty, "");
  ui.Files = {empty};
  Trigger("mnuFileOpen");
  ASSERT_FALSE(ui.Messages.empty());
  EXPECT_EQ(ui.Messages.back().Text, "The file holds no model blocks.");
  EXPECT_NE(window->Log().Text().find("The file holds no model blocks."), std::string::npos);
}

}  // namespace
}  // namespace kav::test
