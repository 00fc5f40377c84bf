#pragma once
// The console report of a benchmark program that also keeps the mean real time of every plain
// run by its function's name, so that the program can print its figures beside their targets.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace kav::bench {

class TimesReporter : public benchmark::ConsoleReporter {
 public:
  TimesReporter() : ConsoleReporter(OO_Tabular) {}
  std::map<std::string, double> Times;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration)
        Times[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace kav::bench
