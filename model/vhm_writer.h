#pragma once
#include <string>

#include "model/model.h"
#include "platform/system_calls.h"
#include "platform/ui.h"

namespace kav {

// The whole model in the model text format, lines ended by CR LF. Throws FormatError when a
// list is longer than the format's 32767 entries, rather than dropping entries.
std::string VhmText(const Model& model);

// Writes the model to path whole or not at all (see WriteWholeFile). On failure shows "Runtime
// error in WriteVHM" with the description and returns false; the file is then as it was.
bool WriteVHM(const Model& model, const std::string& path, Ui& ui,
              SystemCalls& calls = ThisSystem());

}  // namespace kav
