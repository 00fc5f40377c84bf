// Opening the largest model in the window beside loading it with LoadVHM alone, each in a fresh
// process: the window's open command (the load with its progress display, the bone lists, the
// caption) should cost little more than the load. The first paint that follows is shown too.
//
//   kav_window_open             (needs a display: xvfb-run -a kav_window_open)
//
// Writes the largest model to a temporary folder, then starts, in turns, itself in the role of
// the window and kav_fresh_load, and prints both times and their ratio beside the target. In
// the role of the window (kav_window_open --open FILE) it builds the main window, shows it,
// lets it settle, and prints the seconds from the open command to the window being idle again.
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSurfaceFormat>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "bench/child_process.h"
#include "bench/quiet_services.h"
#include "model/vhm_writer.h"
#include "samples/raptor.h"

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Runs the program and reads the numbers it prints first; negative when it failed.
double RunForSeconds(std::vector<std::string> args, double* second = nullptr) {
  const kav::bench::ChildRun run = kav::bench::RunChild(std::move(args));
  if (!run.Ok) return -1;
  double seconds = -1, other = -1;
  const int read = std::sscanf(run.Out.c_str(), "%lf %lf", &seconds, &other);
  if (second) *second = other;
  return read >= 1 ? seconds : -1;
}

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// warm: open the file once before the timed open, so that the renderer has met every state of
// the frame (its compiled code, its buffers): what is left of the first frame is then its
// drawing alone.
int OpenInWindow(int argc, char** argv, const std::string& path, bool warm) {
  QSurfaceFormat format;
  format.setVersion(2, 1);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setDepthBufferSize(24);
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  QSurfaceFormat::setDefaultFormat(format);
  QApplication app(argc, argv);
  kav::bench::QuietUi ui;
  kav::MainWindowOptions options;
  options.Dialogs = &ui;
  kav::frmMain window(options);
  window.Start("");
  Settle();
  if (warm) {
    window.OpenFile(path);
    Settle();
    window.State().Doc.FileOpen = false;
  }
  QElapsedTimer timer;
  timer.start();
  window.OpenFile(path);
  const double returned = static_cast<double>(timer.nsecsElapsed()) * 1e-9;
  Settle();
  const double seconds = static_cast<double>(timer.nsecsElapsed()) * 1e-9;
  if (!window.State().Doc.FileOpen) return 1;
  std::printf("%.9f %.9f\n", seconds, returned);
  window.State().Doc.FileOpen = false;  // close without the discard question
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--open")
    return OpenInWindow(argc, argv, argv[2], false);
  if (argc == 3 && std::string(argv[1]) == "--open-again")
    return OpenInWindow(argc, argv, argv[2], true);

  char pattern[] = "/tmp/kav_window_open_XXXXXX";
  if (!::mkdtemp(pattern)) return 1;
  const std::filesystem::path folder = pattern;
  const std::string model = (folder / "max.vhm").string();
  kav::bench::QuietUi quiet;
  if (!kav::WriteVHM(kav::sample::BuildMaxModel(), model, quiet)) return 1;

  std::vector<double> window, returned, load, ratio, commandRatio, again;
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  for (int i = 0; i < 15; ++i) {
    double w = 0, l = 0, back = 0;
    for (int turn = 0; turn < 2; ++turn) {
      if ((turn == 0) == (i % 2 == 0))
        w = RunForSeconds({self, "--open", model}, &back);
      else
        l = RunForSeconds({KAV_FRESH_LOAD_EXE, "vhm", model});
    }
    if (w <= 0 || l <= 0) {
      std::fprintf(stderr, "kav_window_open: a run failed\n");
      return 1;
    }
    const double a = RunForSeconds({self, "--open-again", model});
    if (a <= 0) {
      std::fprintf(stderr, "kav_window_open: a run failed\n");
      return 1;
    }
    again.push_back(a);
    window.push_back(w);
    returned.push_back(back);
    load.push_back(l);
    ratio.push_back(w / l);
    commandRatio.push_back(back / l);
  }
  std::filesystem::remove_all(folder);
  const double r = Median(ratio), command = Median(commandRatio);
  std::printf(
      "  LoadVHM alone, fresh process:                          %7.2f ms (median of %zu)\n"
      "  window, the open command (load, lists, caption):       %7.2f ms (median)\n"
      "  window, until the model is painted (llvmpipe here):    %7.2f ms (median)\n"
      "  window, the same open once the renderer has met the frame: %7.2f ms (median; the open "
      "and a warm frame)\n"
      "  ratio  open command / LoadVHM, median of the pairs: %.2f  (<= 1.1: %s)\n"
      "  ratio  until painted / LoadVHM, median of the pairs: %.2f  (<= 1.3: %s)\n",
      Median(load) * 1e3, load.size(), Median(returned) * 1e3, Median(window) * 1e3,
      Median(again) * 1e3, command, command <= 1.1 ? "met" : "MISSED", r,
      r <= 1.3 ? "met" : "MISSED");
  return 0;
}
