#pragma once
// A small INI reader and writer for the profile files ("win.ini" with sections
// ZODE and intl, and "zode.ini"). Section and key names compare without regard to
// case; a value is the raw text after the first "=" up to the end of the line
// (a trailing CR is dropped), so values holding "," or ";" survive unchanged.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniFile {
 public:
  static IniFile parse(std::string_view text);
  // nullopt when the file is missing or cannot be read.
  static std::optional<IniFile> load(const std::filesystem::path& file);

  std::optional<std::string> value(std::string_view section, std::string_view key) const;
  // False (and nothing changed) when the names or the value cannot be held in one
  // line: a line break anywhere, a key that is empty, holds "=", has surrounding
  // blanks or starts with ";" or "[", a section name with "]" or surrounding blanks.
  bool setValue(std::string_view section, std::string_view key, std::string_view value);
  bool removeValue(std::string_view section, std::string_view key);
  std::vector<std::string> sections() const;
  std::vector<std::string> keys(std::string_view section) const;

  std::string serialize() const;
  // Replaces the file atomically; false (with the reason in `error`) when it could not.
  bool save(const std::filesystem::path& file, std::string& error) const;

 private:
  // An entry with an empty key is a line kept as it was (comment, blank or
  // malformed), its text in `value`, so that rewriting a file keeps it.
  struct Entry {
    std::string key, value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  Section* findSection(std::string_view name);
  const Section* findSection(std::string_view name) const;
  std::vector<std::string> preamble_;  // lines before the first section
  std::vector<Section> sections_;
};

// The suite's two profile files, both in the configuration folder.
enum class Profile { Windows, Zode };  // "win.ini", "zode.ini"
std::filesystem::path profilePath(Profile profile);
// Empty when the file, section or key is missing.
std::string readProfileString(Profile profile, std::string_view section, std::string_view key);
// Read-modify-write under the same lock as the registry; false with the reason in
// `error` when it could not be stored. Lines the reader does not take are kept.
bool writeProfileString(Profile profile, std::string_view section, std::string_view key, std::string_view value,
                        std::string& error);

}  // namespace platform
