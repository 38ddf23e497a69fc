/*
 * Parses profile text into a preamble and ordered sections of entries, edits that model in memory
 * and serializes it back. Lines inside a section that are not key=value are stored with an empty
 * key and their full text, so serialize writes them back unchanged and lookups pass over them.
 * Sections and keys are found with equalsIgnoreCase, and the first match wins. writeProfileString
 * reads the file, applies setValue and saves the whole file through writeFileAtomically while
 * holding a SettingsLock.
 */
#include "platform/ini_file.h"

#include <algorithm>

#include "platform/case_fold.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/settings_lock.h"

namespace platform {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view trimBlanks(std::string_view text) {
  const auto begin = text.find_first_not_of(kBlanks);
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(kBlanks) - begin + 1);
}

bool hasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// The section name of a "[name]" line; nullopt for any other line.
std::optional<std::string_view> sectionHeader(std::string_view line) {
  const std::string_view t = trimBlanks(line);
  if (t.empty() || t[0] != '[') return std::nullopt;
  const auto close = t.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  // Only text up to the first "]" counts, trimmed: "[ intl ] x" gives "intl", and "[]" gives a
  // section with an empty name.
  return trimBlanks(t.substr(1, close - 1));
}

bool isComment(std::string_view line) {
  const std::string_view t = trimBlanks(line);
  return t.empty() || t[0] == ';';
}

// A key the reader would give back unchanged from a "key=value" line.
bool storableKey(std::string_view key) {
  // Each rule mirrors the reader. A key starting with "[" could read back as a header ("[x]=1"
  // becomes section x), one starting with ";" as a comment, and blanks around it would be trimmed
  // away.
  return !key.empty() && trimBlanks(key) == key && key[0] != ';' && key[0] != '[' &&
         key.find('=') == std::string_view::npos && !hasLineBreak(key);
}

bool storableSection(std::string_view name) {
  return trimBlanks(name) == name && name.find(']') == std::string_view::npos && !hasLineBreak(name);
}

}  // namespace

IniFile IniFile::parse(std::string_view text) {
  IniFile ini;
  Section* current = nullptr;
  while (!text.empty()) {
    // Splits on LF only and then drops every trailing CR, so CRLF text reads like LF text. A last
    // line without LF is still taken, and a final LF adds no empty line.
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (const auto name = sectionHeader(line)) {
      // A section that appears twice is one section: its keys are all found.
      current = ini.findSection(*name);
      if (!current) current = &ini.sections_.emplace_back(Section{std::string(*name), {}});
      continue;
    }
    const auto equals = line.find('=');
    // The key is the trimmed text before the first "=" and the value is the untrimmed rest: " a =
    // b " gives key "a" and value " b ". No "=" or an empty key ("=x") makes the line raw.
    std::string_view key = equals == std::string_view::npos ? std::string_view{} : trimBlanks(line.substr(0, equals));
    if (isComment(line)) key = {};
    if (!current) {
      // Lines before any header are kept whole, key=value or not, and value() never sees them.
      ini.preamble_.emplace_back(line);
      continue;
    }
    if (key.empty())
      current->entries.push_back({std::string(), std::string(line)});
    else
      current->entries.push_back({std::string(key), std::string(line.substr(equals + 1))});
  }
  return ini;
}

std::optional<IniFile> IniFile::load(const std::filesystem::path& file) {
  std::string bytes, error;
  if (!readWholeFile(file, bytes, error)) return std::nullopt;
  return parse(bytes);
}

IniFile::Section* IniFile::findSection(std::string_view name) {
  for (Section& s : sections_)
    if (equalsIgnoreCase(s.name, name)) return &s;
  return nullptr;
}

const IniFile::Section* IniFile::findSection(std::string_view name) const {
  return const_cast<IniFile*>(this)->findSection(name);
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
  const Section* s = findSection(section);
  // An empty key would match every raw line (comments, blanks), so it is refused.
  if (!s || key.empty()) return std::nullopt;
  for (const Entry& e : s->entries)
    if (equalsIgnoreCase(e.key, key)) return e.value;
  return std::nullopt;
}

bool IniFile::setValue(std::string_view section, std::string_view key, std::string_view value) {
  // Every check comes first, so a refused call leaves no new empty section behind.
  if (!storableSection(section) || !storableKey(key) || hasLineBreak(value)) return false;
  Section* s = findSection(section);
  if (!s) s = &sections_.emplace_back(Section{std::string(section), {}});
  for (Entry& e : s->entries) {
    if (!equalsIgnoreCase(e.key, key)) continue;
    e.value = value;
    return true;
  }
  // After the section's last value, so that comments leading the next section stay with it.
  const auto lastValue =
      std::find_if(s->entries.rbegin(), s->entries.rend(), [](const Entry& e) { return !e.key.empty(); });
  // When the section has no keyed entry, rend().base() is begin() and the key goes first. With
  // entries a=1, ;note and a blank line, the new key lands between a=1 and ;note.
  s->entries.insert(lastValue.base(), {std::string(key), std::string(value)});
  return true;
}

bool IniFile::removeValue(std::string_view section, std::string_view key) {
  Section* s = findSection(section);
  if (!s || key.empty()) return false;
  // Every matching entry goes, duplicates included; the result is true if any was removed.
  return std::erase_if(s->entries, [key](const Entry& e) { return equalsIgnoreCase(e.key, key); }) > 0;
}

std::vector<std::string> IniFile::sections() const {
  std::vector<std::string> names;
  for (const Section& s : sections_) names.push_back(s.name);
  return names;
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
  std::vector<std::string> names;
  const Section* s = findSection(section);
  if (!s) return names;
  for (const Entry& e : s->entries) {
    const bool seen =
        std::any_of(names.begin(), names.end(), [&e](const std::string& n) { return equalsIgnoreCase(n, e.key); });
    if (!e.key.empty() && !seen) names.push_back(e.key);
  }
  return names;
}

std::string IniFile::serialize() const {
  std::string out;
  for (const std::string& line : preamble_) out.append(line).append("\n");
  for (const Section& s : sections_) {
    // Headers are rebuilt as "[name]", so text around the original brackets is lost, and repeated
    // sections, merged by parse, come out once in the first one's place.
    out.append("[").append(s.name).append("]\n");
    for (const Entry& e : s.entries) {
      if (!e.key.empty()) out.append(e.key).append("=");
      out.append(e.value).append("\n");
    }
  }
  return out;
}

bool IniFile::save(const std::filesystem::path& file, std::string& error) const {
  return writeFileAtomically(file, serialize(), error);
}

std::filesystem::path profilePath(Profile profile) {
  // Files brought from the original platform may be named in capitals (WIN.INI).
  return resolveCaseInsensitive(configDir() / (profile == Profile::Windows ? "win.ini" : "zode.ini"));
}

// A missing file, section or key and an empty value all give the same empty string.
std::string readProfileString(Profile profile, std::string_view section, std::string_view key) {
  const auto ini = IniFile::load(profilePath(profile));
  if (!ini) return {};
  return ini->value(section, key).value_or(std::string());
}

bool writeProfileString(Profile profile, std::string_view section, std::string_view key, std::string_view value,
                        std::string& error) {
  error.clear();
  // The lock is held from here until return, across the read, the change and the save, so no other
  // holder of the same lock writes in between.
  const SettingsLock lock;
  if (!lock.held()) {
    error = lock.errorText();
    return false;
  }
  const auto file = profilePath(profile);
  std::string bytes;
  if (!readFileIfPresent(file, bytes, error)) return false;
  IniFile ini = IniFile::parse(bytes);
  if (!ini.setValue(section, key, value)) {
    error = "A chave \"" + std::string(key) + "\" da seção \"" + std::string(section) +
            "\" com o valor dado não cabe em uma linha de " + file.string();
    return false;
  }
  return ini.save(file, error);
}

}  // namespace platform
