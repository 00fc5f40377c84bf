/*
 * Replaces dialogs and the log window with lines on stderr, so a batch run never waits for input.
 */
#include "cli/cli_services.h"

namespace kav {

std::string OneLine(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      // A CR LF pair is one break and gives one blank, not two.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      line.push_back(' ');
    } else {
      line.push_back(c);
    }
  }
  return line;
}

MsgAnswer CliUi::MessageBox(std::string_view text, MsgIcon, MsgButtons buttons, std::string_view) {
  std::string line = OneLine(text);
  std::fprintf(err_, "%s\n", line.c_str());
  if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
  return answerYes_ ? MsgAnswer::Yes : MsgAnswer::No;
}

std::optional<std::string> CliUi::InputBox(std::string_view prompt, std::string_view,
                                           std::string_view) {
  std::string line = OneLine(prompt);
  std::fprintf(err_, "%s\n", line.c_str());
  // No text can be typed, so the prompt counts as cancelled even with --yes.
  return std::nullopt;
}

void CliReporter::OnLogLine(std::string_view text) {
  // Written by length, since a string_view need not end in a zero byte.
  std::fwrite(text.data(), 1, text.size(), err_);
  std::fputc('\n', err_);
}

}  // namespace kav
