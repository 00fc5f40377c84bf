#pragma once
// kavernis-cli: the batch front end over the same core as the window.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "cli/cli_services.h"
#include "model/model.h"
#include "model/textures.h"
#include "weights/edit_state.h"
#include "weights/skin_select.h"

namespace kav {

inline constexpr int ExitOk = 0, ExitFailed = 1, ExitUsage = 2;

// Everything one run works on: a model, the editing state and the stderr services.
struct CliSession {
  std::FILE* Out;
  std::FILE* Err;
  Model TheModel;
  EditState Edit;
  CliUi Dialogs;
  CliReporter Report;
  NoTextures Textures;
  MeshSelection Selection;
  // After Load: why the file read is less than a whole model (empty when it is whole).
  std::string Incomplete;

  CliSession(std::FILE* out, std::FILE* err)
      : Out(out), Err(err), Dialogs(err), Report(err), Selection(TheModel, Edit, Dialogs) {}
  bool Load(const std::string& path);
  bool Write(const std::string& path);
};

// The words after the subcommand, with the flags that every command shares taken out.
struct CliArgs {
  std::vector<std::string> Words;
  bool Yes = false;
};

struct CliCommand {
  std::string Name;
  std::string Usage;    // the line shown by --help
  std::function<int(CliSession&, CliArgs&)> Run;
};

// Subcommands register themselves here; each lives in a file of its own.
std::vector<CliCommand>& CliCommands();
struct CliRegistration {
  explicit CliRegistration(CliCommand command);
};

// Prints "kavernis-cli: <text>" and the hint to --help on err; returns ExitUsage.
int UsageError(CliSession& session, const std::string& text);

int RunCli(int argc, char** argv, std::FILE* out, std::FILE* err);

}  // namespace kav
