#include "tools/lptool/lp_directory_setup.h"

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

bool setRegistryValue(std::string_view program, const std::string& value, std::ostream& out, std::string& error) {
  const std::string key = "Software\\Quorvel\\" + std::string(program);
  if (const auto existing = platform::RegistryKey::open(key)) {
    const auto current = existing->readString("DiretorioSeriesLP");
    if (current && !current->empty()) {
      out << program << ": mantido " << *current << "\n";
      return true;
    }
  }
  auto created = platform::RegistryKey::create(key);
  if (!created || !created->writeString("DiretorioSeriesLP", value)) {
    error = "Não foi possível gravar DiretorioSeriesLP de " + std::string(program) + " em " +
            platform::registryFilePath().string();
    return false;
  }
  out << program << ": " << value << "\n";
  return true;
}

bool setProfileValue(platform::Profile profile, std::string_view section, std::string_view key,
                     const std::string& value, std::ostream& out, std::string& error) {
  const auto where =
      platform::profilePath(profile).filename().string() + " [" + std::string(section) + "] " + std::string(key);
  const auto current = platform::readProfileString(profile, section, key);
  if (!current.empty()) {
    out << where << ": mantido " << current << "\n";
    return true;
  }
  if (!platform::writeProfileString(profile, section, key, value)) {
    error = "Não foi possível gravar " + where + " em " + platform::profilePath(profile).string();
    return false;
  }
  out << where << ": " << value << "\n";
  return true;
}

bool copyHolidays(const std::filesystem::path& directory, std::ostream& out, std::string& error) {
  const auto source = platform::findCaseInsensitive(directory / "FERIADOS.DAT");
  if (!source) return true;
  if (const auto existing = platform::findCaseInsensitive(platform::configDir() / "FERIADOS.DAT")) {
    out << "FERIADOS.DAT: mantido " << existing->string() << "\n";
    return true;
  }
  std::string bytes;
  const auto target = platform::configDir() / "FERIADOS.DAT";
  if (!platform::readWholeFile(*source, bytes, error) || !platform::writeFileAtomically(target, bytes, error))
    return false;
  out << "FERIADOS.DAT: " << target.string() << "\n";
  return true;
}

}  // namespace

bool useDirectoryWhereUnset(const std::filesystem::path& directory, std::ostream& out, std::string& error) {
  std::error_code ec;
  const auto value = store::withTrailingSlash(std::filesystem::absolute(directory, ec).lexically_normal().string());
  for (const auto program : kRegistryPrograms)
    if (!setRegistryValue(program, value, out, error)) return false;
  return setProfileValue(platform::Profile::Windows, "ZODE", "DiretorioSeriesLP", value, out, error) &&
         setProfileValue(platform::Profile::Zode, "Diretorios", "LPs", value, out, error) &&
         copyHolidays(directory, out, error);
}

}  // namespace lptool
