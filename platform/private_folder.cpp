#include "platform/private_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "platform/file.h"

namespace platform {

bool makePrivateFolder(const std::filesystem::path& folder, std::string& error) {
  // "misc/" names the folder "misc", not an empty name inside it.
  const auto dir = folder.has_filename() ? folder : folder.parent_path();
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return true;
  std::filesystem::create_directories(dir.parent_path(), ec);
  if (::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) return true;
  error = "Erro na criação da pasta " + dir.string() + ": " + systemReason(errno);
  return false;
}

}  // namespace platform
