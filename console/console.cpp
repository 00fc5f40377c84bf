/*
 * Turns one typed line into the lines that answer it. RunConsoleCommand lets ParseConsoleCommand
 * look up the first word that ConsoleWords splits off, then switches on the command found. The
 * context is the caller's: one command flips its mode flag, the others read the camera or the
 * aliases.
 */
#include "console/console.h"

#include "model/strings.h"

namespace kav {
namespace {

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The camera values are written as the statistics write floats, in the user's decimal sign.
std::string CameraValue(float value, char separator) {
  std::string text = NumberText(value);
  for (char& c : text)
    if (c == '.') c = separator;
  return "   " + text;
}

std::vector<std::string> CamLines(std::string_view answer, const ConsoleContext& context) {
  const ConsoleCamera& c = context.Camera;
  std::vector<std::string> lines{std::string(answer)};
  for (float value : {c.AngleX, c.AngleY, c.AngleZ, c.PanX, c.PanY, c.Distance})
    lines.push_back(CameraValue(value, context.DecimalSeparator));
  return lines;
}

}  // namespace

std::vector<std::string> ConsoleWords(std::string_view answer) {
  std::vector<std::string> words;
  size_t start = 0;
  for (;;) {
    size_t blank = answer.find(' ', start);
    // With no blank left, npos - start exceeds what remains and substr takes the rest. "a  b"
    // gives "a", "" and "b"; an empty answer gives one empty word.
    words.emplace_back(answer.substr(start, blank - start));
    if (blank == std::string_view::npos) return words;
    start = blank + 1;
  }
}

ConsoleCommand ParseConsoleCommand(std::string_view answer) {
  // front() needs no check, as ConsoleWords returns at least one word. A leading blank makes that
  // word empty, so " cam" is Unknown.
  const std::string word = LowerAscii(ConsoleWords(answer).front());
  if (word == "cam") return ConsoleCommand::Cam;
  if (word == "nosleep") return ConsoleCommand::NoSleep;
  if (word == "alias") return ConsoleCommand::Alias;
  return ConsoleCommand::Unknown;
}

std::vector<std::string> RunConsoleCommand(std::string_view answer, ConsoleContext& context) {
  switch (ParseConsoleCommand(answer)) {
    case ConsoleCommand::Cam:
      return CamLines(answer, context);
    case ConsoleCommand::NoSleep:
      // The field is a reference, so this changes the caller's own flag; the text then names the
      // new state.
      context.DedicatedMode = !context.DedicatedMode;
      return {context.DedicatedMode ? "Dedicated mode." : "Efficiency mode."};
    case ConsoleCommand::Alias:
      return AliasListing(context.Aliases);
    case ConsoleCommand::Unknown:
      break;
  }
  return {std::string(BadCommandLine)};
}

}  // namespace kav
