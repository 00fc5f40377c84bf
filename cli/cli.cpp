/*
 * Runs one command of the batch tool, from its argument words to an exit status. Commands add
 * themselves to a shared list; RunCli answers help and version requests, finds the command by
 * name, has its words parsed and checked, sets up the session from them and calls its Run. Within
 * a command, Load fills the session's document, the mesh helpers pick a mesh or return 0 after a
 * message, and Write saves the model.
 */
#include "cli/cli.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "model/strings.h"
#include "model/vhm_writer.h"
#include "platform/version.h"

namespace kav {

// The list is built on the first call, so a registration that runs before this file's own statics
// still finds it ready.
std::vector<CliCommand>& CliCommands() {
  static std::vector<CliCommand> commands;
  return commands;
}

CliRegistration::CliRegistration(CliCommand command) {
  CliCommands().push_back(std::move(command));
}

// The order in which --help lists the commands: each file registers its own, in whatever order
// the files happen to start, so the listing follows this declaration (a command not named here
// comes after these, by name).
constexpr std::string_view CliHelpOrder[] = {
    "convert",      "stats",       "check",          "mirror",  "auto-assign",
    "reassign",     "clean",       "transfer",       "normals", "weights-save",
    "weights-load", "export-gltf", "import-weights", "render",
};

// The pointers lead into the registry's own vector, so they hold until another command is
// registered.
std::vector<const CliCommand*> CliCommandsInHelpOrder() {
  auto rank = [](const CliCommand* c) {
    // A name missing from the list ranks one past its end: convert is 0, render 13 and an unlisted
    // command 14, which leaves the name to decide among the unlisted ones.
    const auto* at = std::find(std::begin(CliHelpOrder), std::end(CliHelpOrder), c->Name);
    return static_cast<size_t>(at - std::begin(CliHelpOrder));
  };
  std::vector<const CliCommand*> listed;
  for (const CliCommand& c : CliCommands()) listed.push_back(&c);
  std::sort(listed.begin(), listed.end(), [&](const CliCommand* a, const CliCommand* b) {
    return std::pair(rank(a), a->Name) < std::pair(rank(b), b->Name);
  });
  return listed;
}

bool CliSession::Load(const std::string& path, TextureLoader* textures) {
  // The log line already goes to stderr; a box with the same text would repeat it.
  if (Doc.Read(path, ReadOptions{false, &Incomplete, textures}) == LoadOutcome::Failed)
    return false;
  // Incomplete is filled by the read above, so AcceptPartial has to be set before Load is called.
  if (Incomplete.empty() || AcceptPartial) return true;
  // What was read would pass for the whole model in what the command writes.
  Fail("'" + path + "' is not a whole model; --partial goes on with what was read");
  return false;
}

bool CliSession::Write(const std::string& path) { return WriteVHM(TheModel, path, Dialogs); }

// Prints and returns; the caller still has to turn the failure into its own result.
void CliSession::Fail(const std::string& text) {
  std::fprintf(Err, "kavernis-cli: %s\n", text.c_str());
}

// Mesh numbers start at 1, which leaves 0 free to mean none. When two meshes share a name, the
// lower number wins.
int32_t CliSession::MeshNamed(const std::string& name) {
  for (int32_t m = 1; m <= TheModel.MeshCount(); ++m)
    if (TheModel.Meshes[m].Name == name) return m;
  Fail("no mesh named " + QuoteForMessage(name));
  return 0;
}

// The edit target stays switched even when the model lacks that mesh and 0 is returned.
int32_t CliSession::EditMesh(bool shadow) {
  Edit.EditTarget = shadow ? 1 : 0;
  int32_t mesh = Edit.EditedMesh(TheModel);
  if (TheModel.IsValidMesh(mesh)) return mesh;
  Fail(std::string("the model has no ") + (shadow ? "shadow" : "skin") + " mesh");
  return 0;
}

// Without --mesh this goes through EditMesh and so also sets the edit target to the skin; with
// --mesh the edit target is left as it was.
int32_t CliSession::AssignedMesh(const CliArgs& args) {
  const auto name = args.Value("--mesh");
  const int32_t mesh = name ? MeshNamed(*name) : EditMesh(false);
  if (mesh == 0) return 0;
  const Mesh& m = TheModel.Meshes[mesh];
  // A mesh that is not a skin passes this test, whichever number it has.
  if (m.IsSkin && mesh != TheModel.SkinMesh && mesh != TheModel.ShadowMesh) {
    Fail("mesh " + QuoteForMessage(m.Name) +
         " is neither the skin nor the shadow mesh; the model file would not keep its "
         "assignments");
    return 0;
  }
  return mesh;
}

int UsageError(CliSession& session, const std::string& text) {
  std::fprintf(session.Err, "kavernis-cli: %s\nTry 'kavernis-cli --help' for more information.\n",
               text.c_str());
  return ExitUsage;
}

std::string CliHelpText() {
  std::string text =
      "Usage: kavernis-cli COMMAND [ARGUMENTS...]\n"
      "Batch tool for Varnholt creature models (.vhm).\n\n"
      "Commands:\n";
  for (const CliCommand* c : CliCommandsInHelpOrder()) text += CommandUsage(*c);
  text += "\nOptions:\n" + OptionUsage(CommonCliOptions()) + OptionUsage({PartialOptionHelp()}) +
          OptionUsage({{"--help", "", "show this help and exit"},
                       {"--version", "", "show the version and exit"}}) +
          "\nAn OUT name ends in the extension shown; no command writes over a file it reads,\n"
          "but for a model written in place.\n"
          "\nExit status: 0 success, 1 the operation failed, 2 bad usage.\n"
          "Messages and log lines go to stderr.\n";
  return text;
}

// Help and version are looked for among all the words before a command is chosen, so they work
// after a command name too. The search stops at "--", which lets a later word spelled --help reach
// the command as an argument.
int RunCli(int argc, char** argv, std::FILE* out, std::FILE* err) {
  CliSession session(out, err);
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& a : args) {
    if (a == "--") break;
    if (a == "--help" || a == "-h") {
      std::fputs(CliHelpText().c_str(), out);
      return ExitOk;
    }
    if (a == "--version") {
      std::fprintf(out, "kavernis-cli %s\n", ProgramVersionText().c_str());
      return ExitOk;
    }
  }
  if (args.empty()) return UsageError(session, "missing command");

  for (const CliCommand& c : CliCommands()) {
    if (c.Name != args[0]) continue;
    CliArgs parsed;
    if (auto problem = ParseCliArgs(c, {args.begin() + 1, args.end()}, parsed))
      return UsageError(session, *problem);
    // Comes after the parse because it pairs the positional words with the declared arguments,
    // whose number the parse has checked.
    if (auto problem = CheckFileArguments(c, parsed)) return UsageError(session, *problem);
    session.Dialogs.SetAnswerYes(parsed.Yes);
    session.AcceptPartial = parsed.Has("--partial");
    return c.Run(session, parsed);
  }
  return UsageError(session, "unknown command '" + args[0] + "'");
}

}  // namespace kav
