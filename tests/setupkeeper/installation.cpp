/*
 * Builds the sample installation that the backup tests copy and then compare with readTree. Each
 * file gets its own content and mode, and a modification time one second after the previous
 * entry's.
 */
#include "tests/setupkeeper/installation.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>

namespace lptest {

namespace fs = std::filesystem;

void setTime(const fs::path& path, long long seconds, long nanoseconds) {
  // Index 0 is the access time and index 1 the modification time; both get the same value.
  const struct timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

void writeInstallation(const fs::path& root) {
  const struct {
    const char* path;
    const char* content;
    unsigned mode;
  } files[] = {
      {"Wex32.exe", "MZ program", 0755},
      {".hidden", "secret", 0600},
      {"dados/ABCD4.LP", "LP bytes\r\n\0 with a NUL", 0640},
      {"dados/sub/.config/x.ini", "[ZODE]\r\n", 0444},
  };
  long long second = 1355000000;
  for (const auto& f : files) {
    const fs::path file = root / f.path;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << f.content;
    fs::permissions(file, static_cast<fs::perms>(f.mode));
    // A nonzero nanosecond part checks that a copy keeps sub-second times.
    setTime(file, second++, 123456789);
  }
  fs::create_directories(root / "empty");
  fs::create_directory_symlink("dados", root / "link-to-dados");
  fs::create_symlink("/nonexistent/file", root / "dangling");
  // AT_SYMLINK_NOFOLLOW sets the link's own time; following this link would fail, since it points
  // nowhere.
  setTime(root / "dangling", second++);
  fs::permissions(root / "dados", static_cast<fs::perms>(0750));
  for (const char* folder : {"dados/sub/.config", "dados/sub", "dados", "empty"}) setTime(root / folder, second++, 5);
}

}  // namespace lptest
