#pragma once
// Folders described entry by entry, for building an installation and comparing
// a backup with it.
#include <filesystem>
#include <map>
#include <string>

namespace lptest {

struct TreeEntry {
  char kind = 'f';      // 'f' file, 'd' folder, 'l' symbolic link
  std::string content;  // a file's bytes, a link's target
  unsigned mode = 0;    // permission bits (not for links)
  long long mtime = 0;  // modification time, nanoseconds since 1970
  bool operator==(const TreeEntry&) const = default;
};

// Every entry below `root`, hidden ones included, links not followed,
// by its path relative to `root`.
std::map<std::string, TreeEntry> readTree(const std::filesystem::path& root);

}  // namespace lptest
