#pragma once
// The commands whose answer is lines in the Info Log: the command console (F11) and the
// Statistics listings of the Tools menu.
#include "app/app_state.h"
#include "model/stats.h"
#include "platform/reporter.h"
#include "platform/ui.h"

namespace kav {

// Asks for a command (offering the last one), runs it on the current camera and the aliases and
// shows its lines. An empty answer or Cancel does nothing.
void AskConsoleCommand(AppState& state, Ui& ui, Reporter& report);
void ShowStatsListing(const Model& model, StatsListing listing, Reporter& report);

}  // namespace kav
