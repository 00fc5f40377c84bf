// kav_make_sample ROOT: writes the sample creature's files below ROOT (samples/, resources/).
// kav_make_sample --max OUT.vhm: writes the largest legal model, for benchmarks and stress tests.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "model/strings.h"
#include "model/vhm_writer.h"
#include "samples/raptor.h"

namespace {

// The error from creating the folders is dropped, as a bare file name has no parent to create and
// a real failure shows when the file cannot be opened.
bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered bytes may reach the disk only on closing, so a full disk can first show here.
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok) std::fprintf(stderr, "kav_make_sample: cannot write %s\n", path.c_str());
  return ok;
}

int Usage(std::FILE* out, int status) {
  std::fprintf(
      out,
      "Usage: kav_make_sample ROOT\n"
      "       kav_make_sample --max OUT.vhm\n"
      "Writes the sample creature below ROOT (samples/raptor.vhm, samples/raptor_skin.vhm,\n"
      "the textures, resources/presets/raptor.preset, resources/alias/*.alias), or the\n"
      "largest legal model (32767 vertices and faces in one skin) to OUT.vhm.\n");
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
    return Usage(stdout, 0);
  try {
    // The whole text is built before the file is opened, so an exception while building leaves an
    // existing file alone.
    if (argc == 3 && std::strcmp(argv[1], "--max") == 0)
      return WriteFile(argv[2], kav::VhmText(kav::sample::BuildMaxModel())) ? 0 : 1;
    // An argument starting with a dash is never taken as ROOT, so a mistyped option prints the
    // usage.
    if (argc == 2 && argv[1][0] != '-') {
      bool ok = true;
      // WriteFile stands before && so that the remaining files are still written after one fails.
      for (const kav::sample::SampleFile& file : kav::sample::SampleFiles())
        ok = WriteFile(std::filesystem::path(argv[1]) / file.Path, file.Bytes) && ok;
      return ok ? 0 : 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kav_make_sample: %s\n", e.what());
    return 1;
  } catch (const kav::FormatError& e) {
    std::fprintf(stderr, "kav_make_sample: %s\n", e.Description.c_str());
    return 1;
  }
  return Usage(stderr, 2);
}
