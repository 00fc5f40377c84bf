#pragma once
// The diagnostics console: one typed line in, the lines for the Info Log out. The window asks
// for the line and writes the answer; everything between lives here, free of any window.
#include <string>
#include <string_view>
#include <vector>

#include "weights/alias.h"

namespace kav {

inline constexpr std::string_view ConsoleTitle = "Command";
inline constexpr std::string_view ConsolePrompt = "Command:";
inline constexpr std::string_view BadCommandLine = "Bad or unknown command...";

enum class ConsoleCommand { Unknown, Cam, NoSleep, Alias };

// The values of the current camera that "cam" lists, in its order.
struct ConsoleCamera {
  float AngleX = 0, AngleY = 0, AngleZ = 0, PanX = 0, PanY = 0, Distance = 0;
};

// What the commands read and change.
struct ConsoleContext {
  ConsoleCamera Camera;
  const AliasTable& Aliases;
  bool& DedicatedMode;
  char DecimalSeparator = '.';
};

// The words of an answer: every single blank separates, so blanks in a row give empty words
// and nothing is trimmed. Only the blank itself separates; a tab is part of a word.
std::vector<std::string> ConsoleWords(std::string_view answer);

// The command named by the first word, compared in lower case.
ConsoleCommand ParseConsoleCommand(std::string_view answer);

// Runs the answer's command and returns the lines it writes to the Info Log.
std::vector<std::string> RunConsoleCommand(std::string_view answer, ConsoleContext& context);

}  // namespace kav
