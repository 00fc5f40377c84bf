/*
 * Produces text lines from the current state, appends them to the log in order and then shows the
 * log window.
 */
#include "app/log_commands.h"

#include "app/text.h"
#include "console/console.h"

namespace kav {

void AskConsoleCommand(AppState& state, Ui& ui, Reporter& report) {
  std::optional<std::string> answer = ui.InputBox(ConsolePrompt, ConsoleTitle, state.LastCommand);
  if (!answer || answer->empty()) return;
  // Stored before the command runs, so it is offered again next time whatever the outcome.
  state.LastCommand = *answer;
  const ViewState& v = state.View;
  ConsoleCamera camera;
  // If there is no camera under the current number, the command gets a ConsoleCamera with its
  // default values.
  if (const Camera* c = v.Cameras.At(v.CurrentCamera))
    camera = {c->AngleX, c->AngleY, c->AngleZ, c->PanX, c->PanY, c->Distance};
  ConsoleContext context{camera, state.Aliases, state.Options.DedicatedMode,
                         LocaleDecimalSeparator()};
  for (const std::string& line : RunConsoleCommand(*answer, context)) report.LogLine(line);
  report.ShowLog();
}

void ShowStatsListing(const Model& model, StatsListing listing, Reporter& report) {
  for (const std::string& line : StatsLines(model, listing, LocaleDecimalSeparator()))
    report.LogLine(line);
  report.ShowLog();
  report.SetLogPending(false);
}

}  // namespace kav
