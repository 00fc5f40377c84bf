#include "cli/cli_args.h"

#include <algorithm>

namespace kav {
namespace {

constexpr size_t HelpColumn = 39;  // where the help texts start in --help
constexpr size_t OptionColumn = 17;

bool TakesAnyNumber(const std::string& argument) {
  return argument.size() > 4 && argument.front() == '[' &&
         argument.compare(argument.size() - 4, 4, "...]") == 0;
}

const CliOption* FindOption(const std::vector<CliOption>& options, const std::string& name) {
  for (const CliOption& o : options)
    if (o.Name == name) return &o;
  return nullptr;
}

std::string Joined(const std::vector<std::string>& words, const std::string& between,
                   const std::string& last) {
  std::string text;
  for (size_t i = 0; i < words.size(); ++i)
    text += (i == 0 ? "" : i + 1 == words.size() ? last : between) + words[i];
  return text;
}

std::string Spelled(const CliOption& o) {
  if (!o.Choices.empty()) return o.Name + " " + Joined(o.Choices, "|", "|");
  return o.Value.empty() ? o.Name : o.Name + " " + o.Value;
}

// "text" at the given column after "head", or on a line of its own when head is too long;
// further lines of text start at the same column.
std::string Column(const std::string& head, const std::string& text, size_t column) {
  std::string out = head;
  if (text.empty()) return out + "\n";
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

}  // namespace

bool CliArgs::Has(std::string_view option) const {
  return std::any_of(Given.begin(), Given.end(), [&](const auto& g) { return g.first == option; });
}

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

std::optional<std::string> ParseCliArgs(const CliCommand& command,
                                        const std::vector<std::string>& words, CliArgs& out) {
  bool positionalOnly = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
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
  bool open = fixed > 0 && TakesAnyNumber(command.Arguments.back());
  if (open) --fixed;
  if (out.Positional.size() < fixed || (!open && out.Positional.size() > fixed))
    return ArityText(command);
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
  // A long list of options is named once; each is explained below the command.
  if (optional.size() > 2) {
    head += " [OPTIONS]";
  } else {
    for (const CliOption* o : optional) head += " [" + Spelled(*o) + "]";
  }
  std::string text = Column(head, command.Summary, HelpColumn);
  for (const CliOption& o : command.Options)
    if (!o.Help.empty())
      text += Column(std::string(HelpColumn, ' ') + Spelled(o), o.Help, HelpColumn + OptionColumn);
  return text;
}

std::string OptionUsage(const std::vector<CliOption>& options) {
  std::string text;
  for (const CliOption& o : options) text += Column("  " + Spelled(o), o.Help, 13);
  return text;
}

}  // namespace kav
