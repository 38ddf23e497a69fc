#include "platform/paths.h"

#include <pwd.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/case_fold.h"
#include "platform/private_folder.h"

namespace platform {
namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool hasDrive(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool entryExists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// The entry of `folder` whose name equals `name` without regard to case; the
// smallest such name when several do, so the choice does not depend on the
// order of the directory.
std::optional<std::string> matchInFolder(const std::filesystem::path& folder, const std::string& name) {
  const std::string wanted = foldCase(name);
  std::optional<std::string> best;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string candidate = it->path().filename().string();
    if (foldCase(candidate) == wanted && (!best || candidate < *best)) best = std::move(candidate);
  }
  return best;
}

}  // namespace

std::filesystem::path homeDir() {
  if (std::string home = environment("HOME"); !home.empty()) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return "/";
}

std::filesystem::path configDir() {
  std::filesystem::path base = environment("XDG_CONFIG_HOME");
  if (base.empty() || base.is_relative()) base = homeDir() / ".config";  // the XDG rule for bad values
  return base / "quorvel";
}

bool makeConfigDir(std::string& error) { return makePrivateFolder(configDir(), error); }

bool isPath(std::string_view name) { return name.find('/') != std::string_view::npos; }

bool isWindowsPath(std::string_view name) { return hasDrive(name) || name.find('\\') != std::string_view::npos; }

std::string windowsFileName(std::string_view name) {
  if (hasDrive(name)) name.remove_prefix(2);
  const auto last = name.find_last_of("/\\");
  return std::string(last == std::string_view::npos ? name : name.substr(last + 1));
}

std::string mapMakerFolder(std::string_view windowsPath) {
  // A top folder of drive c: whose name starts with "quorvel": the suite's
  // folders and the terminal's installation, c:\quorvel32. Windows names
  // ignore case, so the folder here is named in lower case.
  constexpr std::string_view kMakerPrefix = "quorvel";
  if (windowsPath.size() < 3 + kMakerPrefix.size() || foldCase(windowsPath.substr(0, 2)) != "c:" ||
      !isSeparator(windowsPath[2]))
    return std::string(windowsPath);
  std::string_view rest = windowsPath.substr(3);
  const std::size_t folderEnd = std::min(rest.find_first_of("/\\"), rest.size());
  const std::string folder = foldCase(rest.substr(0, folderEnd));
  if (!folder.starts_with(kMakerPrefix)) return std::string(windowsPath);
  std::string mapped = (homeDir() / folder).string();
  for (const char c : rest.substr(folderEnd)) mapped += isSeparator(c) ? '/' : c;
  return mapped;
}

std::optional<std::filesystem::path> findCaseInsensitive(const std::filesystem::path& path) {
  if (path.empty()) return std::nullopt;
  if (entryExists(path)) return path;
  std::filesystem::path found;
  for (const auto& part : path) {
    const std::string name = part.string();
    // The root, "." and ".." and the empty name of a trailing "/" are taken as they are.
    if (part == path.root_path() || name.empty() || name == "." || name == "..") {
      found /= part;
      continue;
    }
    if (entryExists(found / part)) {
      found /= part;
      continue;
    }
    const auto match = matchInFolder(found, name);
    if (!match) return std::nullopt;
    found /= *match;
  }
  return found;
}

std::optional<std::filesystem::path> findFileIgnoringCase(const std::filesystem::path& path) {
  if (path.empty()) return std::nullopt;
  if (entryExists(path)) return path;
  if (!path.has_filename()) return std::nullopt;
  const auto match = matchInFolder(path.parent_path(), path.filename().string());
  if (!match) return std::nullopt;
  return path.parent_path() / *match;
}

std::filesystem::path resolveCaseInsensitive(const std::filesystem::path& path) {
  return findCaseInsensitive(path).value_or(path);
}

}  // namespace platform
