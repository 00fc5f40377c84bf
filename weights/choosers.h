#pragma once
// The three small choosers of the editing operations: the bone chooser (frmBones), the mesh
// chooser (frmMeshes) and the choice of how loaded weights are matched (frmWeights). The
// window implements Choosers with modal dialogs, the command-line tool with its flags, the
// tests with a fake; what the lists hold and what the answers mean is decided here.
#include <cstdint>
#include <string>
#include <vector>

#include "model/model.h"

namespace kav {

// The answer of frmWeights: 0 cancelled, 1 "Assign By Index", 2 "Assign By Position".
enum class WeightsMode : int16_t { Cancel = 0, ByIndex = 1, ByPosition = 2 };

class Choosers {
 public:
  virtual ~Choosers() = default;
  // Shows the list modally with row `current` selected (row 0 is "NONE"); returns the row
  // chosen with OK, -1 for Cancel, the close box, or OK with no row selected.
  virtual int32_t ShowBoneChooser(const std::vector<std::string>& lines, int32_t current) = 0;
  virtual int32_t ShowMeshChooser(const std::vector<std::string>& lines, int32_t current) = 0;
  // Shows frmWeights with "Assign By Index" chosen.
  virtual WeightsMode ShowWeightsChooser() = 0;
  // The same question asked for another operation, under that operation's title; choosers
  // that show no title answer it as frmWeights.
  virtual WeightsMode ShowMatchChooser(const std::string& title) {
    (void)title;
    return ShowWeightsChooser();
  }
};

// "NONE", then every bone by its display name, skin and shadow bones alike: row k is bone k.
std::vector<std::string> BoneChooserLines(const Model& model, bool useAliases);
// "NONE", then every mesh name: row k is mesh k.
std::vector<std::string> MeshChooserLines(const Model& model);

// Shows the chooser and returns 0 for "NONE", k for bone or mesh k, -1 when cancelled. An
// answer outside the list counts as cancelled, so no caller sees an index it cannot use.
int32_t ChooseBone(Choosers& choosers, const Model& model, bool useAliases, int32_t current);
int32_t ChooseMesh(Choosers& choosers, const Model& model, int32_t current);
WeightsMode ChooseWeightsMode(Choosers& choosers);

// What a chooser dialog returns when it closes: OK gives the selected row (-1 when none),
// anything else -1. For the window's dialogs.
int32_t ChooserResult(bool ok, int32_t selectedRow);
// OK gives 1 or 2 for option button 0 or 1; anything else 0.
WeightsMode WeightsChooserResult(bool ok, int32_t chosenOption);

}  // namespace kav
