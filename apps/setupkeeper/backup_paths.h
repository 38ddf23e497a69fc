#pragma once
// Where the terminal's installation lies here and where its backups go.
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/clock.h"

namespace setupkeeper {

// The keys the terminal's installer leaves, and the value naming the installation.
inline constexpr std::string_view kMakerKey = "Software\\Quorvel";
inline constexpr std::string_view kTerminalKey = "Software\\Quorvel\\Wex32\\CurrentVersion";
inline constexpr std::string_view kInstallationValue = "dirini";

// The day's backup folder, ~/Quorvel32BKPddmmyyyy/: a second run on the same day
// copies into the same folder.
std::filesystem::path backupDirectory(const platform::LocalDateTime& today);
// Where the terminal installs by default (c:\quorvel32\ on its own system).
std::filesystem::path defaultInstallation();
// The folder a "dirini" value or a typed name means here: the terminal's folders
// on drive c: under the home folder, a POSIX path as it is; nullopt for any other
// Windows path and for an empty text.
std::optional<std::filesystem::path> localFolder(std::string_view text);

}  // namespace setupkeeper
