#pragma once
// A private folder for the files of a fuzz target's runs, made on first use and
// removed when the process ends.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzzing {

class RunFolder {
 public:
  RunFolder(const std::filesystem::path& base, const std::string& targetName) {
    std::string pattern = (base / (targetName + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~RunFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The folder of this process; `base` counts only on the first call.
inline const std::filesystem::path& runFolder(
    const std::string& targetName, const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
  static const RunFolder folder(base, targetName);
  return folder.path();
}

}  // namespace fuzzing
