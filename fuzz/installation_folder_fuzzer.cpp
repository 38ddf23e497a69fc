// Reads arbitrary bytes as the terminal's "dirini" setting. A folder of drive c:
// starting "quorvel" lands below the home folder with every separator turned to
// "/"; a POSIX path is taken as it is; any other Windows path names nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "apps/setupkeeper/backup_paths.h"
#include "fuzz/fuzz_check.h"
#include "platform/paths.h"

using fuzzing::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto folder = setupkeeper::localFolder(text);
  if (!folder) {
    check(text.empty() || platform::isWindowsPath(text));
    return 0;
  }
  const std::string path = folder->string();
  if (!platform::isWindowsPath(text)) {
    check(path == text);
    return 0;
  }
  const std::string home = platform::homeDir().string() + "/";
  check(path.starts_with(home));
  check(path.find('\\') == std::string::npos);
  check(path.compare(home.size(), 7, "quorvel") == 0);
  return 0;
}
