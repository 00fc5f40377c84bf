#pragma once
// kavernis-cli: the batch front end over the same core as the window.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_args.h"
#include "cli/cli_services.h"
#include "editor/document.h"

namespace kav {

inline constexpr int ExitOk = 0, ExitFailed = 1, ExitUsage = 2;

// Everything one run works on: the stderr services and one editor document, the same as the
// window's; the names below are the document's parts.
struct CliSession {
  std::FILE* Out;
  std::FILE* Err;
  CliUi Dialogs;
  CliReporter Report;
  CliChoosers Choose;
  DiskFiles Files;
  Document Doc;
  Model& TheModel;
  EditState& Edit;
  Settings& Options;
  AliasTable& Aliases;
  // The same commands as the window's, run on this session's model.
  Editor& Commands;
  // After Load: why the file read is less than a whole model (empty when it is whole).
  std::string Incomplete;
  // Whether Load goes on with such a file (--partial); otherwise Load fails on it.
  bool AcceptPartial = false;

  CliSession(std::FILE* out, std::FILE* err)
      : Out(out),
        Err(err),
        Dialogs(err),
        Report(err),
        Doc({Dialogs, Report, Choose, Files, nullptr, {}}),
        TheModel(Doc.TheModel()),
        Edit(Doc.Edit()),
        Options(Doc.Options()),
        Aliases(Doc.Aliases()),
        Commands(Doc.Commands()) {}
  // Reads the model as the document, as the window opens one; false after saying why (the
  // loader's message), also for a file cut inside a block or holding no model blocks unless
  // AcceptPartial. The textures go to textures when given (a command that draws), else nowhere.
  bool Load(const std::string& path, TextureLoader* textures = nullptr);
  bool Write(const std::string& path);
  // "kavernis-cli: <text>" on stderr, for a failure that is not bad usage.
  void Fail(const std::string& text);
  // The mesh of that name; 0 after saying there is none.
  int32_t MeshNamed(const std::string& name);
  // Makes the skin mesh (or the shadow mesh) the edited one, as the panel's option does, and
  // returns it; 0 after saying the model has none.
  int32_t EditMesh(bool shadow);
  // The mesh named by --mesh, else the skin mesh, refused when it is a skin whose assignments the
  // model file would not keep (only the skin and the shadow skin keep theirs); 0 after saying why.
  int32_t AssignedMesh(const CliArgs& args);
};

// Subcommands register themselves here; each lives in a file of its own.
std::vector<CliCommand>& CliCommands();
struct CliRegistration {
  explicit CliRegistration(CliCommand command);
};
// The registered commands in the order --help lists them.
std::vector<const CliCommand*> CliCommandsInHelpOrder();

// Prints "kavernis-cli: <text>" and the hint to --help on err; returns ExitUsage.
int UsageError(CliSession& session, const std::string& text);

// The whole --help text.
std::string CliHelpText();

int RunCli(int argc, char** argv, std::FILE* out, std::FILE* err);

}  // namespace kav
