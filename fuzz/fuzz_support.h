#pragma once
// What the fuzz targets share: services that show nothing and say yes to every question (so an
// input goes as deep as a user who always continues would take it), a private folder for the
// files an input becomes, and the split of one input into a model and a bitmap.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/quiet_services.h"
#include "weights/choosers.h"

namespace kav::fuzz {

// Shows nothing and says yes to every question; File answers every file dialog.
using YesUi = QuietUi;
using kav::QuietReporter;

// Every chooser picks its first line (or the current one) and the weights chooser its mode.
class FirstChoosers : public Choosers {
 public:
  explicit FirstChoosers(WeightsMode mode = WeightsMode::ByIndex) : mode_(mode) {}
  int32_t ShowBoneChooser(const std::vector<std::string>& lines, int32_t current) override {
    return Pick(lines, current);
  }
  int32_t ShowMeshChooser(const std::vector<std::string>& lines, int32_t current) override {
    return Pick(lines, current);
  }
  WeightsMode ShowWeightsChooser() override { return mode_; }

 private:
  static int32_t Pick(const std::vector<std::string>& lines, int32_t current) {
    if (lines.empty()) return -1;
    return current >= 0 && static_cast<size_t>(current) < lines.size() ? current : 0;
  }
  WeightsMode mode_;
};

// One folder per process, removed at exit; inputs become files in it.
inline const std::string& ScratchFolder() {
  // Never destroyed, so the clean-up at exit still finds the name.
  static const std::string* folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "kav_fuzz_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    auto* name = new std::string(pattern);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchFolder(), ec);
    });
    return name;
  }();
  return *folder;
}

inline std::string WriteScratchFile(const std::string& name, std::string_view bytes) {
  std::string path = ScratchFolder() + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
  std::fclose(f);
  return path;
}

// A model text, and after the first NUL byte (when there is one) the bytes of a bitmap that
// stands next to it as "fuzz.bmp".
struct ModelAndBitmap {
  std::string_view Model;
  std::optional<std::string_view> Bitmap;
};

inline ModelAndBitmap SplitModelAndBitmap(const uint8_t* data, size_t size) {
  std::string_view all(reinterpret_cast<const char*>(data), size);
  size_t nul = all.find('\0');
  if (nul == std::string_view::npos) return {all, std::nullopt};
  return {all.substr(0, nul), all.substr(nul + 1)};
}

}  // namespace kav::fuzz
