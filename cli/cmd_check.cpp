// kavernis-cli check IN.vhm [MORE.vhm|FOLDER...] [--alias-dir DIR] [--json]: the asset check
// before a creature ships. Exit status 1 when a file is cut inside a block or holds no model,
// when a vertex of the skin or shadow mesh is unassigned, co-located vertices follow different
// bones, bones of one skeleton share a joint number or (with --bend) bending a bone tears a
// face; unequal left/right pairs are reported but do not fail the check. One file gets the whole
// report; several files (or a folder's .vhm files) are checked in parallel, one summary line each
// and a total; --json writes one JSON object per file instead.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

#include "cli/cli_options.h"
#include "model/latin1.h"
#include "model/strings.h"
#include "platform/cores.h"
#include "platform/folder_listing.h"
#include "tools/bend_test.h"
#include "tools/skin_check.h"
#include "weights/mirror_options.h"

namespace kav {
namespace {

std::string BoneText(const Model& model, int16_t bone) {
  if (!model.IsValidBone(bone)) return "none";
  return "bone " + std::to_string(bone) + " \"" + model.Bones[bone].Name + "\"";
}

// Positions as the model file writes them, so that they can be found in it.
Vec3 FileTriple(const Vec3& p) { return {p.x, -p.z, p.y}; }
std::string FilePosition(const Vec3& p) {
  const Vec3 f = FileTriple(p);
  return "(" + NumberText(f.x) + "," + NumberText(f.y) + "," + NumberText(f.z) + ")";
}

void PrintCheck(std::FILE* out, const Model& model, const SkinCheck& c) {
  const Mesh& mesh = model.Meshes[c.Mesh];
  std::fprintf(out, "%s mesh %d \"%s\": %d vertices\n", c.IsShadowMesh ? "shadow" : "skin", c.Mesh,
               mesh.Name.c_str(), c.VertexCount);
  for (const BoneVertexCount& b : c.Bones)
    std::fprintf(out, "  %s: %d\n", BoneText(model, b.Bone).c_str(), b.Vertices);
  std::fprintf(out, "  unassigned: %d\n", c.Unassigned);
  std::fprintf(out, "  co-located vertices with different bones: %zu\n", c.Disagreements.size());
  for (const ColocatedVertices& g : c.Disagreements) {
    std::string line = "    at " + FilePosition(g.Position) + ":";
    for (size_t i = 0; i < g.Vertices.size(); ++i)
      line += (i ? ", vertex " : " vertex ") + std::to_string(g.Vertices[i]) + " " +
              BoneText(model, g.Bones[i]);
    std::fprintf(out, "%s\n", line.c_str());
  }
  std::fprintf(out, "  left/right pairs (from %s) with different counts: %zu\n",
               c.PairsFromAliases ? "the alias file" : "bone positions", c.Mismatches.size());
  for (const PairMismatch& m : c.Mismatches)
    std::fprintf(out, "    %s: %d, %s: %d\n", BoneText(model, m.First).c_str(), m.FirstCount,
                 BoneText(model, m.Second).c_str(), m.SecondCount);
  // Only when there are any, so that the report of a sound skeleton reads as it always did.
  if (c.JointClashes.empty()) return;
  std::fprintf(out, "  bones whose vertices the file cannot tell apart: %zu\n",
               c.JointClashes.size());
  for (const JointClash& clash : c.JointClashes) {
    std::string line = "    joint number " + std::to_string(clash.Joint) + ":";
    for (size_t i = 0; i < clash.Bones.size(); ++i)
      line += (i ? ", " : " ") + BoneText(model, clash.Bones[i]);
    if (clash.Joint == -1) line += ", unassigned vertices";
    std::fprintf(out, "%s\n", line.c_str());
  }
}

// What one file's check found, for the summary line and the JSON object.
struct FileCheck {
  std::string Path;
  bool Loaded = false;
  bool Passed = false;
  std::string Incomplete;  // why the file read is less than a whole model
  bool NoSkin = false;
  Model TheModel;
  std::vector<SkinCheck> Meshes;
  std::vector<std::string> BendLines;  // with --bend: the lines of the bend test
  bool BendTorn = false;
  std::string Log;  // what the loader and the check said on stderr
};

// Checks the file in a session of its own, writing the report to out and the log to err.
// The alias files of many files' checks are read once (aliases), not once per file.
FileCheck RunCheck(CliSession& s, const CliArgs& args, const std::string& path, bool report,
                   const AliasTable* aliases = nullptr) {
  FileCheck r;
  r.Path = path;
  s.AcceptPartial = true;  // a file cut short fails the check below, with its reason
  if (!s.Load(path)) return r;
  r.Loaded = true;
  if (aliases) {
    s.Aliases = *aliases;
    ApplyAliases(s.TheModel, s.Aliases);
  } else {
    LoadAndApplyAliases(s, args);
  }
  const Model& model = s.TheModel;
  // A file cut short or holding no model cannot pass, whatever the part that was read holds.
  r.Incomplete = s.Incomplete;
  bool passed = r.Incomplete.empty();
  if (!passed && report) std::fprintf(s.Out, "%s\n", r.Incomplete.c_str());
  if (!model.IsValidMesh(model.SkinMesh)) {
    if (report) std::fprintf(s.Out, "no skin mesh\nresult: FAILED\n");
    r.NoSkin = true;
    return r;
  }
  std::vector<int32_t> meshes{model.SkinMesh};
  if (model.IsValidMesh(model.ShadowMesh) && model.ShadowMesh != model.SkinMesh)
    meshes.push_back(model.ShadowMesh);
  for (int32_t mesh : meshes) {
    r.Meshes.push_back(CheckSkin(model, mesh, s.Aliases, DefaultMirrorThreshold));
    if (report) PrintCheck(s.Out, model, r.Meshes.back());
    passed = passed && r.Meshes.back().Passed();
  }
  if (args.Has("--bend")) {
    bool bent = true;
    r.BendLines = BendTestReport(model, s.Edit, bent);
    r.BendTorn = !bent;
    if (report)
      for (const std::string& line : r.BendLines) std::fprintf(s.Out, "%s\n", line.c_str());
    passed = passed && bent;
  }
  if (report) std::fprintf(s.Out, "result: %s\n", passed ? "passed" : "FAILED");
  r.Passed = passed;
  return r;
}

// A stream in memory that works on every system: a temporary file read back at the end.
class Capture {
 public:
  Capture() : file_(std::tmpfile()) {}
  ~Capture() {
    if (file_) std::fclose(file_);
  }
  std::FILE* File() { return file_ ? file_ : stderr; }
  std::string Text() {
    std::string text;
    if (!file_) return text;
    std::fflush(file_);
    std::rewind(file_);
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) text.append(buffer, n);
    return text;
  }

 private:
  std::FILE* file_;
};

// The check of one of many files: no report (the summary line and the JSON object stand for
// it), what it logs kept for the end.
FileCheck CheckCaptured(const CliArgs& args, const std::string& path, const AliasTable& aliases) {
  Capture err;
  FileCheck r;
  {
    CliSession session(err.File(), err.File());
    r = RunCheck(session, args, path, false, &aliases);
    r.TheModel = std::move(session.TheModel);
  }
  r.Log = err.Text();
  return r;
}

// The names a folder or a list of paths stands for: each file as given, a folder's .vhm files
// (not its subfolders) in name order. False after saying why when a folder cannot be read.
// A folder that holds no .vhm file is named on stderr and counted in emptyFolders.
bool ExpandPaths(CliSession& s, const std::vector<std::string>& given,
                 std::vector<std::string>& files, size_t& emptyFolders) {
  for (const std::string& path : given) {
    if (!FolderExists(path)) {
      files.push_back(path);
      continue;
    }
    std::vector<std::string> names;
    std::string error;
    if (!ListFolderFiles(path, names, error)) {
      s.Fail(error);
      return false;
    }
    const std::string folder = path.empty() || path.back() == '/' ? path : path + "/";
    const size_t before = files.size();
    for (const std::string& name : names)
      if (EndsWithIgnoringCase(name, ".vhm")) files.push_back(folder + name);
    if (files.size() == before) {
      s.Fail("'" + path + "' holds no .vhm file");
      ++emptyFolders;
    }
  }
  return true;
}

std::string Reasons(const FileCheck& r) {
  std::vector<std::string> parts;
  if (!r.Loaded) parts.push_back("not read");
  if (!r.Incomplete.empty()) parts.push_back(r.Incomplete);
  if (r.NoSkin) parts.push_back("no skin mesh");
  for (const SkinCheck& c : r.Meshes) {
    const char* kind = c.IsShadowMesh ? "shadow" : "skin";
    if (c.Unassigned)
      parts.push_back(std::to_string(c.Unassigned) + " unassigned in the " + kind + " mesh");
    if (!c.Disagreements.empty())
      parts.push_back(std::to_string(c.Disagreements.size()) +
                      " co-located groups with different bones in the " + kind + " mesh");
    if (!c.JointClashes.empty())
      parts.push_back(std::to_string(c.JointClashes.size()) +
                      " joint numbers shared by bones of the " + kind + " mesh");
  }
  if (r.BendTorn) parts.push_back("bending a bone tears faces");
  std::string text;
  for (const std::string& p : parts) text += (text.empty() ? "" : "; ") + p;
  return text;
}

std::string SummaryLine(const FileCheck& r) {
  if (r.Passed) {
    std::string counts;
    for (const SkinCheck& c : r.Meshes)
      counts += (counts.empty() ? "" : ", ") + std::string(c.IsShadowMesh ? "shadow " : "skin ") +
                std::to_string(c.VertexCount) + " vertices";
    return r.Path + ": passed (" + counts + ")";
  }
  return r.Path + ": FAILED (" + Reasons(r) + ")";
}

// A JSON string of UTF-8 text: quotes, backslashes and control characters escaped.
std::string JsonEscaped(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// JSON strings are UTF-8; names in model files are single bytes, read as Latin-1.
std::string JsonString(std::string_view bytes) { return JsonEscaped(Latin1ToUtf8(bytes)); }

bool IsUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    const size_t n = c < 0x80           ? 1
                     : (c >> 5) == 0x6  ? 2
                     : (c >> 4) == 0xE  ? 3
                     : (c >> 3) == 0x1E ? 4
                                        : 0;
    if (n == 0 || i + n > bytes.size() || (n == 2 && c < 0xC2)) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// File names and what the loader says of them come from the system, which writes UTF-8: such
// text goes in as it is; text that is no UTF-8 (a model's Latin-1 texture path) as Latin-1.
std::string JsonSystemString(std::string_view bytes) {
  return IsUtf8(bytes) ? JsonEscaped(bytes) : JsonString(bytes);
}

// JSON has no NaN or infinity: those positions are written as null.
std::string JsonNumber(float value) {
  return value == value && value - value == 0 ? NumberText(value) : "null";
}

std::string JsonLines(std::string_view text, bool systemText = false) {
  std::string out = "[";
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    out += (out.size() > 1 ? "," : "") + (systemText ? JsonSystemString(line) : JsonString(line));
    start = end + 1;
  }
  return out + "]";
}

std::string JsonBone(const Model& model, int16_t bone) {
  return model.IsValidBone(bone) ? JsonString(model.Bones[bone].Name) : "null";
}

std::string JsonObject(const FileCheck& r) {
  const Model& model = r.TheModel;
  std::string j =
      "{\"file\":" + JsonSystemString(r.Path) + ",\"passed\":" + (r.Passed ? "true" : "false");
  j += ",\"read\":" + std::string(r.Loaded ? "true" : "false");
  j += ",\"incomplete\":" + (r.Incomplete.empty() ? "null" : JsonString(r.Incomplete));
  j += ",\"meshes\":[";
  for (size_t i = 0; i < r.Meshes.size(); ++i) {
    const SkinCheck& c = r.Meshes[i];
    j += i ? "," : "";
    j += "{\"mesh\":" + std::to_string(c.Mesh) +
         ",\"name\":" + JsonString(model.Meshes[c.Mesh].Name);
    j += ",\"shadow\":" + std::string(c.IsShadowMesh ? "true" : "false");
    j += ",\"vertices\":" + std::to_string(c.VertexCount) + ",\"bones\":[";
    for (size_t b = 0; b < c.Bones.size(); ++b)
      j += (b ? "," : "") + std::string("{\"bone\":") + std::to_string(c.Bones[b].Bone) +
           ",\"name\":" + JsonBone(model, c.Bones[b].Bone) +
           ",\"vertices\":" + std::to_string(c.Bones[b].Vertices) + "}";
    j += "],\"unassigned\":" + std::to_string(c.Unassigned) + ",\"disagreements\":[";
    for (size_t d = 0; d < c.Disagreements.size(); ++d) {
      const ColocatedVertices& g = c.Disagreements[d];
      const Vec3 f = FileTriple(g.Position);
      j += (d ? "," : "") + std::string("{\"position\":[") + JsonNumber(f.x) + "," +
           JsonNumber(f.y) + "," + JsonNumber(f.z) + "],\"vertices\":[";
      for (size_t k = 0; k < g.Vertices.size(); ++k)
        j += (k ? "," : "") + std::to_string(g.Vertices[k]);
      j += "],\"bones\":[";
      for (size_t k = 0; k < g.Bones.size(); ++k) j += (k ? "," : "") + std::to_string(g.Bones[k]);
      j += "]}";
    }
    j += "],\"pairs_from\":" +
         std::string(c.PairsFromAliases ? "\"alias file\"" : "\"bone positions\"") +
         ",\"pair_mismatches\":[";
    for (size_t m = 0; m < c.Mismatches.size(); ++m) {
      const PairMismatch& p = c.Mismatches[m];
      j += (m ? "," : "") + std::string("{\"first\":") + std::to_string(p.First) +
           ",\"first_name\":" + JsonBone(model, p.First) +
           ",\"first_vertices\":" + std::to_string(p.FirstCount) +
           ",\"second\":" + std::to_string(p.Second) +
           ",\"second_name\":" + JsonBone(model, p.Second) +
           ",\"second_vertices\":" + std::to_string(p.SecondCount) + "}";
    }
    j += "],\"joint_clashes\":[";
    for (size_t k = 0; k < c.JointClashes.size(); ++k) {
      const JointClash& clash = c.JointClashes[k];
      j += (k ? "," : "") + std::string("{\"joint\":") + std::to_string(clash.Joint) +
           ",\"bones\":[";
      for (size_t b = 0; b < clash.Bones.size(); ++b)
        j += (b ? "," : "") + std::to_string(clash.Bones[b]);
      j += "]}";
    }
    j += "]}";
  }
  j += "]";
  if (!r.BendLines.empty()) {
    std::string lines;
    for (const std::string& line : r.BendLines) lines += line + "\n";
    j += ",\"bend\":{\"torn\":" + std::string(r.BendTorn ? "true" : "false") +
         ",\"lines\":" + JsonLines(lines) + "}";
  }
  j += ",\"reasons\":" + (r.Passed ? std::string("[]") : JsonLines(Reasons(r) + "\n"));
  j += ",\"log\":" + JsonLines(r.Log, true) + "}";
  return j;
}

int Check(CliSession& s, const CliArgs& args) {
  const bool json = args.Has("--json");
  if (args.Positional.size() == 1 && !json && !FolderExists(args.Positional[0]))
    return RunCheck(s, args, args.Positional[0], true).Passed ? ExitOk : ExitFailed;

  std::vector<std::string> files;
  size_t emptyFolders = 0;
  if (!ExpandPaths(s, args.Positional, files, emptyFolders)) return ExitFailed;
  AliasTable aliases;
  LoadAlias(aliases, args.Value("--alias-dir").value_or(DefaultAliasFolder()), s.Dialogs, s.Report);
  std::vector<FileCheck> results(files.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < files.size();) {
      results[i] = CheckCaptured(args, files[i], aliases);
      // The model is kept for the names the JSON object gives; the summary needs none.
      if (!json) results[i].TheModel = Model();
    }
  };
  const size_t threads = std::clamp<size_t>(UsableCores(), 1, files.size() ? files.size() : 1);
  std::vector<std::thread> pool;
  for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();

  size_t failed = 0;
  for (const FileCheck& r : results) {
    failed += r.Passed ? 0 : 1;
    if (json) {
      std::fprintf(s.Out, "%s\n", JsonObject(r).c_str());
      continue;
    }
    std::fprintf(s.Out, "%s\n", SummaryLine(r).c_str());
    // The loader's lines, each under the name of the file it speaks of.
    size_t start = 0;
    while (start < r.Log.size()) {
      size_t end = r.Log.find('\n', start);
      if (end == std::string::npos) end = r.Log.size();
      std::fprintf(s.Err, "%s: %s\n", r.Path.c_str(), r.Log.substr(start, end - start).c_str());
      start = end + 1;
    }
  }
  if (!json)
    std::fprintf(s.Out, "checked %zu files: %zu passed, %zu failed\n", results.size(),
                 results.size() - failed, failed);
  return failed || emptyFolders ? ExitFailed : ExitOk;
}

const CliRegistration registration{
    {"check",
     {"IN.vhm", "[MORE...]"},
     {AliasDirOption(),
      {"--json", "", "one JSON object per file (the counts\nand the reasons) on stdout"},
      {"--bend", "",
       "bend every bone 30 degrees about each axis\n(children following, parents from the "
       "alias\nfiles) and count the faces torn; exit 1\nwhen any tears"}},
     "per bone of the skin and shadow mesh the vertices\nassigned, unassigned vertices, "
     "co-located vertices\nwith different bones, unequal left/right pairs,\nbones sharing a "
     "joint number;\nexit 1 on unassigned or disagreeing vertices,\nshared joint numbers, "
     "a file cut short or,\nwith --bend, a torn face. Several files or\nfolders (their .vhm "
     "files): checked in parallel,\na summary line each and a total",
     Check}};

}  // namespace
}  // namespace kav
