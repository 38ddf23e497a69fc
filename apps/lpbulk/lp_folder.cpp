/*
 * Reports whether the LP directory exists and is a folder, so the export does not run against a
 * missing folder.
 */
#include "apps/lpbulk/lp_folder.h"

#include <filesystem>
#include <system_error>

namespace lpbulk {

LpFolderCheck checkLpFolder(const std::string& directory) {
  LpFolderCheck check{directory, {}};
  if (directory.empty()) return check;
  while (check.folder.size() > 1 && check.folder.back() == '/') check.folder.pop_back();
  std::error_code ec;
  const auto status = std::filesystem::status(check.folder, ec);
  if (!std::filesystem::exists(status))
    check.problem = "não existe";
  else if (!std::filesystem::is_directory(status))
    check.problem = "não é uma pasta";
  return check;
}

}  // namespace lpbulk
