/*
 * The folder lies under the system's temporary directory and lives as long as its object; paths
 * and file contents pass through the helpers as plain strings.
 */
#pragma once
// A fresh folder for one test's files, removed again afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace kav::test {

class ScratchFolder {
 public:
  ScratchFolder() {
    // Null outside a running test, so the object must be made inside one.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("kav_") + info->test_suite_name() + "_" + info->name() + "_" +
                       std::to_string(::getpid());
    // Parameterized tests have slashes in their names, which would nest folders.
    for (char& c : name)
      if (c == '/') c = '_';
    path_ = std::filesystem::temp_directory_path() / name;
    // A second object in the same test gets this same path and empties it.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    // With an error code a failed removal does not throw from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::string Path() const { return path_.string(); }

  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
    return File(name);
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path path_;
};

}  // namespace kav::test
