#pragma once
// kavernis-cli: the batch front end over the same core as the window.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_args.h"
#include "cli/cli_services.h"
#include "editor/editor.h"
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
  // Whether Load goes on with such a file (--partial); otherwise Load fails on it.
  bool AcceptPartial = false;
  Settings Options;
  AliasTable Aliases;
  CliChoosers Choose;
  // The same commands as the window's, run on this session's model.
  Editor Commands;

  CliSession(std::FILE* out, std::FILE* err)
      : Out(out),
        Err(err),
        Dialogs(err),
        Report(err),
        Selection(TheModel, Edit, Dialogs),
        Commands(TheModel, Edit, Options, Aliases, {Dialogs, Report, Choose}) {}
  // Reads the model; false after saying why (the loader's message), also for a file cut inside
  // a block or holding no model blocks unless AcceptPartial. The textures go to textures when
  // given (a command that draws), else nowhere.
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

// Prints "kavernis-cli: <text>" and the hint to --help on err; returns ExitUsage.
int UsageError(CliSession& session, const std::string& text);

// The whole --help text.
std::string CliHelpText();

int RunCli(int argc, char** argv, std::FILE* out, std::FILE* err);

}  // namespace kav
