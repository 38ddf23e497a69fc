#pragma once
// Paths: "/" is the separator. Old files and settings brought from the original
// programs hold Windows paths; they are reduced to a file name, and file names are
// found without regard to letter case, as on the original platform.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::filesystem::path homeDir();  // $HOME, else the password entry
// The suite's configuration folder: $XDG_CONFIG_HOME/quorvel (default ~/.config/quorvel).
// Reading does not create it; makeConfigDir() does, mode 0700, before something
// is written there.
std::filesystem::path configDir();
bool makeConfigDir(std::string& error);

// True for a text holding "/" (our paths).
bool isPath(std::string_view name);
// True for a Windows path: a drive letter ("C:") or a backslash.
bool isWindowsPath(std::string_view name);
// The last component of a Windows or POSIX path ("C:\DADOS\ABCD4.LP" gives "ABCD4.LP").
std::string windowsFileName(std::string_view name);
// The maker's folders on drive c:, those whose name starts with "quorvel" in any
// letter case, map to the same names in lower case under the home folder
// (c:\quorvel\LPs\ becomes ~/quorvel/LPs/, C:\Quorvel32\ ~/quorvel32/); any
// other text is returned unchanged.
std::string mapMakerFolder(std::string_view windowsPath);

// The existing file or folder that `path` names, matching each component without
// regard to case when the exact path does not exist; nullopt when there is none.
std::optional<std::filesystem::path> findCaseInsensitive(const std::filesystem::path& path);
// The file the user named: `path` itself when it exists, else the entry of its
// folder, taken as given, whose name matches without regard to case; nullopt
// when there is none. Unlike findCaseInsensitive, folders are never guessed.
std::optional<std::filesystem::path> findFileIgnoringCase(const std::filesystem::path& path);
// findCaseInsensitive, or the path unchanged when nothing matches (for creating).
std::filesystem::path resolveCaseInsensitive(const std::filesystem::path& path);

}  // namespace platform
