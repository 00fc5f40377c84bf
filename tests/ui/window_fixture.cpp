/*
 * Holds what the window tests share: temporary folders, a watcher that answers modal windows, file
 * helpers and the WindowTest fixture. SetUp builds the window with its dialogs, link opening and
 * questions routed to the fixture's own members, so a test can give the answers beforehand. Start
 * then runs the window, Trigger works its actions, and TearDown closes it with no file marked
 * open.
 */
#include "tests/ui/window_fixture.h"

#include <unistd.h>

#include <filesystem>

#include "platform/files.h"

namespace kav::test {

TempFolder::TempFolder() {
  // mkdtemp() writes the final name into this buffer, so it has to be an array and not a pointer
  // to a literal.
  char name[] = "/tmp/kav_ui_XXXXXX";
  path_ = ::mkdtemp(name);
}

TempFolder::~TempFolder() { std::filesystem::remove_all(path_); }

std::vector<std::string> TempFolder::Files() const {
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

ModalWatch::ModalWatch(std::function<void(QWidget*)> act, bool once)
    : act_(std::move(act)), once_(once) {
  // A modal window's exec() blocks its caller, but its own event loop still runs timers, so
  // polling can reach the window.
  QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
  timer_.start(10);
}

ModalWatch::~ModalWatch() { timer_.stop(); }

void ModalWatch::Poll() {
  if (answered_ && !answered_->isVisible()) answered_ = nullptr;
  if (once_ && acted_ && !answered_) return timer_.stop();
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || !modal->isVisible()) return;
  if (modal == answered_) {
    // Answered, yet still open: give it its time to close, then fail rather than hang.
    if (++waits_ == 6000) {
      // 6000 polls of 10 ms are about a minute; the test for equality reports this once.
      ADD_FAILURE() << "modal window " << modal->metaObject()->className()
                    << " stayed open after its answer";
      modal->close();
    }
    return;
  }
  if (once_ && acted_) return;
  // Set before act_ runs: if act_ spins an event loop, the timer polls again and must find this
  // window already answered.
  answered_ = modal;
  acted_ = true;
  waits_ = 0;
  act_(modal);
}

std::string Slurp(const std::string& path) {
  std::string text, error;
  // A fatal ASSERT needs a function returning void, so a failed read is reported and the text
  // returned anyway.
  EXPECT_TRUE(ReadWholeFile(path, text, error)) << error;
  return text;
}

QRadioButton* Option(QWidget* root, const char* name, int index) {
  for (QRadioButton* o : root->findChildren<QRadioButton*>(name))
    if (o->property("index").toInt() == index) return o;
  return nullptr;
}

void Spit(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

MainWindowOptions PlainWindowOptions(ScriptedUi& ui, const TempFolder& programFolder) {
  std::filesystem::create_directory(programFolder / "alias");
  MainWindowOptions options;
  options.Dialogs = &ui;
  options.ProgramFolder = programFolder.Path();
  return options;
}

void WindowTest::SetUp() {
  // As next to an installed program; a test that wants alias files puts them here first.
  std::filesystem::create_directory(programFolder / "alias");
  SetUpFolder();
  MainWindowOptions options;
  options.Dialogs = &ui;
  options.ProgramFolder = programFolder.Path();
  options.OpenUrl = [this](const QUrl& url) {
    openedUrls.push_back(url);
    return urlOpens;
  };
  options.EditChoosers = &choosers;
  options.AskMirror = [this] {
    mirrorAsked++;
    // An answer serves once; asked again without a new one, the window gets an empty optional.
    std::optional<MirrorOptions> answer = mirrorAnswer;
    mirrorAnswer.reset();
    return answer;
  };
  options.AskAutoAssign = [this] {
    autoAssignAsked++;
    std::optional<AutoAssignOptions> answer = autoAssignAnswer;
    autoAssignAnswer.reset();
    return answer;
  };
  window = std::make_unique<frmMain>(options);
}

void WindowTest::TearDown() {
  // Nothing may ask a question on the way out.
  window->State().Doc.FileOpen = false;
  window->close();
  window.reset();
  Settle();
}

void WindowTest::Start(const std::string& commandLine) {
  window->Start(commandLine);
  Settle();
}

QAction* WindowTest::Action(const char* name) const {
  QAction* a = window->findChild<QAction*>(name);
  EXPECT_NE(a, nullptr) << name;
  return a;
}

void WindowTest::Trigger(const char* name) {
  QAction* a = Action(name);
  ASSERT_NE(a, nullptr);
  // trigger() on a disabled action does nothing, which would go unnoticed.
  ASSERT_TRUE(a->isEnabled()) << name;
  a->trigger();
  Settle();
}

void WindowTest::Settle() {
  // Handling an event may post others, hence several rounds.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

std::string WindowTest::Title() const { return window->windowTitle().toStdString(); }

}  // namespace kav::test
