#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace lptest {

// A fresh folder inside the test session's private folder (the system's temporary
// folder outside a test session, as in benchmarks), removed on destruction. Its
// name is `prefix` and a number.
class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "t");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
  // Writes a file with the given bytes and returns its path.
  std::filesystem::path write(std::string_view name, std::string_view bytes) const;
  static std::string read(const std::filesystem::path& file);

 private:
  std::filesystem::path path_;
};

}  // namespace lptest
