#pragma once
// A Ui and a Reporter that show nothing, for the programs that run the core without a person:
// the benchmarks and the fuzz targets. The Ui counts its message boxes, answers every question
// with the answer it was given and every file dialog with File (none unless set).
#include <optional>
#include <string>
#include <string_view>

#include "platform/reporter.h"
#include "platform/ui.h"

namespace kav {

class QuietUi : public Ui {
 public:
  explicit QuietUi(MsgAnswer answer = MsgAnswer::Yes) : answer_(answer) {}
  int Messages = 0;
  std::optional<std::string> File;

  MsgAnswer MessageBox(std::string_view, MsgIcon, MsgButtons buttons, std::string_view) override {
    ++Messages;
    return buttons == MsgButtons::Ok ? MsgAnswer::Ok : answer_;
  }
  std::optional<std::string> InputBox(std::string_view, std::string_view,
                                      std::string_view) override {
    return std::nullopt;
  }
  std::optional<std::string> OpenFileDialog(std::string_view, std::string_view,
                                            std::string_view) override {
    return File;
  }
  std::optional<std::string> SaveFileDialog(std::string_view, std::string_view, std::string_view,
                                            std::string_view) override {
    return File;
  }

 private:
  MsgAnswer answer_;
};

class QuietReporter : public Reporter {
 protected:
  void OnLogLine(std::string_view) override {}
  void OnShowLog() override {}
};

}  // namespace kav
