/*
 * Reads and writes the program's settings: values under the registry key named by ChaveDoPrograma,
 * switches from the profile section, and the start-up that fills ChaveDoPrograma, DiretorioLP and
 * VirgulaDecimal and starts the calendar. InicializaPrograma must run first, because each registry
 * call opens the key it sets. Every path into DiretorioLP passes through withTrailingSlash, so a
 * non-empty DiretorioLP ends in "/".
 */
#include "store/settings.h"

#include <array>
#include <cstring>

#include "platform/case_fold.h"
#include "platform/ini_file.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "store/calendar.h"
#include "store/process_values.h"
#include "store/store_error.h"

namespace store {
namespace {

constexpr std::string_view kKeyRoot = "Software\\Quorvel\\";
constexpr std::string_view kProfileSection = "ZODE";
constexpr std::string_view kDirectoryValue = "DiretorioSeriesLP";

// Settings kept by the Windows programs may name the maker's folders on C:.
std::string lpDirectoryFromSetting(const std::string& value) {
  // The mapped folder gets a trailing "/" so a file name can be appended; an empty result stays
  // empty, which chosenLpDirectory treats as not set.
  return withTrailingSlash(platform::mapMakerFolder(value));
}

bool userDecimalComma() {
  // The profile's own value decides when present (", " is not a comma); the
  // system locale only when it has none.
  const auto sDecimal = platform::readProfileString(platform::Profile::Windows, "intl", "sDecimal");
  if (sDecimal.empty()) return platform::userSeparators().decimal == ',';
  return sDecimal == ",";
}

}  // namespace

std::string programKeyFor(std::string_view executable) {
  auto name = platform::windowsFileName(executable);
  // Cuts at the first ".", not the last: "lp.sheet.exe" gives "lp". A name that starts with "."
  // becomes empty and raises.
  name = name.substr(0, name.find('.'));
  if (name.empty()) throw EStoreError("DWexRegistry.GetVORKeyPath - AppName vazio!!");
  return std::string(kKeyRoot) + name;
}

std::string LeTextoRegistro(std::string_view name) {
  const auto key = platform::RegistryKey::open(ChaveDoPrograma);
  if (!key) return {};
  return key->readString(name).value_or(std::string{});
}

bool GravaTextoRegistro(std::string_view name, std::string_view text, std::string& error) {
  // create fills `error` itself when the key cannot be opened or made; only a failed write takes
  // its reason from the open key.
  auto key = platform::RegistryKey::create(ChaveDoPrograma, error);
  if (key && key->writeString(name, text)) return true;
  if (key) error = key->errorText();
  return false;
}

double LeRealRegistro(std::string_view name, double fallback) {
  const auto key = platform::RegistryKey::open(ChaveDoPrograma);
  if (!key) return fallback;
  const auto bytes = key->readBinary(name);
  // A value of any other size, such as one written as text, is not reinterpreted and gives the
  // fallback.
  if (!bytes || bytes->size() != sizeof(double)) return fallback;
  double value;
  std::memcpy(&value, bytes->data(), sizeof value);
  return value;
}

bool GravaRealRegistro(std::string_view name, double value, std::string& error) {
  auto key = platform::RegistryKey::create(ChaveDoPrograma, error);
  if (!key) return false;
  std::array<char, sizeof(double)> bytes;
  std::memcpy(bytes.data(), &value, sizeof value);
  if (key->writeBinary(name, std::string_view(bytes.data(), bytes.size()))) return true;
  error = key->errorText();
  return false;
}

void LeChavePerfil(std::string_view key, bool& flag) {
  const auto value = LeTextoPerfil(key);
  if (!value.empty()) flag = platform::equalsIgnoreCase(value, "TRUE");
}

std::string LeTextoPerfil(std::string_view key) {
  return platform::readProfileString(platform::Profile::Windows, kProfileSection, key);
}

std::string CompletaNomeComDiretorio(std::string_view name, std::string_view extension, std::string_view directory) {
  // A Windows path from an old file keeps only its file name, so `directory` supplies the folder.
  std::string path = platform::isWindowsPath(name) ? platform::windowsFileName(name) : std::string(name);
  // Only the file name decides: folders such as ~/.local hold points too.
  const auto fileNameStart = path.rfind('/');
  const auto file = fileNameStart == std::string::npos ? path : path.substr(fileNameStart + 1);
  // The extension is added only when the file name has no point: "prices" gets it, and
  // "prices.old" keeps its own.
  if (file.find('.') == std::string::npos) path += extension;
  if (platform::isPath(path)) return path;
  return withTrailingSlash(std::string(directory)) + path;
}

std::string withTrailingSlash(std::string directory) {
  // An empty directory stays empty, so a missing setting never becomes "/", the root folder.
  if (!directory.empty() && directory.back() != '/') directory += '/';
  return directory;
}

void InicializaPrograma(std::string_view argv0, LpDirectorySource source) {
  ChaveDoPrograma = programKeyFor(argv0);
  // This is the only step that differs between programs; both sources go through the same folder
  // mapping.
  DiretorioLP = lpDirectoryFromSetting(source == LpDirectorySource::Registry ? LeTextoRegistro(kDirectoryValue)
                                                                             : LeTextoPerfil(kDirectoryValue));
  VirgulaDecimal = userDecimalComma();
  bool marketLetters = false;
  // marketLetters stays false unless the profile holds a non-empty value, and any value other than
  // TRUE also leaves it false.
  LeChavePerfil("LetrasDoMercado", marketLetters);
  initCalendar(marketLetters);
}

std::string chosenLpDirectory() {
  // The program's own value wins. The shared profile value is read again on every call, and only
  // when DiretorioLP is empty.
  if (!DiretorioLP.empty()) return DiretorioLP;
  return lpDirectoryFromSetting(LeTextoPerfil(kDirectoryValue));
}

bool setLpDirectory(std::string_view directory, std::string& error) {
  // DiretorioLP changes even when the registry write fails, so the process uses the new folder
  // while the stored value stays the old one.
  DiretorioLP = withTrailingSlash(std::string(directory));
  return GravaTextoRegistro(kDirectoryValue, DiretorioLP, error);
}

}  // namespace store
