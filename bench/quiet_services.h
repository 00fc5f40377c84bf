#pragma once
// A Ui and a Reporter that show nothing, for benchmarks: the Ui counts its message boxes and
// answers every question with the answer it was given.
#include <optional>
#include <string>

#include "platform/reporter.h"
#include "platform/ui.h"

namespace kav::bench {

class QuietUi : public Ui {
 public:
  explicit QuietUi(MsgAnswer answer = MsgAnswer::Yes) : answer_(answer) {}
  int Messages = 0;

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
    return std::nullopt;
  }
  std::optional<std::string> SaveFileDialog(std::string_view, std::string_view, std::string_view,
                                            std::string_view) override {
    return std::nullopt;
  }

 private:
  MsgAnswer answer_;
};

class QuietReporter : public Reporter {
 protected:
  void OnLogLine(std::string_view) override {}
  void OnShowLog() override {}
};

}  // namespace kav::bench
