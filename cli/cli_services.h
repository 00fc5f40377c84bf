#pragma once
// The command-line tool's side of the user interface: lines on stderr, no dialogs.
#include <cstdio>
#include <string>

#include "platform/reporter.h"
#include "platform/ui.h"
#include "weights/choosers.h"

namespace kav {

// A message box becomes one line of its text on stderr; a question is answered Yes only when
// the tool was given --yes.
class CliUi : public Ui {
 public:
  explicit CliUi(std::FILE* err = stderr, bool answerYes = false)
      : err_(err), answerYes_(answerYes) {}
  void SetAnswerYes(bool yes) { answerYes_ = yes; }

  MsgAnswer MessageBox(std::string_view text, MsgIcon icon, MsgButtons buttons,
                       std::string_view title = {}) override;
  std::optional<std::string> InputBox(std::string_view prompt, std::string_view title,
                                      std::string_view defaultText) override;
  std::optional<std::string> OpenFileDialog(std::string_view, std::string_view,
                                            std::string_view) override {
    return std::nullopt;
  }
  std::optional<std::string> SaveFileDialog(std::string_view, std::string_view, std::string_view,
                                            std::string_view) override {
    return std::nullopt;
  }

 private:
  std::FILE* err_;
  bool answerYes_;
};

// Log lines go to stderr; the progress display and the status panel show nothing.
class CliReporter : public Reporter {
 public:
  explicit CliReporter(std::FILE* err = stderr) : err_(err) {}

 protected:
  void OnLogLine(std::string_view text) override;
  void OnShowLog() override {}

 private:
  std::FILE* err_;
};

// The tool shows no chooser: the weights mode is what --by said, the other choosers cancel.
class CliChoosers : public Choosers {
 public:
  WeightsMode Mode = WeightsMode::ByIndex;
  int32_t ShowBoneChooser(const std::vector<std::string>&, int32_t) override { return -1; }
  int32_t ShowMeshChooser(const std::vector<std::string>&, int32_t) override { return -1; }
  WeightsMode ShowWeightsChooser() override { return Mode; }
};

// Message-box text as one line: line breaks become a blank.
std::string OneLine(std::string_view text);

}  // namespace kav
