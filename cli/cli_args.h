#pragma once
// The argument layer of kavernis-cli: every command declares its arguments and options once,
// and the parsing, the checks, the error texts and the --help lines all come from that table.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kav {

struct CliSession;

struct CliOption {
  std::string Name;                  // "--mesh"
  std::string Value;                 // what the value is ("NAME"); empty for a flag
  std::string Help;                  // the --help text; a line feed starts another line
  std::vector<std::string> Choices;  // the only values taken, when not empty
  bool Required = false;

  CliOption(std::string name, std::string value = {}, std::string help = {},
            std::vector<std::string> choices = {}, bool required = false)
      : Name(std::move(name)),
        Value(std::move(value)),
        Help(std::move(help)),
        Choices(std::move(choices)),
        Required(required) {}
};

// What the words after the command name said, checked against the command's declaration.
struct CliArgs {
  std::vector<std::string> Positional;
  std::vector<std::pair<std::string, std::string>> Given;  // option and value ("" for a flag)
  bool Yes = false;

  bool Has(std::string_view option) const;
  // The value of the last occurrence.
  std::optional<std::string> Value(std::string_view option) const;
  // The values of every occurrence, in the order given, for an option that may be repeated.
  std::vector<std::string> Values(std::string_view option) const;
};

struct CliCommand {
  std::string Name;
  // The positional arguments in order ("IN.vhm"); a last one written "[NAME...]" takes any
  // number of words, including none. The spelling declares the files: "IN.ext" is a file the
  // command reads, "OUT.ext" (alternatives joined by "|": "OUT.glb|OUT.gltf") one it writes,
  // whose name must end in one of those extensions. An output is never the file of an input
  // of another kind (writing a model in place is fine, a glTF file over it is not).
  std::vector<std::string> Arguments;
  std::vector<CliOption> Options;
  std::string Summary;  // the --help text; a line feed starts another line
  std::function<int(CliSession&, const CliArgs&)> Run;
};

// The options every command takes (--yes).
const std::vector<CliOption>& CommonCliOptions();

// --partial, for every command that reads a model: a file cut inside a block or holding no
// model blocks is refused unless it is given. Its help is the one line of the common options.
CliOption PartialOption();
// The line --help shows for --partial among the common options.
CliOption PartialOptionHelp();

// Reads the words after the command name. Returns what is wrong, nullopt when all is well.
std::optional<std::string> ParseCliArgs(const CliCommand& command,
                                        const std::vector<std::string>& words, CliArgs& out);

// The checks of the file arguments that come before anything is read: every output name ends in
// its declared extension (a device or a pipe that exists takes any name), and no output is the
// same file as an input of another kind (compared as files, through links). What is wrong, or
// nullopt. Call after ParseCliArgs accepted the words.
std::optional<std::string> CheckFileArguments(const CliCommand& command, const CliArgs& args);

// The lines --help shows for the command, each ending in a line feed.
std::string CommandUsage(const CliCommand& command);
// The lines --help shows for options (the common ones), each ending in a line feed.
std::string OptionUsage(const std::vector<CliOption>& options);

}  // namespace kav
