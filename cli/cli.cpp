#include "cli/cli.h"

#include <cstring>

#include "model/vhm_reader.h"
#include "model/vhm_writer.h"

namespace kav {

std::vector<CliCommand>& CliCommands() {
  static std::vector<CliCommand> commands;
  return commands;
}

CliRegistration::CliRegistration(CliCommand command) {
  CliCommands().push_back(std::move(command));
}

bool CliSession::Load(const std::string& path) {
  // The log line already goes to stderr; a box with the same text would repeat it.
  return LoadVHM(TheModel, path,
                 LoadServices{Report, Dialogs, Textures, Selection, false, &Incomplete});
}

bool CliSession::Write(const std::string& path) { return WriteVHM(TheModel, path, Dialogs); }

int UsageError(CliSession& session, const std::string& text) {
  std::fprintf(session.Err, "kavernis-cli: %s\nTry 'kavernis-cli --help' for more information.\n",
               text.c_str());
  return ExitUsage;
}

namespace {

void PrintHelp(std::FILE* out) {
  std::fprintf(out,
               "Usage: kavernis-cli COMMAND [ARGUMENTS...]\n"
               "Batch tool for Varnholt creature models (.vhm).\n\n"
               "Commands:\n");
  for (const CliCommand& c : CliCommands()) std::fprintf(out, "  %s\n", c.Usage.c_str());
  std::fprintf(out,
               "\nOptions:\n"
               "  --yes      answer Yes to every question the command would ask\n"
               "  --help     show this help and exit\n"
               "  --version  show the version and exit\n\n"
               "Exit status: 0 success, 1 the operation failed, 2 bad usage.\n"
               "Messages and log lines go to stderr.\n");
}

}  // namespace

int RunCli(int argc, char** argv, std::FILE* out, std::FILE* err) {
  CliSession session(out, err);
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& a : args) {
    if (a == "--") break;
    if (a == "--help" || a == "-h") {
      PrintHelp(out);
      return ExitOk;
    }
    if (a == "--version") {
      std::fprintf(out, "kavernis-cli 0.2.7\n");
      return ExitOk;
    }
  }
  if (args.empty()) return UsageError(session, "missing command");

  const std::string name = args[0];
  CliArgs cliArgs;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--yes") cliArgs.Yes = true;
    else cliArgs.Words.push_back(args[i]);
  }
  session.Dialogs.SetAnswerYes(cliArgs.Yes);
  for (const CliCommand& c : CliCommands())
    if (c.Name == name) return c.Run(session, cliArgs);
  return UsageError(session, "unknown command '" + name + "'");
}

}  // namespace kav
