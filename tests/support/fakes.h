#pragma once
// Test doubles for the user-interface services: a Ui that records every box and answers from a
// queue, and a Reporter that records every line, status and progress move.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/reporter.h"
#include "platform/ui.h"

namespace kav::test {

struct ShownMessage {
  std::string Text;
  MsgIcon Icon;
  MsgButtons Buttons;
  std::string Title;
};

class ScriptedUi : public Ui {
 public:
  // Answers given to message boxes with more than an OK button, in order; Cancel when empty.
  std::deque<MsgAnswer> Answers;
  // Answers of input boxes and file dialogs, in order; nullopt (cancel) when empty.
  std::deque<std::optional<std::string>> Inputs;
  std::deque<std::optional<std::string>> Files;

  std::vector<ShownMessage> Messages;
  std::vector<std::string> Prompts;       // input boxes and file dialogs, by their title
  std::vector<std::string> Defaults;      // the default answer each input box offered
  std::vector<std::string> InputPrompts;  // the prompt each input box showed

  MsgAnswer MessageBox(std::string_view text, MsgIcon icon, MsgButtons buttons,
                       std::string_view title = {}) override {
    Messages.push_back({std::string(text), icon, buttons, std::string(title)});
    if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
    if (Answers.empty()) return MsgAnswer::Cancel;
    MsgAnswer a = Answers.front();
    Answers.pop_front();
    return a;
  }
  std::optional<std::string> InputBox(std::string_view prompt, std::string_view title,
                                      std::string_view defaultText) override {
    InputPrompts.emplace_back(prompt);
    Defaults.emplace_back(defaultText);
    return Next(Inputs, title);
  }
  std::optional<std::string> OpenFileDialog(std::string_view title, std::string_view,
                                            std::string_view) override {
    return Next(Files, title);
  }
  std::optional<std::string> SaveFileDialog(std::string_view title, std::string_view,
                                            std::string_view, std::string_view) override {
    return Next(Files, title);
  }

 private:
  std::optional<std::string> Next(std::deque<std::optional<std::string>>& q,
                                  std::string_view title) {
    Prompts.emplace_back(title);
    if (q.empty()) return std::nullopt;
    auto v = q.front();
    q.pop_front();
    return v;
  }
};

class RecordingReporter : public Reporter {
 public:
  std::vector<std::string> Lines;
  std::vector<std::string> Statuses;  // "key=text"
  std::vector<std::string> ProgressTexts;
  int ShowCount = 0;

 protected:
  void OnLogLine(std::string_view text) override { Lines.emplace_back(text); }
  void OnShowLog() override { ++ShowCount; }
  void OnProgress(int32_t, float, const std::string& text) override {
    ProgressTexts.push_back(text);
  }
  void OnStatus(std::string_view key, std::string_view text) override {
    Statuses.push_back(std::string(key) + "=" + std::string(text));
  }
};

}  // namespace kav::test
