/*
 * Makes a numbered folder that no one else holds, inside the session folder or the system
 * temporary folder. The folder and everything in it go away on destruction, and whole files are
 * written and read in binary.
 */
#include "tests/support/temp_dir.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/test_environment.h"

namespace lptest {

TempDir::TempDir(std::string_view prefix) {
  // Shared by all TempDirs of the process and only growing, so prefix "t" gives t1, t2 and so on.
  static int counter = 0;
  const auto base = sessionDir().empty() ? std::filesystem::temp_directory_path() : sessionDir();
  // create_directory answers false for a folder that exists, which in the shared
  // temporary folder may be another process's.
  do {
    path_ = base / (std::string(prefix) + std::to_string(++counter));
  } while (!std::filesystem::create_directory(path_));
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(std::string_view name, std::string_view bytes) const {
  const auto file = path_ / name;
  // Intermediate folders are made, so a name such as "a/b.txt" works.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return file;
}

std::string TempDir::read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace lptest
