/*
 * Builds the day's backup path under the home folder and turns the terminal's folder names into
 * local ones through the platform's mapping.
 */
#include "apps/setupkeeper/backup_paths.h"

#include <cstdio>
#include <string>

#include "platform/paths.h"

namespace setupkeeper {

std::filesystem::path backupDirectory(const platform::LocalDateTime& today) {
  char date[16];
  // Day, month and year become two, two and four digits; each is reduced modulo its width so the
  // eight characters always fit.
  std::snprintf(date, sizeof date, "%02d%02d%04d", today.day % 100, today.month % 100, today.year % 10000);
  // The empty last part adds a trailing separator.
  return platform::homeDir() / ("Quorvel32BKP" + std::string(date)) / "";
}

std::filesystem::path defaultInstallation() { return platform::mapMakerFolder("c:\\quorvel32\\"); }

std::optional<std::filesystem::path> localFolder(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::string mapped = platform::mapMakerFolder(text);
  // A changed text means the mapping recognized the folder; an unchanged Windows path has no local
  // meaning.
  if (mapped != text) return std::filesystem::path(mapped);
  if (platform::isWindowsPath(text)) return std::nullopt;
  return std::filesystem::path(text);
}

}  // namespace setupkeeper
