// kav_assign_agreement: how many vertices automatic assignment gives back their authored bone.
// Each skin is blanked, assigned by each method, and compared vertex by vertex with what its
// author gave it; bones below 90% are listed, and the asset check is run on the result.
//
//   kav_assign_agreement [--holdout] [--final-holdout] [--write-creatures DIR]
//
// --write-creatures writes each test creature as DIR/<mesh name>.vhm with its alias file in
// DIR/alias/, to be looked at (kavernis-cli render ... --mode bones --alias-dir DIR/alias); the
// final hold-outs only when --final-holdout is given too.
//
// KAV_CONFUSION=1 prints, per skin, how often one authored bone became another;
// KAV_CONFUSION_PAIR=Authored>Given also lists those vertices with their positions; KAV_TREE=1
// prints the skeleton tree each skin is assigned along.
//
// Bone heat is measured beside the rule, pure and over the rule's result.
//
// The shipped sample (with its alias files and without them) and the biped are measured; the
// quadruped, the bird and the spider are kept back as hold-outs and measured only with
// --holdout; the warden and the salamander are the final hold-outs, kept back until the rule is
// done and measured only with --final-holdout.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/creatures.h"
#include "bench/quiet_services.h"
#include "model/vhm_reader.h"
#include "model/vhm_writer.h"
#include "platform/whole_file.h"
#include "tools/skin_check.h"
#include "weights/alias.h"
#include "weights/auto_assign.h"
#include "weights/model_edit.h"
#include "weights/skeleton_assign.h"
#include "weights/skeleton_tree.h"
#include "weights/skin_select.h"

namespace kav {
namespace {

constexpr double kTarget = 95.0;
constexpr double kBoneNote = 90.0;

struct Case {
  std::string Title;
  Model TheModel;
  int32_t Mesh;
  EditState State;
  AliasTable Aliases;  // the files named like the mesh, applied; empty for "no aliases"
};

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

Model LoadSample() {
  Model model;
  const std::string text = FileBytes(KAV_SAMPLE_FILE);
  ReadVhmText(model, text, nullptr);
  ResolveModel(model);
  return model;
}

EditState StateFor(Model& model) {
  EditState state;
  bench::QuietUi ui;
  SelectSkinMesh(model, state, ui, model.SkinMesh);
  return state;
}

AliasTable AliasesFromText(const std::string& meshName, const std::string& text) {
  AliasTable table;
  AliasFile& file = table.Files.Append();
  file.Name = meshName;
  std::vector<int32_t> invalid;
  ParseAliasText(text, file.Entries, invalid);
  return table;
}

struct Figures {
  double Percent = 0;
  double Millis = 0;
  bool CheckPassed = false;
  size_t Mismatches = 0;
  std::vector<std::string> LowBones;
  std::string Confusion;  // KAV_CONFUSION: printed under the skin's figures
};

// The share of a skin's vertices that bone heat (as a stage along the skeleton) gives back
// their authored bone; the default rule is measured through AutoAssign itself.
double HeatPercent(const Case& c, SkeletonHeat heat) {
  SkeletonAssignSettings settings;
  settings.Heat = heat;
  const SkeletonAssignment result = AssignAlongSkeleton(c.TheModel, c.State, c.Mesh, settings);
  const Mesh& mesh = c.TheModel.Meshes[c.Mesh];
  int32_t agree = 0;
  for (int32_t v = 1; v <= mesh.VertexCount(); ++v)
    agree += result.Bones[static_cast<size_t>(v - 1)] == mesh.VertexBones[v];
  return 100.0 * agree / std::max(1, mesh.VertexCount());
}

template <typename... Args>
void Append(std::string& out, const char* format, Args... args) {
  char line[200];
  std::snprintf(line, sizeof line, format, args...);
  out += line;
}

Figures Measure(const Case& c, AutoAssignMethod method) {
  Model model = c.TheModel;
  Mesh& mesh = model.Meshes[c.Mesh];
  const std::vector<int16_t> authored(mesh.VertexBones.begin(), mesh.VertexBones.end());
  for (int16_t& b : mesh.VertexBones) b = 0;
  bench::QuietUi ui;
  ModelEdit edit(model, "Auto-Assign Weights");
  AutoAssignOptions options;
  options.Method = method;
  const auto start = std::chrono::steady_clock::now();
  AutoAssign(edit, c.State, ui, c.Mesh, options);
  const auto stop = std::chrono::steady_clock::now();
  Figures f;
  f.Millis = std::chrono::duration<double, std::milli>(stop - start).count();
  std::vector<int32_t> total(static_cast<size_t>(model.BoneCount()) + 1, 0), same(total.size(), 0);
  int32_t agree = 0;
  for (int32_t v = 1; v <= mesh.VertexCount(); ++v) {
    const int16_t a = authored[static_cast<size_t>(v - 1)];
    const bool ok = mesh.VertexBones[v] == a;
    agree += ok;
    if (model.IsValidBone(a)) {
      ++total[a];
      same[a] += ok;
    }
  }
  f.Percent = 100.0 * agree / std::max(1, mesh.VertexCount());
  if (std::getenv("KAV_CONFUSION") && method == AutoAssignMethod::AlongSkeleton) {
    std::map<std::pair<int16_t, int16_t>, int> confusion;
    for (int32_t v = 1; v <= mesh.VertexCount(); ++v)
      if (mesh.VertexBones[v] != authored[static_cast<size_t>(v - 1)])
        ++confusion[{authored[static_cast<size_t>(v - 1)], mesh.VertexBones[v]}];
    if (const char* want = std::getenv("KAV_CONFUSION_PAIR"))
      for (int32_t v = 1; v <= mesh.VertexCount(); ++v) {
        const int16_t a = authored[static_cast<size_t>(v - 1)], got = mesh.VertexBones[v];
        if (a == got || !model.IsValidBone(a) || !model.IsValidBone(got)) continue;
        const std::string key = model.Bones[a].Name + ">" + model.Bones[got].Name;
        if (key == want)
          Append(f.Confusion, "        v%d (%.4f %.4f %.4f)\n", v, mesh.Vertices[v].x,
                 mesh.Vertices[v].y, mesh.Vertices[v].z);
      }
    for (const auto& [pair, n] : confusion)
      if (n >= 5)
        Append(f.Confusion, "      %s -> %s: %d\n", model.Bones[pair.first].Name.c_str(),
               model.IsValidBone(pair.second) ? model.Bones[pair.second].Name.c_str() : "-", n);
  }
  for (int32_t b = 1; b <= model.BoneCount(); ++b) {
    if (total[b] == 0) continue;
    const double p = 100.0 * same[b] / total[b];
    if (p < kBoneNote) {
      char line[160];
      std::snprintf(line, sizeof line, "%s %.1f%% of %d", model.Bones[b].Name.c_str(), p, total[b]);
      f.LowBones.push_back(line);
    }
  }
  Model aliased = model;
  if (c.Aliases.FileCount() > 0)
    for (const AliasFile& file : c.Aliases.Files) ApplyAliasFile(aliased, file);
  const SkinCheck check = CheckSkin(aliased, c.Mesh, c.Aliases, 0.01f);
  f.CheckPassed = check.Passed();
  f.Mismatches = check.Mismatches.size();
  return f;
}

// KAV_TREE=1: the tree the skin is assigned along, one bone a line with its parent.
void PrintTree(const Case& c) {
  SkeletonTreeOptions options;
  options.Shadow = UsesShadowSkeleton(c.TheModel, c.Mesh);
  const SkeletonTree tree = BuildSkeletonTree(c.TheModel, options);
  for (int16_t b : tree.Bones) {
    const Bone& bone = c.TheModel.Bones[b];
    std::printf("      %-16s <- %-16s (%.3f %.3f %.3f)\n", bone.Name.c_str(),
                tree.Parent[b] ? c.TheModel.Bones[tree.Parent[b]].Name.c_str() : "(root)",
                bone.Position.x, bone.Position.y, bone.Position.z);
  }
}

void Report(const Case& c, bool& allMet) {
  const Figures point = Measure(c, AutoAssignMethod::NearestBonePoint);
  const Figures skeleton = Measure(c, AutoAssignMethod::AlongSkeleton);
  const bool met = skeleton.Percent >= kTarget;
  allMet = allMet && met;
  std::printf("%-58s %6.1f%% (target %.0f%%: %s)   nearest bone point %5.1f%%\n", c.Title.c_str(),
              skeleton.Percent, kTarget, met ? "met" : "NOT met", point.Percent);
  std::printf("    check: %s, %zu unequal left/right pairs (nearest bone point: %s, %zu)\n",
              skeleton.CheckPassed ? "passed" : "FAILED", skeleton.Mismatches,
              point.CheckPassed ? "passed" : "failed", point.Mismatches);
  std::printf("    %d vertices, %.1f ms along the skeleton, %.1f ms nearest bone point\n",
              c.TheModel.Meshes[c.Mesh].VertexCount(), skeleton.Millis, point.Millis);
  for (const std::string& low : skeleton.LowBones) std::printf("    below 90%%: %s\n", low.c_str());
  std::fputs(skeleton.Confusion.c_str(), stdout);
  std::printf("    with bone heat: pure %.1f%%, over the rule's result %.1f%%\n",
              HeatPercent(c, SkeletonHeat::Pure), HeatPercent(c, SkeletonHeat::OverTheResult));
  if (std::getenv("KAV_TREE")) PrintTree(c);
}

std::vector<Case> SampleCases() {
  std::vector<Case> cases;
  const Model sample = LoadSample();
  AliasTable all;
  bench::QuietUi ui;
  bench::QuietReporter report;
  LoadAlias(all, KAV_ALIAS_DIR, ui, report);
  for (bool aliases : {true, false})
    for (int32_t mesh :
         {static_cast<int32_t>(sample.SkinMesh), static_cast<int32_t>(sample.ShadowMesh)}) {
      Case c;
      c.TheModel = sample;
      c.Mesh = mesh;
      c.State = StateFor(c.TheModel);
      const std::string& name = c.TheModel.Meshes[mesh].Name;
      if (aliases) {
        c.Aliases = all;
        ApplyAliases(c.TheModel, all);
      }
      c.Title = "sample " + name + (mesh == sample.ShadowMesh ? " (shadow skin)" : " (skin)") +
                (aliases ? ", alias parents" : ", inferred tree");
      cases.push_back(std::move(c));
    }
  return cases;
}

std::vector<Case> CreatureCases(const creatures::Creature& creature) {
  std::vector<Case> cases;
  for (bool aliases : {true, false}) {
    Case c;
    c.TheModel = creature.TheModel;
    c.Mesh = 1;
    c.State = StateFor(c.TheModel);
    if (aliases) {
      c.Aliases = AliasesFromText(c.TheModel.Meshes[1].Name, creature.Alias);
      ApplyAliasFile(c.TheModel, c.Aliases.Files[1]);
    }
    c.Title = creature.Title + (aliases ? ", alias parents" : ", inferred tree");
    cases.push_back(std::move(c));
  }
  return cases;
}

// Each creature as DIR/<mesh name>.vhm, its alias file as DIR/alias/<mesh name>.alias.
bool WriteCreatures(const std::string& dir, bool finalHoldouts) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(dir) / "alias", error);
  if (error) {
    std::fprintf(stderr, "cannot make %s/alias: %s\n", dir.c_str(), error.message().c_str());
    return false;
  }
  bench::QuietUi ui;
  std::vector<creatures::Creature> all;
  all.push_back(creatures::BuildBiped());
  all.push_back(creatures::BuildQuadruped());
  all.push_back(creatures::BuildBird());
  all.push_back(creatures::BuildSpider());
  if (finalHoldouts) {
    all.push_back(creatures::BuildWarden());
    all.push_back(creatures::BuildSalamander());
  }
  for (const creatures::Creature& c : all) {
    const std::string name = c.TheModel.Meshes[1].Name;
    const std::string model = dir + "/" + name + ".vhm", alias = dir + "/alias/" + name + ".alias";
    std::string why;
    if (!WriteVHM(c.TheModel, model, ui) || !WriteWholeFile(alias, c.Alias, why)) {
      std::fprintf(stderr, "cannot write %s or %s %s\n", model.c_str(), alias.c_str(), why.c_str());
      return false;
    }
    std::printf("wrote %s (%d vertices, %d bones) and %s\n", model.c_str(),
                c.TheModel.Meshes[1].VertexCount(), c.TheModel.BoneCount(), alias.c_str());
  }
  return true;
}

}  // namespace
}  // namespace kav

int main(int argc, char** argv) {
  using namespace kav;
  bool holdout = false, finalHoldout = false;
  const char* writeDir = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--holdout") == 0) {
      holdout = true;
    } else if (std::strcmp(argv[i], "--final-holdout") == 0) {
      finalHoldout = true;
    } else if (std::strcmp(argv[i], "--write-creatures") == 0 && i + 1 < argc) {
      writeDir = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--holdout] [--final-holdout] [--write-creatures DIR]\n",
                   argv[0]);
      return 2;
    }
  }
  if (writeDir) return WriteCreatures(writeDir, finalHoldout) ? 0 : 1;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  bool allMet = true;
  std::printf("Agreement with the authored bones (every vertex blanked, then assigned)\n");
  for (const Case& c : SampleCases()) Report(c, allMet);
  for (const Case& c : CreatureCases(creatures::BuildBiped())) Report(c, allMet);
  if (holdout)
    for (const creatures::Creature& creature :
         {creatures::BuildQuadruped(), creatures::BuildBird(), creatures::BuildSpider()})
      for (const Case& c : CreatureCases(creature)) Report(c, allMet);
  if (finalHoldout)
    for (const creatures::Creature& creature :
         {creatures::BuildWarden(), creatures::BuildSalamander()})
      for (const Case& c : CreatureCases(creature)) Report(c, allMet);
  std::printf("%s\n", allMet ? "All figures meet the target." : "Some figures miss the target.");
  return allMet ? 0 : 1;
}
