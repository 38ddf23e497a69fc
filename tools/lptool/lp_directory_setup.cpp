/*
 * Points the LP programs' registry values and two profile settings at one checked folder, and
 * copies its holiday file into the configuration folder. useDirectoryWhereUnset checks the folder
 * and builds one absolute, normalized value, then writes it to each registry key, the Windows
 * profile and the zode profile in turn. It stops at the first failure, and settings already
 * written stay written. Each setter keeps a non-empty current value unless replacing, and prints
 * one line per setting either way.
 */
#include "tools/lptool/lp_directory_setup.h"

#include <dirent.h>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "store/settings.h"

namespace lptool {
namespace {

// The programs that keep DiretorioSeriesLP under their own registry key.
constexpr std::string_view kRegistryPrograms[] = {"lpbulk", "lpsheet", "lpforge"};

// Appended only when a kept value differs from the one that would have been written.
constexpr std::string_view kKeptHint = " (--force substitui)";

// The folder must exist and list: a folder the programs cannot read would only
// move the failure to their first export.
bool checkDirectory(const std::filesystem::path& directory, std::string& error) {
  std::error_code ec;
  const auto status = std::filesystem::status(directory, ec);
  // A missing folder sets ec too, but it falls through to the clearer "does not exist" message
  // below; any other status error ends here with the system's reason.
  if (ec && ec != std::errc::no_such_file_or_directory) {
    error = "A pasta " + directory.string() + " não pode ser usada: " + platform::systemReason(ec.value());
    return false;
  }
  if (!std::filesystem::exists(status)) {
    error = "A pasta " + directory.string() + " não existe";
    return false;
  }
  if (!std::filesystem::is_directory(status)) {
    error = directory.string() + " não é uma pasta";
    return false;
  }
  // Opening the listing proves the folder can be read, not only that it exists.
  DIR* listing = ::opendir(directory.c_str());
  if (!listing) {
    error = "A pasta " + directory.string() + " não pode ser lida: " + std::strerror(errno);
    return false;
  }
  ::closedir(listing);
  return true;
}

bool setRegistryValue(std::string_view program, const std::string& value, bool replace, std::ostream& out,
                      std::string& error) {
  const std::string key = "Software\\Quorvel\\" + std::string(program);
  if (const auto existing = platform::RegistryKey::open(key)) {
    const auto current = existing->readString("DiretorioSeriesLP");
    // Kept when non-empty and either not replacing or already equal, so an equal value is reported
    // as kept, without the hint, even with --force.
    if (current && !current->empty() && (!replace || *current == value)) {
      out << program << ": mantido " << *current << (*current == value ? "" : kKeptHint) << "\n";
      return true;
    }
  }
  // Otherwise the key is created or opened and written. A failure from create reaches the message
  // through `error`, and a failed write takes the key's own error text instead.
  auto created = platform::RegistryKey::create(key, error);
  if (created && created->writeString("DiretorioSeriesLP", value)) {
    out << program << ": " << value << "\n";
    return true;
  }
  if (created) error = created->errorText();
  error = "Não foi possível gravar DiretorioSeriesLP de " + std::string(program) + ": " + error;
  return false;
}

bool setProfileValue(platform::Profile profile, std::string_view section, std::string_view key,
                     const std::string& value, bool replace, std::ostream& out, std::string& error) {
  const auto where =
      platform::profilePath(profile).filename().string() + " [" + std::string(section) + "] " + std::string(key);
  const auto current = platform::readProfileString(profile, section, key);
  // Same keep rule as the registry values: an empty profile value is always written.
  if (!current.empty() && (!replace || current == value)) {
    out << where << ": mantido " << current << (current == value ? "" : kKeptHint) << "\n";
    return true;
  }
  if (!platform::writeProfileString(profile, section, key, value, error)) {
    error = "Não foi possível gravar " + where + ": " + error;
    return false;
  }
  out << where << ": " << value << "\n";
  return true;
}

bool copyHolidays(const std::filesystem::path& directory, std::ostream& out, std::string& error) {
  // A folder with no holiday file is not an error. A holiday file already in the configuration
  // folder, in any letter case, is never replaced, since `replace` is not passed here.
  const auto source = platform::findCaseInsensitive(directory / "FERIADOS.DAT");
  if (!source) return true;
  if (const auto existing = platform::findCaseInsensitive(platform::configDir() / "FERIADOS.DAT")) {
    out << "FERIADOS.DAT: mantido " << existing->string() << "\n";
    return true;
  }
  std::string bytes;
  const auto target = platform::configDir() / "FERIADOS.DAT";
  // Read, then create the configuration folder, then write atomically; the first failure leaves
  // its text in `error`.
  if (!platform::readWholeFile(*source, bytes, error) || !platform::makeConfigDir(error) ||
      !platform::writeFileAtomically(target, bytes, error))
    return false;
  out << "FERIADOS.DAT: " << target.string() << "\n";
  return true;
}

}  // namespace

bool useDirectoryWhereUnset(const std::filesystem::path& directory, bool replace, std::ostream& out,
                            std::string& error) {
  if (!checkDirectory(directory, error)) return false;
  std::error_code ec;
  // The folder is made absolute and lexically normalized before withTrailingSlash, so "data/../lp"
  // run from /home/u becomes /home/u/lp.
  const auto value = store::withTrailingSlash(std::filesystem::absolute(directory, ec).lexically_normal().string());
  for (const auto program : kRegistryPrograms)
    if (!setRegistryValue(program, value, replace, out, error)) return false;
  // The order is the Windows profile's ZODE value, then zode's Diretorios/LPs, then the holiday
  // file; && stops at the first step that fails.
  return setProfileValue(platform::Profile::Windows, "ZODE", "DiretorioSeriesLP", value, replace, out, error) &&
         setProfileValue(platform::Profile::Zode, "Diretorios", "LPs", value, replace, out, error) &&
         copyHolidays(directory, out, error);
}

}  // namespace lptool
