/*
 * Snapshots a folder into a map keyed by relative path, so two trees compare with a single ==, and
 * the sorted keys give a stable order in failure output.
 */
#include "tests/setupkeeper/tree.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace lptest {

std::map<std::string, TreeEntry> readTree(const std::filesystem::path& root) {
  std::map<std::string, TreeEntry> tree;
  for (std::filesystem::recursive_directory_iterator it(root), end; it != end; ++it) {
    struct stat status {};
    ::lstat(it->path().c_str(), &status);
    TreeEntry entry;
    entry.mode = status.st_mode & 07777;
    // For example, 1355000000 seconds and 123456789 nanoseconds give 1355000000123456789, well
    // within long long.
    entry.mtime = static_cast<long long>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    if (S_ISDIR(status.st_mode)) {
      entry.kind = 'd';
    } else if (S_ISLNK(status.st_mode)) {
      entry.kind = 'l';
      entry.mode = 0;  // a link's own bits mean nothing here
      entry.content = std::filesystem::read_symlink(it->path()).string();
    } else {
      std::ifstream in(it->path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      entry.content = bytes.str();
    }
    tree[it->path().lexically_relative(root).string()] = entry;
  }
  return tree;
}

}  // namespace lptest
