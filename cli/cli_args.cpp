/*
 * Turns the words after a command's name into parsed arguments, checks them against what the
 * command declares, and writes the usage text from the same declarations. ParseCliArgs sorts words
 * into positionals and options, then CheckFileArguments reads the argument spellings, such as
 * IN.vhm or OUT.vhm, to test the names given for output. Both return nothing on success and
 * otherwise a message for the caller to print. The spelling of an argument is therefore both help
 * text and rule, and changing it changes what is accepted.
 */
#include "cli/cli_args.h"

#include <sys/stat.h>

#include <algorithm>

#include "model/strings.h"
#include "platform/files.h"

namespace kav {
namespace {

constexpr size_t HelpColumn = 39;  // where the help texts start in --help
constexpr size_t OptionColumn = 17;

// True for a spelling like "[FILE...]", which stands for zero or more words.
bool TakesAnyNumber(const std::string& argument) {
  return argument.size() > 4 && argument.front() == '[' &&
         argument.compare(argument.size() - 4, 4, "...]") == 0;
}

// The name must match in full, so "--mesh=body" is not found as --mesh. The result points into the
// given vector, or is null.
const CliOption* FindOption(const std::vector<CliOption>& options, const std::string& name) {
  for (const CliOption& o : options)
    if (o.Name == name) return &o;
  return nullptr;
}

// Puts last before the final word and between before the others: a, b, c with ", " and " or "
// gives "a, b or c". A single word gets no separator.
std::string Joined(const std::vector<std::string>& words, const std::string& between,
                   const std::string& last) {
  std::string text;
  for (size_t i = 0; i < words.size(); ++i)
    text += (i == 0 ? "" : i + 1 == words.size() ? last : between) + words[i];
  return text;
}

// Choices take precedence over Value: an option --x with choices a and b is spelled "--x a|b".
std::string Spelled(const CliOption& o) {
  if (!o.Choices.empty()) return o.Name + " " + Joined(o.Choices, "|", "|");
  return o.Value.empty() ? o.Name : o.Name + " " + o.Value;
}

// "text" at the given column after "head", or on a line of its own when head is too long;
// further lines of text start at the same column.
std::string Column(const std::string& head, const std::string& text, size_t column) {
  std::string out = head;
  if (text.empty()) return out + "\n";
  // At least one space must separate head and text. With column 39, a head of 38 characters still
  // fits on the line, while one of 39 sends the text to the next.
  if (out.size() + 1 > column)
    out += "\n" + std::string(column, ' ');
  else
    out += std::string(column - out.size(), ' ');
  for (char c : text) out += c == '\n' ? "\n" + std::string(column, ' ') : std::string(1, c);
  return out + "\n";
}

std::string ArityText(const CliCommand& command) {
  std::vector<std::string> fixed;
  std::string rest;
  for (const std::string& a : command.Arguments)
    if (TakesAnyNumber(a))
      rest = " and optional " + a.substr(1, a.size() - 2);
    else
      fixed.push_back(a);
  return command.Name + " takes " + Joined(fixed, ", ", " and ") + rest;
}

// What an argument's spelling declares about its file.
struct FileArgument {
  bool IsFile = false;
  bool Written = false;
  std::vector<std::string> Extensions;  // lower case, without the period
};

// Reads alternatives separated by bars: "OUT.gltf|OUT.glb" gives a written file with the
// extensions gltf and glb. If one alternative starts with neither IN. nor OUT., the whole argument
// counts as no file. Written is taken from the last alternative, so a spelling should not mix the
// two.
FileArgument FileArgumentOf(const std::string& argument) {
  FileArgument file;
  size_t start = 0;
  for (;;) {
    const size_t bar = argument.find('|', start);
    const std::string_view word =
        std::string_view(argument).substr(start, bar == std::string::npos ? bar : bar - start);
    const bool in = word.starts_with("IN."), out = word.starts_with("OUT.");
    if (!in && !out) return {};
    file.IsFile = true;
    file.Written = out;
    file.Extensions.push_back(LowerAscii(word.substr(in ? 3 : 4)));
    if (bar == std::string::npos) return file;
    start = bar + 1;
  }
}

// The extension of the path's last component, lower case; empty when it has none.
std::string LowerExtension(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  // A period before the last slash belongs to a directory: "a.b/model" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return LowerAscii(std::string_view(path).substr(dot + 1));
}

bool SharesAKind(const FileArgument& a, const FileArgument& b) {
  for (const std::string& e : a.Extensions)
    if (std::find(b.Extensions.begin(), b.Extensions.end(), e) != b.Extensions.end()) return true;
  return false;
}

// A device or a pipe that is there (/dev/null, /dev/stdout in a pipeline) has no name to mistake.
bool IsStream(const std::string& path) {
  // A path that does not exist makes stat fail and so is no stream, which keeps the extension
  // check in force for a new output file.
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

}  // namespace

bool CliArgs::Has(std::string_view option) const {
  return std::any_of(Given.begin(), Given.end(), [&](const auto& g) { return g.first == option; });
}

// When an option is repeated, the last value wins; Values keeps them all in the order given. An
// option that takes no value yields an empty string here, not nullopt.
std::optional<std::string> CliArgs::Value(std::string_view option) const {
  std::optional<std::string> found;
  for (const auto& [name, value] : Given)
    if (name == option) found = value;
  return found;
}

std::vector<std::string> CliArgs::Values(std::string_view option) const {
  std::vector<std::string> values;
  for (const auto& [name, value] : Given)
    if (name == option) values.push_back(value);
  return values;
}

const std::vector<CliOption>& CommonCliOptions() {
  static const std::vector<CliOption> common = {
      {"--yes", "", "answer Yes to every question the command would ask"}};
  return common;
}

CliOption PartialOption() { return {"--partial"}; }

CliOption PartialOptionHelp() {
  return {"--partial", "",
          "go on with a model file that is cut inside a block\nor holds no model blocks, "
          "taking what was read\n(without it such a file fails the command: exit 1)"};
}

// Fills out as it goes, so after an error it holds the words read up to that point. Checks on
// required options and on the number of positionals wait until all words are read, since options
// may come before, between or after the positionals.
std::optional<std::string> ParseCliArgs(const CliCommand& command,
                                        const std::vector<std::string>& words, CliArgs& out) {
  bool positionalOnly = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    // A lone "-" and an empty word count as positionals. Anything longer that starts with a dash
    // is an option until "--" has been seen.
    if (positionalOnly || w.size() < 2 || w[0] != '-') {
      out.Positional.push_back(w);
      continue;
    }
    if (w == "--") {
      positionalOnly = true;
      continue;
    }
    if (w == "--yes") {
      out.Yes = true;
      continue;
    }
    const CliOption* o = FindOption(command.Options, w);
    if (!o) return "unknown option '" + w + "'";
    std::string value;
    if (!o->Value.empty() || !o->Choices.empty()) {
      if (i + 1 >= words.size()) return "option '" + w + "' needs a value";
      // The next word is taken as the value whatever it looks like, so a value such as -5 or "--"
      // needs no escape.
      value = words[++i];
      if (!o->Choices.empty() &&
          std::find(o->Choices.begin(), o->Choices.end(), value) == o->Choices.end())
        return w + " takes " + Joined(o->Choices, ", ", " or ") + ", not '" + value + "'";
    }
    out.Given.emplace_back(w, value);
  }
  for (const CliOption& o : command.Options)
    if (o.Required && !out.Has(o.Name)) return command.Name + " needs " + Spelled(o);
  size_t fixed = command.Arguments.size();
  // Only the last declared argument can be open-ended. With IN.vhm and "[FILE...]" declared, fixed
  // drops from 2 to 1, and one or more positionals are accepted.
  bool open = fixed > 0 && TakesAnyNumber(command.Arguments.back());
  if (open) --fixed;
  if (out.Positional.size() < fixed || (!open && out.Positional.size() > fixed))
    return ArityText(command);
  return std::nullopt;
}

// Relies on positionals standing in the order of the declared arguments, which are paired by
// index.
std::optional<std::string> CheckFileArguments(const CliCommand& command, const CliArgs& args) {
  const size_t n = std::min(command.Arguments.size(), args.Positional.size());
  for (size_t o = 0; o < n; ++o) {
    const FileArgument out = FileArgumentOf(command.Arguments[o]);
    if (!out.IsFile || !out.Written) continue;
    const std::string& path = args.Positional[o];
    const std::string extension = LowerExtension(path);
    if (!IsStream(path) &&
        std::find(out.Extensions.begin(), out.Extensions.end(), extension) == out.Extensions.end())
      return command.Arguments[o] + " must end in ." + Joined(out.Extensions, ", .", " or .") +
             ", not '" + path + "'";
    for (size_t i = 0; i < n; ++i) {
      const FileArgument in = FileArgumentOf(command.Arguments[i]);
      // An input that shares an extension with the output is let through, so a model can be
      // written in place. An input of another kind must not be the same file, since the output
      // would replace it with different content.
      if (i == o || !in.IsFile || in.Written || SharesAKind(in, out)) continue;
      if (SameFile(args.Positional[i], path))
        return "'" + path + "' is " + command.Arguments[i] + " itself: " + command.Name +
               " does not write " + command.Arguments[o] + " over the file it reads";
    }
  }
  return std::nullopt;
}

std::string CommandUsage(const CliCommand& command) {
  std::string head = "  " + command.Name;
  for (const std::string& a : command.Arguments) head += " " + a;
  std::vector<const CliOption*> optional;
  for (const CliOption& o : command.Options)
    if (o.Required)
      head += " " + Spelled(o);
    else
      optional.push_back(&o);
  // A long list of options is named once; each is shown below the command, with its help when
  // it has one.
  const bool listed = optional.size() > 2;
  // Up to two optional options are spelled out in the head line; from three on, "[OPTIONS]" stands
  // for them. Required options stay in the head either way.
  if (listed) {
    head += " [OPTIONS]";
  } else {
    for (const CliOption* o : optional) head += " [" + Spelled(*o) + "]";
  }
  std::string text = Column(head, command.Summary, HelpColumn);
  // An option with help gets a line of its own even when the head already spells it. Its name
  // starts at column 39 and its help at 56, so a spelling of up to 16 characters keeps its help on
  // the same line.
  for (const CliOption& o : command.Options)
    if (!o.Help.empty() || (listed && !o.Required))
      text += Column(std::string(HelpColumn, ' ') + Spelled(o), o.Help, HelpColumn + OptionColumn);
  return text;
}

std::string OptionUsage(const std::vector<CliOption>& options) {
  std::string text;
  // Column 13 leaves two spaces after the indented "--partial" or "--version", which take up 11.
  for (const CliOption& o : options) text += Column("  " + Spelled(o), o.Help, 13);
  return text;
}

}  // namespace kav
