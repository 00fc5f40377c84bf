// Checking a mod's folder at once: 500 copies of the sample checked by one `check FOLDER`,
// beside the time of one check of one copy. Files go to all cores, so the folder should take
// at most 500 / cores single checks, with a fifth more for the sharing.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli.h"
#include "platform/cores.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsOfCheck(const std::vector<std::string>& words) {
  std::vector<std::string> args{"kavernis-cli", "check"};
  args.insert(args.end(), words.begin(), words.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const auto start = Clock::now();
  kav::RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::fclose(out);
  std::fclose(err);
  return seconds;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  constexpr int Copies = 500;
  namespace fs = std::filesystem;
  const fs::path folder =
      fs::temp_directory_path() / ("kav_check_many_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  // A mod's folder holds its textures beside its models, as the sample's folder does.
  for (const char* bitmap :
       {"raptor_body.bmp", "raptor_limbs.bmp", "raptor_crest.bmp", "raptor_crest_alpha.bmp"})
    fs::copy_file(fs::path(KAV_SAMPLES_DIR) / bitmap, folder / bitmap);
  for (int i = 0; i < Copies; ++i)
    fs::copy_file(KAV_SAMPLES_DIR "/raptor.vhm", folder / ("raptor" + std::to_string(i) + ".vhm"));

  const std::string one = (folder / "raptor0.vhm").string();
  std::vector<double> singles, wholes;
  for (int i = 0; i < 15; ++i) singles.push_back(SecondsOfCheck({one}));
  for (int i = 0; i < 5; ++i) wholes.push_back(SecondsOfCheck({folder.string()}));
  fs::remove_all(folder);

  const unsigned cores = kav::UsableCores();
  const double single = Median(singles), whole = Median(wholes);
  const double target = Copies / static_cast<double>(cores) * single * 1.2;
  std::printf("check of one sample: %.2f ms (median of 15)\n", single * 1e3);
  std::printf(
      "check of %d samples in one folder on %u cores: %.1f ms (median of 5), target at "
      "most %.1f ms (%d / %u x single x 1.2): %s\n",
      Copies, cores, whole * 1e3, target * 1e3, Copies, cores, whole <= target ? "met" : "MISSED");
  return 0;
}
