#include <sys/stat.h>

#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "editor/commands.h"
#include "platform/version.h"
#include "tests/ui/window_fixture.h"
#include "tools/model_tools.h"

namespace kav::test {
namespace {

// `name` must be the object name of a list in the window: findChild gives null for an unknown one,
// and the loop uses the result unchecked.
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
    // Tests overwrite this file and change its mode, so they work on a copy and leave the example
    // itself unchanged.
    Spit(path, Slurp(kExample));
  }

  // A change as the user makes one: Tools > Rename Mesh..., one step of the history.
  void Rename(const std::string& name) {
    choosers.MeshAnswers = {1};
    ui.Inputs = {name};
    Trigger("mnuToolsRenameMesh");
    ASSERT_EQ(window->State().TheModel.Meshes[1].Name, name);
  }

  // The document state as the user sees it: title, file entries, bone list.
  void ExpectModelFromFile(const std::string& file, bool changed = false) {
    EXPECT_TRUE(window->State().Doc.FileOpen);
    EXPECT_EQ(window->State().Doc.FileName, file);
    EXPECT_EQ(Title(), "KVRN " + ProgramVersionText() + " - [" + file + "]" + (changed ? " *" : ""));
    for (const char* e : {"mnuFileSave", "mnuFileSaveAs", "mnuFileClose", "mnuFileRevert"})
      EXPECT_TRUE(Action(e)->isEnabled()) << e;
    EXPECT_EQ(ListTexts(*window, "lstSkinBones"), (std::vector<std::string>{"NONE", "Bone01"}));
  }
  void ExpectNoModel() {
    EXPECT_FALSE(window->State().Doc.FileOpen);
    EXPECT_EQ(window->State().Doc.FileName, "");
    EXPECT_EQ(Title(), "KVRN " + ProgramVersionText());
    for (const char* e : {"mnuFileSave", "mnuFileSaveAs", "mnuFileClose", "mnuFileRevert"})
      EXPECT_FALSE(Action(e)->isEnabled()) << e;
    EXPECT_EQ(ListTexts(*window, "lstSkinBones"), std::vector<std::string>{"NONE"});
    EXPECT_EQ(window->State().TheModel.MeshCount(), 0);
  }

  // As the user does, in the main window (after a load the Info Log may be the active one): a
  // shortcut reaches only the active window, and a loaded machine may be slow to make it so.
  void PressCtrlS() {
    window->activateWindow();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }, 30000));
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window.get(), Qt::Key_S, Qt::ControlModifier);
    Settle();
  }

  void Drop(const std::vector<std::string>& files) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const std::string& f : files)
      urls.push_back(QUrl::fromLocalFile(QString::fromStdString(f)));
    data->setUrls(urls);
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, data, Qt::NoButton, Qt::NoModifier);
    // sendEvent returns only after the window has handled the event, so a stack object will do and
    // its accepted flag can be read at once.
    QApplication::sendEvent(window.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());  // a drop reaches only a window that took the drag
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    // The events only borrow the mime data, so it is deleted here, after both have been delivered.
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
  Trigger("mnuFileClose");
  ExpectNoModel();
  EXPECT_TRUE(ui.Messages.empty()) << "nothing changed: nothing to ask";

  Start(path);
  Rename("Changed");
  ExpectModelFromFile(path, true);
  ui.Messages.clear();
  for (MsgAnswer keep : {MsgAnswer::No, MsgAnswer::Cancel}) {
    ui.Answers = {keep};
    Trigger("mnuFileClose");
    ExpectModelFromFile(path, true);
  }
  EXPECT_EQ(ui.Messages.size(), 2u);
  ui.Answers = {MsgAnswer::Yes};
  Trigger("mnuFileClose");
  ExpectNoModel();
  EXPECT_EQ(window->Log().Text(), "") << "closing empties the Info Log";
  EXPECT_EQ(ui.Messages.back().Text, "Any changes to open files will be lost.\nContinue?");
  EXPECT_EQ(ui.Messages.back().Buttons, MsgButtons::YesNoCancelDefaultNo);
}

// The title shows " *" while the model differs from its file: a step, undone back to the file's
// state, done again, saved, and undone away from what was saved.
TEST_F(DocumentWindow, TheTitleMarksChangesTheFileDoesNotHold) {
  Start(path);
  const std::string clean = "KVRN " + ProgramVersionText() + " - [" + path + "]";
  EXPECT_EQ(Title(), clean);
  Rename("Changed");
  EXPECT_EQ(Title(), clean + " *");
  Trigger("mnuEditUndo");
  EXPECT_EQ(Title(), clean);
  ui.Messages.clear();
  ui.Files = {path};
  Trigger("mnuFileOpen");  // undone back to the file: the same file opens again unasked
  EXPECT_TRUE(ui.Messages.empty());
  Rename("Changed");
  Trigger("mnuEditUndo");
  Trigger("mnuEditRedo");
  EXPECT_EQ(Title(), clean + " *");

  Trigger("mnuFileSave");
  EXPECT_EQ(Title(), clean);
  EXPECT_EQ(window->findChild<QLabel*>("toolhelp")->text().toStdString(),
            "Saved \"" + path + "\".");
  EXPECT_NE(Slurp(path).find("skin \"Changed\""), std::string::npos);
  Trigger("mnuEditUndo");
  EXPECT_EQ(Title(), clean + " *") << "the file holds the step that was undone";
  ui.Messages.clear();
  ui.Answers = {MsgAnswer::No};
  Trigger("mnuFileRevert");
  ASSERT_EQ(ui.Messages.size(), 1u);
  Trigger("mnuEditRedo");
  EXPECT_EQ(Title(), clean);
  Trigger("mnuFileRevert");
  EXPECT_EQ(ui.Messages.size(), 1u) << "back at the saved state: Revert does not ask";
  ExpectModelFromFile(path);
  EXPECT_EQ(window->State().TheModel.Meshes[1].Name, "Changed");
}

TEST_F(DocumentWindow, OpeningAnotherFileAsksFirstAndCancelKeepsTheModel) {
  std::string other = dir / "other.vhm";
  Spit(other, Slurp(kExample));
  Start(path);
  Rename("Changed");
  ui.Files = {other};
  ui.Answers = {MsgAnswer::Cancel};
  Trigger("mnuFileOpen");
  ExpectModelFromFile(path, true);
  ui.Files = {other};
  ui.Answers = {MsgAnswer::Yes};
  Trigger("mnuFileOpen");
  ExpectModelFromFile(other);
  EXPECT_EQ(window->State().TheModel.MeshCount(), 1);
}

TEST_F(DocumentWindow, RevertReloadsAndExitWithNoKeepsRunning) {
  Start(path);
  Rename("Renamed");
  ui.Answers = {MsgAnswer::No};
  Trigger("mnuFileRevert");
  EXPECT_EQ(window->State().TheModel.Meshes[1].Name, "Renamed");
  ui.Answers = {MsgAnswer::Yes};
  Trigger("mnuFileRevert");
  ExpectModelFromFile(path);
  EXPECT_EQ(window->State().TheModel.Meshes[1].Name, "Raptor");

  Rename("Renamed");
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

TEST_F(DocumentWindow, ExitWithAnUnchangedModelAsksNothing) {
  Start(path);
  ASSERT_TRUE(window->State().Doc.FileOpen);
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
  EXPECT_EQ(Title(), "KVRN " + ProgramVersionText() + " - [" + path + "]");
}

TEST_F(DocumentWindow, SaveRefusesAReadOnlyFile) {
  Start(path);
  ::chmod(path.c_str(), 0444);
  std::string before = Slurp(path);
  // Without a change in the model, a save that went through could write the same bytes and pass
  // unnoticed.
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
  // is_symlink looks at the link itself, so it turns false if the save puts a regular file in the
  // link's place.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_NE(Slurp(path).find("bone \"Saved\""), std::string::npos);
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask drops the file type bits: a regular file's 0100640 becomes 0640.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"link.vhm", "raptor.vhm"}));
}

// A mesh longer than the format allows cannot be written: the file keeps its content.
TEST_F(DocumentWindow, AFailingWriteLeavesThePreviousContent) {
  Start(path);
  std::string before = Slurp(path);
  // One entry over the limit is enough to make the writer fail after the command has started.
  window->State().TheModel.Meshes[1].Vertices.Resize(MaxListEntries + 1);
  ui.Messages.clear();
  Trigger("mnuFileSave");
  EXPECT_EQ(Slurp(path), before);
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"raptor.vhm"});
  ASSERT_FALSE(ui.Messages.empty());
  // `rfind(prefix, 0) == 0` means "starts with"; the rest of the message is left open.
  EXPECT_EQ(ui.Messages[0].Text.rfind("Runtime error in WriteVHM\n", 0), 0u);
  EXPECT_EQ(ui.Messages[0].Icon, MsgIcon::Critical);
}

TEST_F(DocumentWindow, SaveAsNamesTheFileAndLeavesRevertAlone) {
  Start(path);
  std::string target = dir / "copy.vhm";
  ui.Files = {target};
  Trigger("mnuFileSaveAs");
  EXPECT_EQ(window->State().Doc.FileName, target);
  EXPECT_EQ(Title(), "KVRN " + ProgramVersionText() + " - [" + target + "]");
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
  // A changed model is open: the drop asks, and No keeps it.
  Rename("Changed");
  ui.Answers = {MsgAnswer::No};
  Drop({second});
  ExpectModelFromFile(path, true);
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
  EXPECT_EQ(Title(), "KVRN " + ProgramVersionText());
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

  // An empty file says so the same way, and leaves no model open.
  ui.Messages.clear();
  const std::string empty = dir / "empty.vhm";
  Spit(empty, "");
  ui.Files = {empty};
  Trigger("mnuFileOpen");
  ASSERT_FALSE(ui.Messages.empty());
  EXPECT_EQ(ui.Messages.back().Text, "The file holds no model blocks.");
  EXPECT_NE(window->Log().Text().find("The file holds no model blocks."), std::string::npos);
  ExpectNoModel();
}

// A file that holds no model (a weights file, a text file) is reported as before and leaves no
// document behind: no file in the title, Save and Revert off, and Ctrl+S writes nothing.
TEST_F(DocumentWindow, AFileWithoutModelBlocksLeavesNoDocumentOpen) {
  const std::string wif = dir / "raptor.wif", notes = dir / "notes.txt";
  const std::string weights("\x03\x00\x00\x00\x00\x00\x80\x3f\x01\x00", 10);
  Spit(wif, weights);
  Spit(notes, "Notes about the raptor.\r\n");
  Start(wif);
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text, "The file holds no model blocks.");
  EXPECT_NE(window->Log().Text().find("The file holds no model blocks."), std::string::npos);
  ExpectNoModel();
  PressCtrlS();
  EXPECT_TRUE(ui.Prompts.empty()) << "no Save File dialog either";
  EXPECT_EQ(Slurp(wif), weights);

  // The same key saves an open model (so it did reach the window above).
  ui.Files = {path};
  Trigger("mnuFileOpen");
  Rename("Changed");
  PressCtrlS();
  EXPECT_NE(Slurp(path).find("skin \"Changed\""), std::string::npos);

  // Opened over a model: that one was closed first, and none is open after.
  ui.Files = {notes};
  ui.Messages.clear();
  Trigger("mnuFileOpen");
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text, "The file holds no model blocks.");
  ExpectNoModel();
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"notes.txt", "raptor.vhm", "raptor.wif"}));
}

// A file cut inside a block opens with what is there, unchanged; Save over it asks first, and
// No writes nothing. Save As to another name does not ask, and neither does Save after it.
TEST_F(DocumentWindow, SaveOverAFileCutShortAsksAndNoWritesNothing) {
  const std::string whole = Slurp(kExample);
  const std::string cut = dir / "cut.vhm", text = whole.substr(0, whole.find(" scale = 1"));
  Spit(cut, text);
  Start(cut);
  ExpectModelFromFile(cut);
  ui.Messages.clear();
  ui.Answers = {MsgAnswer::No};
  Trigger("mnuFileSave");
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text,
            "The file \"cut.vhm\" was not read whole: saving writes only the part that was read "
            "over it.\nSave anyway?");
  EXPECT_EQ(ui.Messages[0].Buttons, MsgButtons::YesNoDefaultNo);
  EXPECT_EQ(Slurp(cut), text);
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"cut.vhm", "raptor.vhm"}));

  const std::string mended = dir / "mended.vhm";
  ui.Files = {mended};
  Trigger("mnuFileSaveAs");
  Rename("Changed");
  Trigger("mnuFileSave");
  EXPECT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(Slurp(cut), text);
  EXPECT_NE(Slurp(mended).find("skin \"Changed\""), std::string::npos);
  ExpectModelFromFile(mended);
}

// With the real message boxes, Return answers No to the discard question and to the question
// before saving over a file that was cut: the model stays, and so does the file.
TEST_F(DocumentWindow, ReturnOnTheQuestionsKeepsTheModelAndTheFile) {
  ScriptedUi unused;
  MainWindowOptions options = PlainWindowOptions(unused, programFolder);
  options.Dialogs = nullptr;
  window = std::make_unique<frmMain>(options);
  const std::string whole = Slurp(kExample);
  const std::string cut = dir / "cut.vhm", text = whole.substr(0, whole.find(" scale = 1"));
  Spit(cut, text);
  std::vector<std::string> seen;
  auto answer = std::make_unique<ModalWatch>([&](QWidget* modal) {
    seen.push_back(modal->metaObject()->className());
    if (auto* box = qobject_cast<QMessageBox*>(modal)) seen.back() = box->text().toStdString();
    // As the keyboard does: to the widget that has the focus in the box.
    QWidget* focus = modal->focusWidget();
    QTest::keyClick(focus ? focus : modal, Qt::Key_Return);
  });
  Start(cut);
  window->Commands().Run(StepNames::RenameMesh, [](ModelEdit& edit) {
    RenameMesh(edit, 1, "Changed");
    return true;
  });
  Settle();
  Trigger("mnuFileClose");
  Trigger("mnuFileExit");
  Trigger("mnuFileSave");
  answer.reset();
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "The file ends inside the block of instance \"Raptor\" that starts on line "
                      "30; the rest of the model is missing.",
                      "The instance \"Raptor\" has the scale 0, which cannot be inverted.\nThe "
                      "view keeps its previous scale.",
                      "Any changes to open files will be lost.\nContinue?",
                      "Any changes to open files will be lost.\nContinue?",
                      "The file \"cut.vhm\" was not read whole: saving writes only the part "
                      "that was read over it.\nSave anyway?"}));
  EXPECT_TRUE(window->isVisible());
  ExpectModelFromFile(cut, true);
  EXPECT_EQ(window->State().TheModel.Meshes[1].Name, "Changed");
  EXPECT_EQ(Slurp(cut), text);
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"cut.vhm", "raptor.vhm"}));
}

}  // namespace
}  // namespace kav::test
