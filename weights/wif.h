#pragma once
// Saving the assignments of one mesh to a weights information file and loading them back, by
// vertex index or by vertex position.
#include <cstdint>
#include <string>

#include "model/model.h"
#include "platform/reporter.h"
#include "platform/system_calls.h"
#include "platform/ui.h"
#include "weights/choosers.h"
#include "weights/model_edit.h"

namespace kav {

// Writes the file for the mesh whole or not at all and says "File saved."; an invalid mesh does
// nothing, and a file marked read-only is refused like a read-only model. Failures show
// "Runtime error in SaveWeights" and leave the file as it was. True when the file was written.
bool SaveWeights(const std::string& path, const Model& model, int32_t mesh, Ui& ui,
                 SystemCalls& calls = ThisSystem());

// Reads the file into the mesh's bones after its checks and questions and the mode choice.
// Vertices without a usable record keep their bone; records naming a bone the model lacks are
// logged, and the log is shown at the end when lines are pending. Failures show "Runtime
// error in LoadWeights". True when assignments were read (the user did not stop it).
bool LoadWeights(ModelEdit& edit, const std::string& path, int32_t mesh, Ui& ui, Reporter& report,
                 Choosers& choosers);

// The questions of the "Save..." and "Load..." buttons of the Editing panel: the file dialogs
// (with "File does not exist." and the dialog again for a missing file), then the routine on
// the edited mesh. dialogPath follows the chosen file. The caller redraws.
void SaveWeightsButton(const Model& model, int32_t mesh, std::string& dialogPath, Ui& ui);
void LoadWeightsButton(ModelEdit& edit, int32_t mesh, std::string& dialogPath, Ui& ui,
                       Reporter& report, Choosers& choosers);

inline constexpr const char* WeightsFileFilter = "Weights Information File (*.wif)|*.wif";

}  // namespace kav
