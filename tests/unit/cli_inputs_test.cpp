// What kavernis-cli reads before it writes: a model file that is less than a model, an output
// name that would replace the input, a pipe where a file belongs, and input that would make its
// messages as long as itself.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "cli/cli.h"
#include "tests/support/run_cli.h"
#include "tests/support/scratch_folder.h"

namespace kav {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::RunCli;
using test::ScratchFolder;

const std::string kWorkedExample = KAV_FIXTURES "/worked_example.vhm";

const CliCommand* Registered(const std::string& name) {
  for (const CliCommand& c : CliCommands())
    if (c.Name == name) return &c;
  return nullptr;
}

bool ReadsAModel(const CliCommand& c) {
  for (const char* model : {"IN.vhm", "SRC.vhm", "DST.vhm"})
    if (std::find(c.Arguments.begin(), c.Arguments.end(), model) != c.Arguments.end()) return true;
  return false;
}

// The example with every vertex assigned, so that every command can run on it, and the files
// the commands take besides a model, made from it by the tool itself.
struct Inputs {
  ScratchFolder& Folder;
  std::string Whole, Wif, Glb;

  explicit Inputs(ScratchFolder& folder) : Folder(folder) {
    std::string text = ReadBytes(kWorkedExample);
    text.replace(text.find("(0,1,0),-1"), 10, "(0,1,0),1");
    Whole = folder.Write("whole.vhm", text);
    Wif = folder.File("whole.wif");
    EXPECT_EQ(RunCli({"weights-save", Whole, Wif}).Status, 0);
    if (Registered("export-gltf")) {
      Glb = folder.File("whole.glb");
      EXPECT_EQ(RunCli({"export-gltf", Whole, Glb}).Status, 0);
    }
  }

  // The words that run command c on model, writing into a file named out plus the extension.
  std::vector<std::string> ArgsFor(const CliCommand& c, const std::string& model,
                                   const std::string& out) const {
    std::vector<std::string> args{c.Name};
    for (const std::string& a : c.Arguments) {
      const std::string first = a.substr(0, a.find('|'));
      if (a == "IN.vhm" || a == "SRC.vhm" || a == "DST.vhm")
        args.push_back(model);
      else if (a == "IN.wif")
        args.push_back(Wif);
      else if (a == "IN.glb")
        args.push_back(Glb);
      else if (first.starts_with("OUT."))
        args.push_back(Folder.File(out + first.substr(3)));
      else if (!a.starts_with("["))
        ADD_FAILURE() << c.Name << ": no file for " << a;
    }
    // What the required options name in the example: its mesh, and for re-assign the
    // unassigned vertices (none in the whole example) and its first bone.
    const std::map<std::string, std::string> values{
        {"--mesh", "Raptor"}, {"--from", "NONE"}, {"--to", "1"}};
    for (const CliOption& o : c.Options) {
      if (!o.Required) continue;
      const auto value = values.find(o.Name);
      if (value == values.end()) {
        ADD_FAILURE() << c.Name << ": no value for " << o.Name;
        continue;
      }
      args.insert(args.end(), {o.Name, value->second});
    }
    return args;
  }
};

std::vector<std::string> OutputsIn(const ScratchFolder& folder, const std::string& stem) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder.Path()))
    if (entry.path().filename().string().starts_with(stem)) found.push_back(entry.path());
  return found;
}

// Every command that reads a model but check (which reports a cut file as its own failure)
// refuses a file cut inside a block, and a text that holds no model blocks, with the loader's
// reason and exit status 1, and writes nothing; --partial takes what was read.
TEST(CliInputs, EveryCommandThatReadsAModelRefusesLessThanAModel) {
  ScratchFolder folder;
  Inputs inputs(folder);
  const std::string whole = ReadBytes(inputs.Whole), cutAfter = " scale = 1\r\n";
  const std::string cut =
      folder.Write("cut.vhm", whole.substr(0, whole.find(cutAfter) + cutAfter.size()));
  // Prose that happens to begin a line with a keyword, as in a README given by mistake.
  const std::string prose =
      folder.Write("readme.txt", "About the tool\nbone is a joint of one skin;\nmesh names ...\n");
  const struct {
    std::string Path, Reason;
  } partials[] = {
      {cut,
       "The file ends inside the block of instance \"Raptor\" that starts on line 30; the rest of "
       "the model is missing.\n"},
      {prose, "The file holds no model blocks.\n"}};

  int commands = 0;
  for (const CliCommand& c : CliCommands()) {
    if (!ReadsAModel(c) || c.Name == "check") continue;
    ++commands;
    for (const auto& p : partials) {
      const test::CliResult r = RunCli(inputs.ArgsFor(c, p.Path, "refused"));
      EXPECT_EQ(r.Status, 1) << c.Name << " " << p.Path << "\n" << r.Err;
      // The loader's reason comes first, the refusal last.
      EXPECT_EQ(r.Err.rfind(p.Reason, 0), 0u) << c.Name << ": " << r.Err;
      const std::string refusal = "kavernis-cli: '" + p.Path +
                                  "' is not a whole model; --partial goes on with what was read\n";
      EXPECT_TRUE(r.Err.ends_with(refusal)) << c.Name << ": " << r.Err;
      EXPECT_EQ(r.Out, "") << c.Name;
      EXPECT_EQ(OutputsIn(folder, "refused"), std::vector<std::string>{}) << c.Name;
    }
    std::vector<std::string> args = inputs.ArgsFor(c, cut, "taken");
    args.push_back("--partial");
    const test::CliResult taken = RunCli(args);
    EXPECT_EQ(taken.Status, 0) << c.Name << "\n" << taken.Err;
    EXPECT_NE(taken.Err.find(partials[0].Reason), std::string::npos) << c.Name;
    EXPECT_EQ(taken.Err.find("is not a whole model"), std::string::npos) << c.Name;
    if (c.Name == "stats") {
      EXPECT_NE(taken.Out.find("Raptor"), std::string::npos);
    } else {
      EXPECT_EQ(OutputsIn(folder, "taken").size(), 1u) << c.Name;
    }
    for (const std::string& f : OutputsIn(folder, "taken")) fs::remove_all(f);
  }
  EXPECT_GE(commands, 8);

  // check takes no --partial: it fails on such a file whatever the rest holds.
  EXPECT_EQ(RunCli({"check", cut}).Status, 1);
  EXPECT_EQ(RunCli({"check", cut, "--partial"}).Status, 2);
}

// A mistyped output name never replaces the model with another kind of file, nor writes a file
// named like another kind; writing a model in place, or into a device, goes on.
TEST(CliInputs, AnOutputNeverReplacesAnInputOfAnotherKind) {
  ScratchFolder folder;
  Inputs inputs(folder);
  const std::string m = inputs.Whole, before = ReadBytes(m);
  const std::string wifNamedVhm = folder.File("weights.vhm");
  fs::copy_file(inputs.Wif, wifNamedVhm);
  fs::create_hard_link(m, folder.File("hard.wif"));
  fs::create_symlink(m, folder.File("link.png"));
  fs::create_symlink(m, folder.File("link.GLB"));
  const struct {
    std::vector<std::string> Args;
    int Status;
    std::string Says;
  } cases[] = {
      {{"export-gltf", m, m}, 2, "OUT.glb|OUT.gltf must end in .glb or .gltf, not '" + m + "'"},
      {{"weights-save", m, m}, 2, "OUT.wif must end in .wif, not '" + m + "'"},
      {{"render", m, m}, 2, "OUT.png must end in .png, not '" + m + "'"},
      {{"export-gltf", m, folder.File("body.bmp")}, 2, "must end in .glb or .gltf, not '"},
      {{"convert", m, folder.File("copy.vhm.txt")}, 2, "OUT.vhm must end in .vhm, not '"},
      {{"convert", m, folder.File("copy")}, 2, "OUT.vhm must end in .vhm, not '"},
      {{"weights-save", m, folder.File("hard.wif")},
       2,
       "'" + folder.File("hard.wif") +
           "' is IN.vhm itself: weights-save does not write OUT.wif over the file it reads"},
      {{"render", m, folder.File("link.png")}, 2, "is IN.vhm itself: render does not write"},
      {{"export-gltf", m, folder.File("link.GLB")}, 2, "is IN.vhm itself: export-gltf"},
      {{"weights-load", m, wifNamedVhm, wifNamedVhm}, 2, "is IN.wif itself: weights-load"},
      {{"convert", m, m}, 0, ""},
      {{"convert", m, folder.File("COPY.VHM")}, 0, ""},
      {{"convert", m, "/dev/null"}, 0, ""},
  };
  for (const auto& c : cases) {
    if (!Registered(c.Args[0])) continue;
    const test::CliResult r = RunCli(c.Args);
    EXPECT_EQ(r.Status, c.Status) << c.Args[0] << " " << c.Args.back() << "\n" << r.Err;
    if (c.Status == 2) {
      EXPECT_EQ(r.Err.rfind("kavernis-cli: ", 0), 0u) << r.Err;
      EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
    }
    EXPECT_EQ(ReadBytes(m), before) << c.Args[0] << " " << c.Args.back();
    EXPECT_EQ(ReadBytes(wifNamedVhm), ReadBytes(inputs.Wif));
  }
  EXPECT_FALSE(fs::exists(folder.File("body.bmp")));
  EXPECT_FALSE(fs::exists(folder.File("copy.vhm.txt")));
  EXPECT_TRUE(fs::is_symlink(folder.File("link.png")));
  EXPECT_EQ(ReadBytes(folder.File("COPY.VHM")), before);
}

// A pipe named as a model is refused at once; before, opening it waited for a writer forever.
// The time limit turns a wait into a failure.
TEST(CliInputs, APipeAsTheModelIsRefusedWithoutWaiting) {
  ScratchFolder folder;
  const std::string pipe = folder.File("pipe.vhm");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"convert", pipe, folder.File("out.vhm")},
        std::vector<std::string>{"stats", pipe}, std::vector<std::string>{"check", pipe}}) {
    const test::CliResult r = RunCli(args, 10);
    EXPECT_EQ(r.Status, 1) << args[0] << (r.Status == 124 ? ": waited for a writer" : "");
    EXPECT_NE(r.Err.find("Cannot read file \"" + pipe + "\": not an ordinary file"),
              std::string::npos)
        << r.Err;
  }
  EXPECT_FALSE(fs::exists(folder.File("out.vhm")));
}

// Whatever the file holds, a message quotes a few dozen characters of it: a megabyte number, a
// megabyte block name in a file cut short, a megabyte skin name that no instance places.
TEST(CliInputs, MessagesQuoteAFewDozenCharactersOfTheInput) {
  ScratchFolder folder;
  const std::string huge(1 << 20, '7');
  const struct {
    std::string Text;
    int Status;
    std::string Says;
  } cases[] = {
      {"mesh \"m\"\r\n{\r\n v = (" + huge + "E30,0,0)\r\n}\r\n", 1,
       "Line 3: the number \"" + huge.substr(0, 40) + "...\" lies outside the range"},
      {"bone \"" + huge + "\"\r\n{\r\n position = (0,0,0)\r\n", 1,
       "inside the block of bone \"" + huge.substr(0, 40) + "...\" that starts on line 1"},
      {"skin \"" + huge + "\"\r\n{\r\n v = (0,0,0),1\r\n}\r\n", 0,
       "No instance with the name \"" + huge.substr(0, 40) + "...\" found."},
  };
  for (const auto& c : cases) {
    const std::string in = folder.Write("long.vhm", c.Text);
    const test::CliResult r = RunCli({"convert", in, folder.File("out.vhm")});
    EXPECT_EQ(r.Status, c.Status) << r.Err.substr(0, 300);
    EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err.substr(0, 300);
    EXPECT_LT(r.Err.size(), 1000u);
  }
}

}  // namespace
}  // namespace kav
